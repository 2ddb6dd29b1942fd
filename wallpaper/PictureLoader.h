#pragma once
#include <string>

#include "wallpaper/PictureSource.h"
#include "wallpaper/RowSink.h"

namespace quellar {

class FileSystem;
class TBitmap;

enum class Turn { AsStored, Upright };

// How much of the file a check reads. A run that converts the picture next
// leaves to the conversion what it refuses itself: only the header, the size
// bounds and the orientation are checked before. A picture the desktop shows
// itself, never converted, is checked whole but not against the bounds of a
// conversion.
enum class Check { Whole, BeforeConversion, ShownAsItIs };

// Checks the picture file as its decoder would refuse it, without holding its
// pixels, and gives `bitmap` the size it is shown at (with `Turn::Upright`, as
// its orientation tag turns it) and the file as its pixel source. Raises
// EFOpenError, or the format's own error.
void CheckPicture(FileSystem& files, PictureSource source, Turn turn, TBitmap& bitmap, Check check = Check::Whole);

// Decodes the source's picture at full size, turned by its orientation, into
// `sink`. Returns false when the sink stopped it. Raises as CheckPicture does.
bool DecodePicture(FileSystem& files, const PictureSource& source, RunSink& sink);

}  // namespace quellar
