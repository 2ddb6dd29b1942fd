// wallpaper/: the decisions: which picture, which round, light or dark, which layout, which screens.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "picture/PictureSource.h"

namespace quellar {

class Random;

enum class MachineKind { V, N };

// A name from `names` (at least one) whose path in `programFolder` differs from
// `recordedPath`, drawn uniformly. A single name is taken even when recorded;
// when every name is the recorded one, the first is taken.
std::string PickPictureName(const std::vector<std::string>& names, const std::string& programFolder,
                            const std::string& recordedPath, Random& random);

// The picture kind from an upper-cased extension: the character after its dot.
// A path without one gets "?", which names no picture kind.
std::string PictureKind(const std::string& upperExtension);

// The kind of the pictures that the system's own decoders open (N machines). No
// extension gives it: upper-casing leaves no small letter after the dot.
constexpr const char* kSystemPictureKind = "s";

// The extensions, upper-cased with their dots, that the system's decoders add to
// the pictures of N machines: each that a decoder claims in `claimed` (one text
// per decoder, "," or ";" between them), once, except those of the formats the
// program decodes itself, icons, cursors and textures, and any that is no plain
// extension (a wildcard, a blank, a second dot).
std::vector<std::string> SystemPictureExtensions(const std::vector<std::string>& claimed);

// The format that pictures of `kindText` are converted from into Wallpaper1.bmp;
// none for pictures the desktop shows as they are. The shell of V machines shows
// PNG pictures itself, so they convert JPEG pictures only; only N machines have
// pictures of kSystemPictureKind.
std::optional<PictureFormat> ConvertedFormat(const std::string& kindText, MachineKind machine);

}  // namespace quellar
