#pragma once
#include <string>

#include "picture/PictureSource.h"
#include "picture/RowSink.h"
#include "platform/Screen.h"

namespace quellar {

class FileSystem;
class TBitmap;

// Decodes the source's picture, shown `width` x `height` at full size, into the
// picture made for the screen by its layout (see ScreenPictureLayout), and
// hands that to `sink`: exactly the screen's size, 24 bits, top row first. A
// JPEG picture is decoded only as large as its layout needs, and a filled one
// only where the screen shows it. Returns false when the sink stopped it.
// Raises as CheckPicture does.
bool MakeScreenPicture(FileSystem& files, const PictureSource& source, int width, int height, ScreenSize screen,
                       RowSink& sink);

// The scale, in eighths of each side, that MakeScreenPicture decodes the
// source's picture at: below 8 only for a JPEG picture larger than it needs.
int ScreenDecodeEighths(const PictureSource& source, int width, int height, ScreenSize screen);

// Writes the bitmap's picture made for `screen` as a 24-bit bitmap file, replaced
// as SaveBitmapFile replaces it and raising as it does.
void SaveScreenPicture(FileSystem& files, const std::string& path, const TBitmap& bitmap, ScreenSize screen);

}  // namespace quellar
