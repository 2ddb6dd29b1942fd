#pragma once
#include <string>

#include "platform/Platform.h"
#include "wallpaper/PictureChoice.h"

namespace quellar {

class TRegistry;

// The program's entry in Installed apps (and Programs and Features), on N
// machines with Windows 7 or later: under the root of the autostart entry that
// starts `exePath`, and under no other. Writes only what differs; where the
// registry refuses, the entry stays as it is and the run goes on.
void KeepInstalledApp(Platform& platform, TRegistry& registry, MachineKind machine, const std::string& exePath);

// Deletes the entry under both roots; one that may not be deleted stays.
void RemoveInstalledApp(TRegistry& registry);

// Deletes the machine-wide entry where it removes `exePath`; one that may not
// be deleted stays, without a word.
void RemoveMachineWideInstalledApp(TRegistry& registry, const std::string& exePath);

}  // namespace quellar
