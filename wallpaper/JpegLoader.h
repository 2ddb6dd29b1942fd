#pragma once
#include <string>

namespace quellar {

class FileSystem;
class TBitmap;

enum class JpegPixels {
  // Full size, the decoder's default quality, into the bitmap's pixels.
  Decode,
  // The picture is checked through all its data, but only its size is kept.
  SizeOnly,
};

// Loads the JPEG file at `path` into `bitmap`. Colour pictures give 24 bits per
// pixel, or 8 with at most 236 quantized colours when `paletteDisplay`; greyscale
// pictures give 8 bits with 236 grey levels; CMYK and YCCK pictures give 24 bits.
// Raises EFOpenError, EJPEG with libjpeg's message number, or std::bad_alloc.
void LoadJpeg(FileSystem& files, const std::string& path, TBitmap& bitmap, JpegPixels pixels, bool paletteDisplay);

}  // namespace quellar
