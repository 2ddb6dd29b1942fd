#include "wallpaper/Bitmap.h"

namespace quellar {

void TBitmap::SetSize(int newWidth, int newHeight) {
  pixels.reset();
  palette.clear();
  width = newWidth;
  height = newHeight;
  bitsPerPixel = 24;
}

void TBitmap::AllocatePixels(int newWidth, int newHeight, int newBitsPerPixel) {
  SetSize(newWidth, newHeight);
  bitsPerPixel = newBitsPerPixel;
  // Not zeroed: every row is written in full, padding included.
  pixels.reset(new uint8_t[Stride() * height]);
}

}  // namespace quellar
