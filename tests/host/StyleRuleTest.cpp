#include "wallpaper/StyleRule.h"

#include <gtest/gtest.h>

namespace quellar {
namespace {

constexpr VersionNumber kWindows7{6, 1};
constexpr VersionNumber kVista{6, 0};

constexpr Layout kCentre = Layout::Centre, kStretch = Layout::Stretch, kFill = Layout::Fill, kFit = Layout::Fit,
                 kCompose = Layout::Compose;
constexpr PictureClass kBitmap = PictureClass::Bitmap, kConverted = PictureClass::Converted,
                       kOther = PictureClass::Other;

struct LayoutCase {
  const char* name;
  PictureClass picture;
  int width, height;
  Layout windows7N;  // an N machine with Windows 7 or later
  Layout olderN;     // an N machine with an older Windows
  Layout v;          // a V machine, whatever its version
};

// On a 1024 x 768 screen.
const LayoutCase kLayoutCases[] = {
    {"exactly the screen", kConverted, 1024, 768, kCentre, kCentre, kCentre},
    {"same shape, nearly as large", kConverted, 800, 600, kFill, kStretch, kStretch},
    {"same shape, too small", kConverted, 640, 480, kCentre, kCentre, kCentre},
    {"width reaches 1/1.37 by a fraction", kBitmap, 748, 561, kFill, kStretch, kStretch},
    {"width just short of 1/1.37", kBitmap, 747, 560, kCentre, kCentre, kCentre},
    {"height alone reaches 1/1.37", kBitmap, 700, 561, kFill, kStretch, kStretch},
    {"5:3 photo", kConverted, 1280, 768, kFill, kStretch, kStretch},
    {"widest shape allowed", kConverted, 1365, 768, kFill, kStretch, kStretch},
    {"one pixel wider than allowed", kConverted, 1366, 768, kCompose, kCentre, kCentre},
    {"panorama", kConverted, 1600, 600, kCompose, kCentre, kCentre},
    {"panorama bitmap", kBitmap, 1600, 600, kFit, kCentre, kCentre},
    {"tallest shape allowed, bound included", kConverted, 1024, 1024, kFill, kStretch, kStretch},
    {"one pixel taller than allowed", kConverted, 1024, 1025, kCompose, kCentre, kCentre},
    {"portrait phone photo", kConverted, 3024, 4032, kCompose, kCentre, kCentre},
    {"portrait bitmap", kBitmap, 576, 768, kFit, kCentre, kCentre},
    {"small portrait", kConverted, 300, 400, kCentre, kCentre, kCentre},
    {"larger than the screen, same shape", kConverted, 2048, 1536, kFill, kStretch, kStretch},
    {"empty picture", kBitmap, 0, 0, kCentre, kCentre, kCentre},
    {"a picture handed over by path (gif, page, odd name)", kOther, 800, 600, kCentre, kCentre, kCentre},
    {"a portrait handed over by path", kOther, 576, 768, kCentre, kCentre, kCentre},
};

TEST(StyleRule, LaysPicturesOutByTheirSizeAndShapeTheMachineAndItsWindows) {
  for (const LayoutCase& c : kLayoutCases) {
    const ScreenSize screen{1024, 768};
    EXPECT_EQ(PictureLayout(c.picture, c.width, c.height, screen, MachineKind::N, kWindows7), c.windows7N) << c.name;
    EXPECT_EQ(PictureLayout(c.picture, c.width, c.height, screen, MachineKind::N, {10, 0}), c.windows7N) << c.name;
    EXPECT_EQ(PictureLayout(c.picture, c.width, c.height, screen, MachineKind::N, kVista), c.olderN) << c.name;
    EXPECT_EQ(PictureLayout(c.picture, c.width, c.height, screen, MachineKind::N, {}), c.olderN) << c.name;
    EXPECT_EQ(PictureLayout(c.picture, c.width, c.height, screen, MachineKind::V, {4, 90}), c.v) << c.name;
    EXPECT_EQ(PictureLayout(c.picture, c.width, c.height, screen, MachineKind::V, {10, 0}), c.v) << c.name;
  }
}

TEST(StyleRule, APortraitScreenComposesALandscapePhoto) {
  EXPECT_EQ(PictureLayout(kConverted, 4000, 3000, {1080, 1920}, MachineKind::N, kWindows7), kCompose);
  EXPECT_EQ(PictureLayout(kConverted, 1000, 3000, {1080, 1920}, MachineKind::N, kWindows7), kCompose);
  EXPECT_EQ(PictureLayout(kConverted, 3000, 4000, {1080, 1920}, MachineKind::N, kWindows7), kFill);  // 3:4 is 4/3 of 9:16
  EXPECT_EQ(PictureLayout(kConverted, 1080, 1600, {1080, 1920}, MachineKind::N, kWindows7), kFill);
}

TEST(StyleRule, NamesEachLayoutsStyleAndTurnsTilingOffWhereItScales) {
  const struct {
    Layout layout;
    const char* style;
    bool tilingOff;
  } cases[] = {{kCentre, "0", false}, {kStretch, "2", false}, {kFill, "10", true}, {kFit, "6", true},
               {kCompose, "10", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(StyleValue(c.layout), c.style);
    EXPECT_EQ(NeedsTilingOff(c.layout), c.tilingOff) << c.style;
  }
}

TEST(StyleRule, ComparesShapesInSigned32BitProducts) {
  // 3 * 70000 * 20000 and 4 * 70000 * 20000 wrap to -94967296 and 1305032704,
  // so this far too wide picture passes both shape tests.
  EXPECT_EQ(PictureLayout(kConverted, 70000, 2, {20000, 20000}, MachineKind::N, kVista), kStretch);
}

}  // namespace
}  // namespace quellar
