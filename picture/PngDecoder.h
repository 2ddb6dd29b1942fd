#pragma once
#include <string>

#include "picture/PictureSource.h"
#include "picture/RowSink.h"

namespace quellar {

class FileSystem;

// Checks the whole PNG file at `path` as the full decode would, without
// holding its pixels or writing anything, and gives its size. Raises
// EFOpenError, or EPngError for a file the decoder refuses.
PictureInfo CheckPng(FileSystem& files, const std::string& path);

// The header's size, refused past the program's bounds: for a run whose
// conversion follows, which refuses the rest itself.
PictureInfo CheckPngBeforeConversion(FileSystem& files, const std::string& path);

// The pixel data inflated (not unfiltered) to show it holds every row the
// header claims: before a full-size conversion, which places its first rows
// at the far end of the bitmap file. Raises as CheckPng does.
void CheckPngRows(FileSystem& files, const std::string& path);

// Decodes the PNG file at full size into 24-bit rows; transparent pixels lie
// over `background`. Returns false when the sink stopped it. Raises as CheckPng does.
bool DecodePng(FileSystem& files, const std::string& path, Rgb24 background, RowSink& sink);

}  // namespace quellar
