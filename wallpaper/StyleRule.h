#pragma once
#include <string>

#include "platform/Screen.h"
#include "platform/WindowsVersion.h"
#include "wallpaper/PictureChoice.h"

namespace quellar {

// How the desktop shows the picture.
enum class Layout {
  Centre,   // at its own size
  Stretch,  // to the screen's size and shape
  Fill,     // scaled to cover the screen, shape kept
  Fit,      // scaled to lie inside the screen, shape kept
  Compose,  // Wallpaper1.bmp is made for the screen: the picture whole over a blurred copy, shown to fill
};

// Bitmaps are shown from the folder; converted pictures (any format) through
// Wallpaper1.bmp; anything else is handed over by path and never measured.
enum class PictureClass { Bitmap, Converted, Other };

// The layout of a picture shown `width` x `height`. A picture exactly the
// screen's size, or one that reaches 1/1.37 of it on neither side, is centred.
// One that reaches it and whose shape is within 3/4..4/3 of the screen's is
// stretched; on N machines with Windows 7 or later it fills the screen instead,
// and one outside that shape is fitted (a bitmap) or composed (a converted
// picture). Everything else is centred.
Layout PictureLayout(PictureClass picture, int width, int height, ScreenSize screen, MachineKind machine,
                     VersionNumber version);

// "WallpaperStyle" for the layout.
std::string StyleValue(Layout layout);

// Whether "TileWallpaper" must be "0" beside it: the layouts that scale leave
// tiling to a setting older programs may have switched on.
bool NeedsTilingOff(Layout layout);

}  // namespace quellar
