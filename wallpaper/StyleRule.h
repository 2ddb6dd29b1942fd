#pragma once
#include <string>

#include "platform/Screen.h"
#include "platform/WindowsVersion.h"
#include "wallpaper/PictureChoice.h"

namespace quellar {

// How the desktop shows the picture, and for a picture made for the screen,
// how Wallpaper1.bmp is made.
enum class Layout {
  Centre,   // at its own size
  Stretch,  // to the screen's size and shape
  Fill,     // scaled to cover the screen, shape kept
  Fit,      // scaled to lie inside the screen, shape kept
  Compose,  // the picture whole, scaled to fit, over a blurred copy of itself
  Whole,    // the picture at its own size, centred over a blurred copy of itself
  Exact,    // the picture as it is: exactly the screen's size
  Span,     // one picture over all monitors, each monitor's part made for it
};

// Bitmaps are shown from the folder; converted pictures (any format) through
// Wallpaper1.bmp; anything else is handed over by path and never measured.
enum class PictureClass { Bitmap, Converted, Other };

// The layout of a picture shown `width` x `height`.
// N machines with Windows 7 or later make every converted picture at the
// screen's size: exactly that size, as it is; at least half the screen's size
// on one side and within 3/4..4/3 of its shape, filled; at least half, out of
// that shape, composed; smaller, whole at its own size. Their bitmaps, and
// every picture elsewhere, keep the desktop's own layouts: a picture exactly the
// screen's size, or one that reaches 1/1.37 of it on neither side, is centred;
// one that reaches it and is of the screen's shape is stretched (filled on
// Windows 7 or later); a bitmap out of that shape is fitted on Windows 7 or
// later, and centred elsewhere.
Layout PictureLayout(PictureClass picture, int width, int height, ScreenSize screen, MachineKind machine,
                     VersionNumber version);

// How a converted picture is made for a screen (N machines, Windows 7 or later):
// Exact, Fill, Compose or Whole.
Layout ScreenPictureLayout(int width, int height, ScreenSize screen);

// Whether the machine makes every converted picture at the screen's size.
bool MakesPicturesForScreen(MachineKind machine, VersionNumber version);

// "WallpaperStyle" for the layout.
std::string StyleValue(Layout layout);

// Whether "TileWallpaper" must be "0" beside it: the layouts that scale leave
// tiling to a setting older programs may have switched on.
bool NeedsTilingOff(Layout layout);

}  // namespace quellar
