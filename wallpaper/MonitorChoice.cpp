/*
 * Draws one monitor's next picture: a single pass sorts the names into two lists of indices, and
 * the draw uses the stricter list unless it is empty.
 */
#include "wallpaper/MonitorChoice.h"

#include <algorithm>

#include "platform/Random.h"

namespace quellar {

std::string PickMonitorPictureName(const std::vector<std::string>& names, const std::string& programFolder,
                                   const std::string& yesterday, const std::vector<std::string>& today,
                                   Random& random, const SuitsMonitor& suits) {
  std::vector<size_t> fresh, notYesterday;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string path = programFolder + names[i];
    if (path == yesterday) continue;
    notYesterday.push_back(i);
    if (std::find(today.begin(), today.end(), path) == today.end()) fresh.push_back(i);
  }
  const std::vector<size_t>& candidates = fresh.empty() ? notYesterday : fresh;
  // Empty only when each name is yesterday's picture; returning here keeps random.Next from being
  // called with 0.
  if (candidates.empty()) return names.front();
  return DrawSuiting(
      [&] { return names[candidates[static_cast<size_t>(random.Next(static_cast<int>(candidates.size())))]]; },
      suits);
}

}  // namespace quellar
