/*
 * Checks how PictureLayout picks a layout from a picture's class and size, the screen, the kind of
 * machine and the Windows version. One table drives most of it on a 4:3 screen, each row run under
 * six pairs of machine and version; further tests take odd screen sides, portrait screens and
 * products too large for 32 bits. The step from a layout to its style text and tiling switch is
 * checked apart, through StyleValue and NeedsTilingOff.
 */
#include "wallpaper/StyleRule.h"

#include <gtest/gtest.h>

namespace quellar {
namespace {

constexpr VersionNumber kWindows7{6, 1};
constexpr VersionNumber kVista{6, 0};

constexpr Layout kCentre = Layout::Centre, kStretch = Layout::Stretch, kFill = Layout::Fill, kFit = Layout::Fit,
                 kCompose = Layout::Compose, kWhole = Layout::Whole, kExact = Layout::Exact;
// The class shifts the bounds: on 1024 x 768 under Windows 7, a converted picture of 640 x 480 has
// reached half the screen and fills it, while a bitmap, short of both 748 and 561, stays centred.
// Out of shape, large bitmaps get Fit where converted pictures get Compose.
constexpr PictureClass kBitmap = PictureClass::Bitmap, kConverted = PictureClass::Converted,
                       kOther = PictureClass::Other;

struct LayoutCase {
  const char* name;
  PictureClass picture;
  int width, height;
  // Fill, Fit, Compose, Whole and Exact are expected in this column alone; the other two hold just
  // Centre and Stretch.
  Layout windows7N;  // an N machine with Windows 7 or later
  Layout olderN;     // an N machine with an older Windows
  Layout v;          // a V machine, whatever its version
};

// On a 1024 x 768 screen.
const LayoutCase kLayoutCases[] = {
    {"exactly the screen", kConverted, 1024, 768, kExact, kCentre, kCentre},
    {"a bitmap exactly the screen", kBitmap, 1024, 768, kCentre, kCentre, kCentre},
    {"same shape, nearly as large", kConverted, 800, 600, kFill, kStretch, kStretch},
    {"same shape, under 1/1.37 but at least half", kConverted, 640, 480, kFill, kCentre, kCentre},
    {"a bitmap of that size keeps 1/1.37", kBitmap, 640, 480, kCentre, kCentre, kCentre},
    {"exactly half on both sides", kConverted, 512, 384, kFill, kCentre, kCentre},
    {"one pixel under half on both sides", kConverted, 511, 383, kWhole, kCentre, kCentre},
    {"half the width alone, out of shape", kConverted, 512, 100, kCompose, kCentre, kCentre},
    {"half the height alone, out of shape", kConverted, 100, 384, kCompose, kCentre, kCentre},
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
    {"portrait reaching half the screen's height", kConverted, 300, 400, kCompose, kCentre, kCentre},
    {"small portrait", kConverted, 200, 300, kWhole, kCentre, kCentre},
    {"small portrait bitmap", kBitmap, 300, 400, kCentre, kCentre, kCentre},
    {"larger than the screen, same shape", kConverted, 2048, 1536, kFill, kStretch, kStretch},
    {"empty picture", kBitmap, 0, 0, kCentre, kCentre, kCentre},
    {"a picture handed over by path (gif, page, odd name)", kOther, 800, 600, kCentre, kCentre, kCentre},
    {"a portrait handed over by path", kOther, 576, 768, kCentre, kCentre, kCentre},
};

TEST(StyleRule, LaysPicturesOutByTheirSizeAndShapeTheMachineAndItsWindows) {
  for (const LayoutCase& c : kLayoutCases) {
    const ScreenSize screen{1024, 768};
    EXPECT_EQ(PictureLayout(c.picture, c.width, c.height, screen, MachineKind::N, kWindows7), c.windows7N) << c.name;
    // 10.0 has a lower minor number than 6.1, so this fails if the major number doesn't decide
    // first.
    EXPECT_EQ(PictureLayout(c.picture, c.width, c.height, screen, MachineKind::N, {10, 0}), c.windows7N) << c.name;
    EXPECT_EQ(PictureLayout(c.picture, c.width, c.height, screen, MachineKind::N, kVista), c.olderN) << c.name;
    EXPECT_EQ(PictureLayout(c.picture, c.width, c.height, screen, MachineKind::N, {}), c.olderN) << c.name;
    EXPECT_EQ(PictureLayout(c.picture, c.width, c.height, screen, MachineKind::V, {4, 90}), c.v) << c.name;
    // The kind of machine outweighs the version: 10.0 brings an N machine the newer rule but
    // leaves a V machine with the old one.
    EXPECT_EQ(PictureLayout(c.picture, c.width, c.height, screen, MachineKind::V, {10, 0}), c.v) << c.name;
  }
}

// Half of 1023 is 511.5 and half of 767 is 383.5, so 512 and 384 reach it while 511 and 383 don't.
// Halving in whole numbers would let the smaller sizes through. The other side stays at 100, well
// under half, so the tested side alone decides between Compose and Whole.
TEST(StyleRule, HalfAnOddScreenSideIsReachedOnlyByTheLargerHalf) {
  const ScreenSize screen{1023, 767};
  EXPECT_EQ(PictureLayout(kConverted, 512, 100, screen, MachineKind::N, kWindows7), kCompose);
  EXPECT_EQ(PictureLayout(kConverted, 511, 100, screen, MachineKind::N, kWindows7), kWhole);
  EXPECT_EQ(PictureLayout(kConverted, 100, 384, screen, MachineKind::N, kWindows7), kCompose);
  EXPECT_EQ(PictureLayout(kConverted, 100, 383, screen, MachineKind::N, kWindows7), kWhole);
}

// The shape bounds are relative to the screen: 3/4 to 4/3 of its own ratio, both included. Against
// 9:16, 1000 x 3000 comes to about 0.59 and is too narrow, 1080 x 1600 to 1.2 and fits. 3000 x
// 4000 sits on the upper bound: 3 * 3000 * 1920 and 4 * 4000 * 1080 are both 17280000.
TEST(StyleRule, APortraitScreenComposesALandscapePhoto) {
  EXPECT_EQ(PictureLayout(kConverted, 4000, 3000, {1080, 1920}, MachineKind::N, kWindows7), kCompose);
  EXPECT_EQ(PictureLayout(kConverted, 1000, 3000, {1080, 1920}, MachineKind::N, kWindows7), kCompose);
  EXPECT_EQ(PictureLayout(kConverted, 3000, 4000, {1080, 1920}, MachineKind::N, kWindows7), kFill);  // 3:4 is 4/3 of 9:16
  EXPECT_EQ(PictureLayout(kConverted, 1080, 1600, {1080, 1920}, MachineKind::N, kWindows7), kFill);
}

// Fill, Compose, Whole and Exact share the style "10", so the style text can't tell which of them
// was chosen.
TEST(StyleRule, NamesEachLayoutsStyleAndTurnsTilingOffWhereItScales) {
  const struct {
    Layout layout;
    const char* style;
    bool tilingOff;
  } cases[] = {{kCentre, "0", false}, {kStretch, "2", false}, {kFill, "10", true}, {kFit, "6", true},
               {kCompose, "10", true}, {kWhole, "10", true}, {kExact, "10", true},
               {Layout::Span, "22", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(StyleValue(c.layout), c.style);
    EXPECT_EQ(NeedsTilingOff(c.layout), c.tilingOff) << c.style;
  }
}

TEST(StyleRule, ComparesShapesInSigned32BitProductsOnlyWhereTheOldRuleStays) {
  // 3 * 70000 * 20000 and 4 * 70000 * 20000 wrap to -94967296 and 1305032704,
  // so this far too wide picture passes both shape tests on the old machines.
  EXPECT_EQ(PictureLayout(kConverted, 70000, 2, {20000, 20000}, MachineKind::N, kVista), kStretch);
  EXPECT_EQ(PictureLayout(kConverted, 70000, 2, {20000, 20000}, MachineKind::V, {10, 0}), kStretch);
  // Windows 7 and later compare the exact products: far too wide.
  EXPECT_EQ(PictureLayout(kConverted, 70000, 2, {20000, 20000}, MachineKind::N, kWindows7), kCompose);
  EXPECT_EQ(PictureLayout(kBitmap, 70000, 2, {20000, 20000}, MachineKind::N, kWindows7), kFit);
}

}  // namespace
}  // namespace quellar
