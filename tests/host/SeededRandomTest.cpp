/*
 * Checks the seeded generator from two sides: a given seed must lead to one fixed sequence of
 * draws, and Next(n) must stay within 0 to n - 1 while still reaching both ends.
 */
#include "wallpaper/SeededRandom.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace quellar {
namespace {

struct Draws {
  uint32_t seed;
  std::vector<int> first;  // Next(1000000), five times
};

TEST(SeededRandom, GivesTheDelphiSequenceForASeed) {
  const Draws cases[] = {
      {0, {0, 31379, 861048, 202580, 272921}},
      {12345678, {626130, 521121, 106652, 922413, 367760}},
      {86399999, {723255, 995152, 338041, 231462, 153256}},  // the last millisecond of a day
  };
  for (const Draws& c : cases) {
    SCOPED_TRACE(c.seed);
    SeededRandom random;
    random.Seed(c.seed);
    std::vector<int> drawn;
    // One generator makes all five draws in order, as each result depends on the draws before it.
    for (size_t i = 0; i < c.first.size(); ++i) drawn.push_back(random.Next(1000000));
    EXPECT_EQ(drawn, c.first);
  }
}

TEST(SeededRandom, StaysInRangeAndReachesEveryIndex) {
  for (int n : {1, 2, 3, 7}) {
    SCOPED_TRACE(n);
    SeededRandom random;
    // A fixed seed keeps the 200 draws the same on each run, so the check that all n indices turn
    // up cannot fail by chance.
    random.Seed(3723004);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
      const int index = random.Next(n);
      ASSERT_GE(index, 0);
      ASSERT_LT(index, n);
      seen.insert(index);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(n));
  }
}

}  // namespace
}  // namespace quellar
