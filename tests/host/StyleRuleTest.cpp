#include "wallpaper/StyleRule.h"

#include <gtest/gtest.h>

namespace quellar {
namespace {

struct StyleCase {
  const char* name;
  char kind;
  int width, height;
  const char* style;
};

// On a 1024 x 768 screen.
const StyleCase kStyleCases[] = {
    {"exactly the screen", 'J', 1024, 768, "0"},
    {"same shape, nearly as large", 'J', 800, 600, "2"},
    {"same shape, too small", 'J', 640, 480, "0"},
    {"width reaches 1/1.37 by a fraction", 'B', 748, 561, "2"},
    {"width just short of 1/1.37", 'B', 747, 560, "0"},
    {"height alone reaches 1/1.37", 'D', 700, 561, "2"},
    {"far too wide", 'J', 1600, 600, "0"},
    {"widest shape allowed", 'J', 1365, 768, "2"},
    {"one pixel wider than allowed", 'J', 1366, 768, "0"},
    {"tallest shape allowed, bound included", 'J', 1024, 1024, "2"},
    {"one pixel taller than allowed", 'J', 1024, 1025, "0"},
    {"larger than the screen, same shape", 'J', 2048, 1536, "2"},
    {"empty picture", 'B', 0, 0, "0"},
    {"gif", 'G', 800, 600, "0"},
    {"png, converted and measured on N machines", 'P', 800, 600, "2"},
    {"webp, converted and measured on N machines", 'W', 800, 600, "2"},
    {"png left unmeasured on V machines", 'P', 0, 0, "0"},
    {"html", 'H', 800, 600, "0"},
    {"blank kind from an odd name", ' ', 800, 600, "0"},
    {"lower-case kind is no kind", 'j', 800, 600, "0"},
};

TEST(StyleRule, StretchesOnlyPicturesNearTheScreensSizeAndShape) {
  for (const StyleCase& c : kStyleCases) {
    EXPECT_EQ(WallpaperStyle(c.kind, c.width, c.height, {1024, 768}), c.style) << c.name;
  }
}

TEST(StyleRule, ComparesShapesInSigned32BitProducts) {
  // 3 * 70000 * 20000 and 4 * 70000 * 20000 wrap to -94967296 and 1305032704,
  // so this far too wide picture passes both shape tests.
  EXPECT_EQ(WallpaperStyle('J', 70000, 2, {20000, 20000}), "2");
}

}  // namespace
}  // namespace quellar
