#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "picture/ReplacedFile.h"
#include "picture/RowSink.h"

namespace quellar {

class FileSystem;
class TBitmap;

// Reads the size of the Windows bitmap file at `path` from its headers, checking
// that the file holds the data they declare; the pixel rows are not read. An
// empty file is a 0 x 0 picture. Raises EFOpenError, EInvalidGraphic (no "BM"
// signature or a header no bitmap has) or EReadError (a file too short).
void LoadBitmapSize(FileSystem& files, const std::string& path, TBitmap& bitmap);

// Whether a bitmap file of this size (24 bits a pixel, or 8 with a palette)
// keeps within the 32-bit sizes of its headers.
bool FitsBitmapFile(uint64_t width, uint64_t height, int bitsPerPixel);

// Writes the bitmap's picture file, decoded at full size and turned upright, as a Windows bitmap file
// (24 bits, or 8 with a 256-entry palette). The file at `path` is replaced only
// once the new one is complete, so a failed save leaves the old picture intact
// and no temporary file behind. Raises EFCreateError with `path` (missing folder,
// read-only or locked file), EWriteError (a full disk), or the decoder's errors.
void SaveBitmapFile(FileSystem& files, const std::string& path, const TBitmap& bitmap);

// The same safe replacement for a picture that `write` hands to the file's
// writer; false from `write` means the writer stopped it (EWriteError).
void SaveBitmapFile(FileSystem& files, const std::string& path, const std::function<bool(RunSink&)>& write);

}  // namespace quellar
