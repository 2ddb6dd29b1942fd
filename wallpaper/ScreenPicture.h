#pragma once
#include "platform/Screen.h"
#include "wallpaper/PictureSource.h"
#include "wallpaper/RowSink.h"

namespace quellar {

class FileSystem;

// Decodes the source's picture, shown `width` x `height` at full size, into the
// picture made for the screen by its layout (see ScreenPictureLayout), and
// hands that to `sink`: exactly the screen's size, 24 bits, top row first. A
// JPEG picture is decoded only as large as its layout needs, and a filled one
// only where the screen shows it. Returns false when the sink stopped it.
// Raises as CheckPicture does.
bool MakeScreenPicture(FileSystem& files, const PictureSource& source, int width, int height, ScreenSize screen,
                       RowSink& sink);

}  // namespace quellar
