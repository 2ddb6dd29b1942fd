#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "wallpaper/PictureSource.h"
#include "wallpaper/RowSink.h"

namespace quellar {

class FileSystem;

// Checks the whole JPEG file at `path` (decoded at 1/8 scale: every byte is still
// read and checked, so the same errors arise as at full size) and gives the
// picture's full size and the orientation of its Exif tag. Raises EFOpenError, or
// EJPEG with libjpeg's message number; warnings such as a cut-off file do not.
PictureInfo CheckJpeg(FileSystem& files, const std::string& path);

// Decodes the JPEG file at full size with the decoder's defaults (accurate integer
// transform, fancy upsampling, block smoothing, one pass). Colour pictures give 24
// bits, or 8 with at most 236 colours quantized with Floyd-Steinberg dithering
// when `paletteDisplay`; greyscale pictures give 8 bits with 236 grey levels; CMYK
// and YCCK pictures give 24 bits. With `eighths` below 8 the decoder scales the
// picture down to that many eighths of each side (rounded up) in its transform.
// Returns false when the sink stopped it. Raises as CheckJpeg does.
bool DecodeJpeg(FileSystem& files, const std::string& path, bool paletteDisplay, RowSink& sink, int eighths = 8);

}  // namespace quellar
