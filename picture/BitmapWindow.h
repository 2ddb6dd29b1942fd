#pragma once
#include <string>

#include "picture/RowSink.h"

namespace quellar {

class FileSystem;

// Saves the part `window` of the bitmap file at `from` as a bitmap file at `to`,
// replaced as SaveBitmapFile replaces a file. A window over the whole picture
// copies the file's bytes as they are, whatever its form; a smaller one is cut
// from a 24-bit, uncompressed, bottom-up file, the form Wallpaper1.bmp has.
// Raises EFOpenError, EInvalidGraphic (a part of another form, or a window
// outside the picture), EReadError (a file too short), EFCreateError or EWriteError.
void SaveBitmapWindow(FileSystem& files, const std::string& from, const PictureWindow& window, const std::string& to);

}  // namespace quellar
