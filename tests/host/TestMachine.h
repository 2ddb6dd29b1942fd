#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Program.h"
#include "platform/memory/MemoryPlatform.h"
#include "registry/RegistryLayout.h"

namespace quellar::testing {

constexpr RegistryRoot kHkcu = RegistryRoot::CurrentUser;
constexpr RegistryRoot kHklm = RegistryRoot::LocalMachine;

enum class Kind { V, N };

const std::string kLocalAppData = "C:\\Users\\me\\AppData\\Local";
const std::string kConvertedPicture = kLocalAppData + "\\Microsoft\\Wallpaper1.bmp";

// A fresh machine of the given kind, with the keys and folders Windows has, and
// the program's executable at `exePath`, started without arguments.
inline void SetUpMachine(MemoryPlatform& machine, Kind kind, const std::string& exePath) {
  machine.registry.CreateKey(kHklm, layout::kCurrentVersionKey);
  machine.registry.CreateKey(kHklm, layout::kRunKey);
  machine.registry.CreateKey(kHkcu, layout::kRunKey);
  if (kind == Kind::V) {
    machine.registry.SetString(kHklm, layout::kCurrentVersionKey, layout::kVersionNumberValue, "4.90.3000");
    machine.registry.CreateKey(kHklm, layout::kRunServicesKey);
  }
  machine.registry.SetString(kHkcu, layout::kShellFoldersKey, layout::kLocalAppDataValue, kLocalAppData);
  machine.files.AddFolder(kLocalAppData + "\\Microsoft");
  machine.process.moduleFileName = exePath;
  machine.process.commandLine = "\"" + exePath + "\"";
  machine.files.AddFile(exePath);
}

inline std::string RunKeyOf(Kind kind) { return kind == Kind::V ? layout::kRunServicesKey : layout::kRunKey; }

// The autostart entry as the program writes it: on N machines with the user who made it.
inline void Register(MemoryPlatform& machine, Kind kind) {
  machine.registry.SetString(kHklm, RunKeyOf(kind), layout::kAutostartValue,
                             "\"" + machine.process.moduleFileName + "\"");
  if (kind == Kind::N) {
    machine.registry.SetString(kHklm, layout::kInstallerKey, layout::kInstalledByValue, machine.process.userSid);
  }
}

// Runs the program once, as started with `argument` (none when empty); returns its exit code.
inline int StartProgram(MemoryPlatform& machine, const std::string& argument = "") {
  machine.process.commandLine = "\"" + machine.process.moduleFileName + "\"";
  if (!argument.empty()) machine.process.commandLine += " " + argument;
  Platform services = machine.Services();
  return RunProgram(services);
}

// The choice record of a run on `date` that chose `picturePath`.
inline void RecordChoice(MemoryPlatform& machine, const std::string& picturePath, const std::string& date) {
  machine.registry.SetString(kHkcu, layout::kGeneralKey, layout::kLastWallpaperValue, picturePath);
  machine.registry.SetString(kHkcu, layout::kGeneralKey, layout::kLastDateValue, date);
}

inline std::vector<std::string> MessageTexts(const MemoryPlatform& machine) {
  std::vector<std::string> texts;
  for (const ShownMessage& m : machine.shell.messages) texts.push_back(m.text);
  return texts;
}

// The run failed: its last message is the one error box (plain messages of the
// run may come before it), the main window is shown and the wallpaper, every
// run's last step, was not set.
inline void ExpectErrorBoxThenMainWindow(const MemoryPlatform& machine, const std::string& error) {
  const std::vector<ShownMessage>& messages = machine.shell.messages;
  ASSERT_FALSE(messages.empty());
  for (size_t i = 0; i + 1 < messages.size(); ++i) EXPECT_EQ(messages[i].flags, kMbOk);
  EXPECT_EQ(messages.back().text, error);
  EXPECT_EQ(messages.back().caption, "Quellar");
  EXPECT_EQ(messages.back().flags, kMbOk | kMbIconError);
  EXPECT_EQ(messages.back().textCodePage, TextCodePage::System);  // it may carry paths
  EXPECT_FALSE(messages.back().runLockHeld);  // a box left open keeps no other run waiting
  EXPECT_TRUE(machine.shell.windowShown);
  EXPECT_FALSE(machine.shell.quitPosted);
  EXPECT_TRUE(machine.desktop.wallpapers.empty());
}

}  // namespace quellar::testing
