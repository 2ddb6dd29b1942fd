#include "wallpaper/ChoosingRound.h"

#include "core/Fnv1a.h"
#include "wallpaper/PictureChoice.h"

namespace quellar {

uint64_t ChoosingRound::KeyOf(const std::string& name) { return Fnv1a64(name); }

std::string ChoosingRound::Choose(const std::vector<std::string>& names, const std::string& programFolder,
                                  const std::string& recordedPath, Random& random, const SuitsMonitor& suits) {
  std::vector<std::string> notShown;
  bool anotherThanRecorded = false;
  for (const std::string& name : names) {
    if (Shown(name)) continue;
    notShown.push_back(name);
    anotherThanRecorded = anotherThanRecorded || programFolder + name != recordedPath;
  }
  // The recorded picture may be unshown (chosen on a day that did not count for
  // the round); alone it would come twice in a row.
  if (!anotherThanRecorded) {
    for (const std::string& name : names) shown.erase(KeyOf(name));
    notShown = names;
  }
  std::string name =
      DrawSuiting([&] { return PickPictureName(notShown, programFolder, recordedPath, random); }, suits);
  // The pictures not yet shown hold none of the monitor's shape: those of its
  // shape have all been shown, and their round begins anew. The rest are for
  // the monitors of the other shape, which never show them as a band.
  if (suits && !suits(name) && notShown.size() < names.size()) {
    for (const std::string& each : names) shown.erase(KeyOf(each));
    name = DrawSuiting([&] { return PickPictureName(names, programFolder, recordedPath, random); }, suits);
  }
  shown.insert(KeyOf(name));
  return name;
}

std::vector<uint64_t> ChoosingRound::ShownAmong(const std::vector<std::string>& listed) const {
  std::vector<uint64_t> keys;
  for (const std::string& name : listed) {
    const uint64_t key = KeyOf(name);
    if (shown.count(key) != 0) keys.push_back(key);
  }
  return keys;
}

}  // namespace quellar
