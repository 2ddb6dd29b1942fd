#pragma once
#include <string>

#include "picture/PictureSource.h"
#include "picture/RowSink.h"

namespace quellar {

class FileSystem;

// Checks the whole WebP file at `path` as the full decode would, without
// holding its pixels or writing anything, and gives its size. Raises
// EFOpenError, or EWebpError for a file the decoder refuses.
PictureInfo CheckWebp(FileSystem& files, const std::string& path);

// The size from the file's header, refused as CheckWebp refuses a picture past
// the program's bounds; for a run whose conversion follows, which refuses what
// the check would before it hands on a single row.
PictureInfo ReadWebpHeader(FileSystem& files, const std::string& path);

// Decodes the WebP file at full size into 24-bit rows; transparent pixels lie
// over `background`. Returns false when the sink stopped it. Raises as CheckWebp does.
bool DecodeWebp(FileSystem& files, const std::string& path, Rgb24 background, RowSink& sink);

}  // namespace quellar
