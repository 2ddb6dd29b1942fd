#pragma once
#include <string>

#include "picture/PictureSource.h"
#include "picture/RowSink.h"

namespace quellar {

class SystemDecoders;

// Opens the picture file at `path` in the system's decoder, with its first
// frame, and gives the frame's size and orientation; no pixel is decoded.
// Raises EFOpenError, ESystemPictureError with `formatName` for a file no
// decoder takes, or EOutOfMemory for a frame past the program's bounds.
PictureInfo CheckSystemPicture(SystemDecoders& decoders, const std::string& path, const std::string& formatName);

// Decodes the first frame at full size into 24-bit rows, copied from the
// decoder in bands of rows; transparent pixels lie over `background`. Returns
// false when the sink stopped it. Raises as CheckSystemPicture does, also for a
// frame whose pixels the decoder fails on.
bool DecodeSystemPicture(SystemDecoders& decoders, const std::string& path, const std::string& formatName,
                         Rgb24 background, RowSink& sink);

}  // namespace quellar
