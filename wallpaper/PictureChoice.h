#pragma once
#include <string>
#include <vector>

namespace quellar {

class Random;

// A name from `names` (at least one) whose path in `programFolder` differs from
// `recordedPath`, drawn uniformly. A single name is taken even when recorded;
// when every name is the recorded one, the first is taken.
std::string PickPictureName(const std::vector<std::string>& names, const std::string& programFolder,
                            const std::string& recordedPath, Random& random);

// The picture kind from an upper-cased extension: the character after its dot.
// A path without one gets "?", which names no picture kind.
std::string PictureKind(const std::string& upperExtension);

}  // namespace quellar
