/*
 * Picks a layout from a picture's size, the screen's size, the machine and the Windows version,
 * then turns it into registry values. PictureLayout decides, handing converted pictures to
 * ScreenPictureLayout where exact products apply. StyleValue and NeedsTilingOff take its result;
 * nothing here keeps state.
 */
#include "wallpaper/StyleRule.h"

#include <cstdint>

namespace quellar {

namespace {

// V machines and older Windows compare shapes on signed 32-bit products,
// wrapping as such; N machines with Windows 7 or later compare them exactly.
int64_t Product(int64_t a, int64_t b, int64_t c, bool exact) {
  const int64_t product = a * b * c;
  return exact ? product : static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(product)));
}

// Cross-multiplying avoids division; both limits are included. On a 1920x1080 screen, a picture
// 1080 high passes from 1440 to 2560 wide.
bool ScreenShaped(int width, int height, ScreenSize screen, bool exact) {
  const bool notTooWide = Product(3, width, screen.height, exact) <= Product(4, height, screen.width, exact);
  const bool notTooTall = Product(4, width, screen.height, exact) >= Product(3, height, screen.width, exact);
  return notTooWide && notTooTall;
}

}  // namespace

bool MakesPicturesForScreen(MachineKind machine, VersionNumber version) {
  return machine == MachineKind::N && FillsAndFits(version);
}

Layout ScreenPictureLayout(int width, int height, ScreenSize screen) {
  if (width == screen.width && height == screen.height) return Layout::Exact;
  // One side is enough: on 1920x1080, 960x100 passes, while 959x539 gives 1918 and 1078 and stays
  // Whole.
  const bool halfScreenSized = 2LL * width >= screen.width || 2LL * height >= screen.height;
  if (!halfScreenSized) return Layout::Whole;
  return ScreenShaped(width, height, screen, true) ? Layout::Fill : Layout::Compose;
}

Layout PictureLayout(PictureClass picture, int width, int height, ScreenSize screen, MachineKind machine,
                     VersionNumber version) {
  if (picture == PictureClass::Other) return Layout::Centre;
  const bool windows7 = FillsAndFits(version);
  // Same condition as MakesPicturesForScreen; change both together.
  const bool exactProducts = machine == MachineKind::N && windows7;
  // Must precede the equal-size test, or a converted picture of the screen's size would become
  // Centre instead of Exact.
  if (picture == PictureClass::Converted && exactProducts) return ScreenPictureLayout(width, height, screen);
  if (width == screen.width && height == screen.height) return Layout::Centre;
  // Whole pixels make "side * 1.37 >= screen side" exact in integers.
  const bool nearlyScreenSized = 137LL * width >= 100LL * screen.width || 137LL * height >= 100LL * screen.height;
  // For 1920x1080 the thresholds are 1402 wide or 789 high.
  if (!nearlyScreenSized) return Layout::Centre;
  const bool screenShaped = ScreenShaped(width, height, screen, exactProducts);
  if (machine == MachineKind::V || !windows7) return screenShaped ? Layout::Stretch : Layout::Centre;
  return screenShaped ? Layout::Fill : Layout::Fit;
}

std::string StyleValue(Layout layout) {
  switch (layout) {
    case Layout::Stretch:
      return "2";
    case Layout::Fill:
    case Layout::Compose:
    case Layout::Whole:
    case Layout::Exact:
      return "10";
    case Layout::Fit:
      return "6";
    case Layout::Span:
      return "22";
    case Layout::Centre:
      break;
  }
  // Centre lands here, as would a layout without a case.
  return "0";
}

bool NeedsTilingOff(Layout layout) { return layout != Layout::Centre && layout != Layout::Stretch; }

}  // namespace quellar
