#pragma once
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "wallpaper/MonitorShape.h"

namespace quellar {

class Random;

// The pictures already shown in the current round, each known by the key of its
// listed name (its path below the program folder). A name the round does not
// know is one not yet shown: a picture added to the tree joins the round.
class ChoosingRound {
 public:
  static uint64_t KeyOf(const std::string& name);

  // A new choice: uniform among `names` (the pictures a choice draws from, at
  // least one) not yet shown, never the one at `recordedPath`; where that leaves
  // none, `names` begin a new round and the pick is made among all of them, as
  // PickPictureName makes it. With `suits`, drawn again for a picture of the
  // monitor's shape (DrawSuiting); where those not yet shown hold none, the
  // round begins anew for it. The pick is then counted as shown.
  std::string Choose(const std::vector<std::string>& names, const std::string& programFolder,
                     const std::string& recordedPath, Random& random, const SuitsMonitor& suits = {});

  bool Shown(const std::string& name) const { return shown.count(KeyOf(name)) != 0; }
  void MarkShown(uint64_t key) { shown.insert(key); }
  // The keys of those `listed` pictures that were shown, in the order of `listed`:
  // pictures gone from the tree leave the round.
  std::vector<uint64_t> ShownAmong(const std::vector<std::string>& listed) const;

 private:
  std::unordered_set<uint64_t> shown;
};

}  // namespace quellar
