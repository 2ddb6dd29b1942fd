#include "wallpaper/PictureChoice.h"

#include <algorithm>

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

std::optional<PictureFormat> ConvertedFormat(const std::string& kindText, MachineKind machine) {
  if (kindText == "J") return PictureFormat::Jpeg;
  if (machine == MachineKind::V) return std::nullopt;
  if (kindText == "P") return PictureFormat::Png;
  if (kindText == "W") return PictureFormat::Webp;
  return std::nullopt;
}

}  // namespace quellar
