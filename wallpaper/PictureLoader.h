#pragma once
#include <string>

#include "wallpaper/PictureSource.h"
#include "wallpaper/RowSink.h"

namespace quellar {

class FileSystem;
class TBitmap;

enum class Turn { AsStored, Upright };

// Checks the picture file as its decoder would refuse it, without holding its
// pixels, and gives `bitmap` the size it is shown at (with `Turn::Upright`, as
// its orientation tag turns it) and the file as its pixel source. Raises
// EFOpenError, or the format's own error.
void CheckPicture(FileSystem& files, PictureSource source, Turn turn, TBitmap& bitmap);

// Decodes the source's picture at full size, turned by its orientation, into
// `sink`. Returns false when the sink stopped it. Raises as CheckPicture does.
bool DecodePicture(FileSystem& files, const PictureSource& source, RunSink& sink);

}  // namespace quellar
