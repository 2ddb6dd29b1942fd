#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "picture/PictureSource.h"
#include "picture/RowSink.h"

namespace quellar {

class FileSystem;

// How much a check of a JPEG file reads, and what it refuses besides damage.
struct JpegCheck {
  // Every byte, decoded at 1/8 scale (the same errors arise as at full size);
  // else the header alone, for a conversion that follows and refuses the rest.
  bool whole = true;
  // Refused, as the conversion would refuse it, past the program's bounds: a
  // bitmap file past 4 GiB, or a palette screen's whole-picture buffer past
  // the decoder's memory.
  bool converted = false;
  bool paletteDisplay = false;
};

// Checks the JPEG file at `path` and gives the picture's full size and the
// orientation of its Exif tag. Raises EFOpenError, EOutOfMemory, or EJPEG with
// libjpeg's message number; warnings such as a cut-off file do not.
PictureInfo CheckJpeg(FileSystem& files, const std::string& path, const JpegCheck& how = {});

// Decodes the JPEG file at full size with the decoder's defaults (accurate integer
// transform, fancy upsampling, block smoothing, one pass). Colour pictures give 24
// bits, or 8 with at most 236 colours quantized with Floyd-Steinberg dithering
// when `paletteDisplay`; greyscale pictures give 8 bits with 236 grey levels; CMYK
// and YCCK pictures give 24 bits. With `eighths` below 8 the decoder scales the
// picture down to that many eighths of each side (rounded up) in its transform.
// Returns false when the sink stopped it. Raises as CheckJpeg does.
bool DecodeJpeg(FileSystem& files, const std::string& path, bool paletteDisplay, RowSink& sink, int eighths = 8);

}  // namespace quellar
