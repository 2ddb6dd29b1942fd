#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "wallpaper/Bitmap.h"

namespace quellar {

class FileSystem;

// Checks the whole JPEG file at `path` (decoded at 1/8 scale: every byte is still
// read and checked, so the same errors arise as at full size) and gives `bitmap`
// the picture's full size, with the file as its pixel source. Raises EFOpenError,
// or EJPEG with libjpeg's message number; warnings such as a cut-off file do not.
void LoadJpeg(FileSystem& files, const std::string& path, TBitmap& bitmap, bool paletteDisplay);

// Receives a decoded picture row by row, top row first. Returning false stops it.
class RowSink {
 public:
  virtual ~RowSink() = default;
  // 24 bits a pixel are blue, green, red; 8 bits are indices into `palette`.
  virtual bool Begin(int width, int height, int bitsPerPixel, const std::vector<PaletteEntry>& palette) = 0;
  virtual bool Row(int y, const uint8_t* pixels) = 0;
};

// Decodes the JPEG file at full size with the decoder's defaults (accurate integer
// transform, fancy upsampling, block smoothing, one pass). Colour pictures give 24
// bits, or 8 with at most 236 colours quantized with Floyd-Steinberg dithering
// when `paletteDisplay`; greyscale pictures give 8 bits with 236 grey levels; CMYK
// and YCCK pictures give 24 bits. Returns false when the sink stopped it. Raises
// as LoadJpeg does.
bool DecodeJpeg(FileSystem& files, const std::string& path, bool paletteDisplay, RowSink& sink);

}  // namespace quellar
