#pragma once
#include <string>
#include <vector>

#include "wallpaper/MonitorShape.h"

namespace quellar {

class Random;

// A monitor's new picture: a name from `names` (at least one) whose path in
// `programFolder` is neither `yesterday` (what the monitor showed) nor one of
// `today` (what the other monitors show), drawn uniformly. With too few names
// the other monitors' pictures may repeat; the monitor's own yesterday only
// when there is no other name. With `suits`, drawn again for a picture of the
// monitor's shape (DrawSuiting).
std::string PickMonitorPictureName(const std::vector<std::string>& names, const std::string& programFolder,
                                   const std::string& yesterday, const std::vector<std::string>& today,
                                   Random& random, const SuitsMonitor& suits = {});

}  // namespace quellar
