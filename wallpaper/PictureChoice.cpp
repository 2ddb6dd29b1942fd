#include "wallpaper/PictureChoice.h"

#include <algorithm>
#include <set>

#include "core/PathText.h"
#include "platform/Random.h"

namespace quellar {

std::string PickPictureName(const std::vector<std::string>& names, const std::string& programFolder,
                            const std::string& recordedPath, Random& random) {
  const int count = static_cast<int>(names.size());
  auto isRecorded = [&](const std::string& name) { return programFolder + name == recordedPath; };
  // One name listed several times and nothing else would never end the loop below.
  if (count < 2 || std::all_of(names.begin(), names.end(), isRecorded)) return names.front();
  std::string name;
  do {
    name = names[random.Next(count)];
  } while (isRecorded(name));
  return name;
}

std::string PictureKind(const std::string& upperExtension) {
  return upperExtension.size() >= 2 ? upperExtension.substr(1, 1) : "?";
}

namespace {

// The program's own formats (bitmaps, JPEG, PNG, WebP) keep their own decoders;
// icons, cursors and textures make no wallpaper.
const std::set<std::string> kLeftToOthers = {".BMP", ".DIB", ".RLE", ".JPG", ".JPE", ".JPEG", ".JFIF", ".EXIF",
                                             ".PNG", ".WEBP", ".ICO", ".ICON", ".CUR", ".DDS"};

// A dot and then characters that a file name may hold, none a wildcard or a dot.
bool IsPlainExtension(const std::string& extension) {
  if (extension.size() < 2 || extension[0] != '.') return false;
  return std::all_of(extension.begin() + 1, extension.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > ' ' && byte < 0x7F && std::string("*?.\\/:\"<>|").find(c) == std::string::npos;
  });
}

}  // namespace

std::vector<std::string> SystemPictureExtensions(const std::vector<std::string>& claimed) {
  std::vector<std::string> extensions;
  for (const std::string& list : claimed) {
    size_t start = 0;
    while (start <= list.size()) {
      const size_t end = std::min(list.find(',', start), list.find(';', start));
      std::string item = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
      item.erase(0, item.find_first_not_of(' '));
      item.erase(item.find_last_not_of(' ') + 1);
      item = UpperCaseAscii(item);
      if (IsPlainExtension(item) && kLeftToOthers.count(item) == 0 &&
          std::find(extensions.begin(), extensions.end(), item) == extensions.end()) {
        extensions.push_back(item);
      }
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  return extensions;
}

std::optional<PictureFormat> ConvertedFormat(const std::string& kindText, MachineKind machine) {
  if (kindText == "J") return PictureFormat::Jpeg;
  if (machine == MachineKind::V) return std::nullopt;
  if (kindText == "P") return PictureFormat::Png;
  if (kindText == "W") return PictureFormat::Webp;
  if (kindText == kSystemPictureKind) return PictureFormat::System;
  return std::nullopt;
}

}  // namespace quellar
