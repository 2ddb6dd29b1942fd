// picture/: a picture file in, rows through sinks, a bitmap file out.
#pragma once
#include <string>

#include "picture/PictureSource.h"
#include "picture/RowSink.h"
#include "platform/Screen.h"

namespace quellar {

struct ComposeGeometry;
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

// What a full-size conversion must refuse before it writes, as it places its
// first rows at the far end of the bitmap file: a PNG picture's missing rows.
// (Made for the screen, a picture is decoded whole before anything is written,
// and its decode refuses them.) Raises as CheckPicture does.
void CheckBeforeFullSizeConversion(FileSystem& files, const PictureSource& source);

// Decodes the source's picture at full size, turned by its orientation, into
// `sink`. Returns false when the sink stopped it. Raises as CheckPicture does.
bool DecodePicture(FileSystem& files, const PictureSource& source, RunSink& sink);

// Decodes the source's picture as stored, not turned, into `sink`; a JPEG
// picture scaled to `jpegEighths` eighths of each side. Raises as CheckPicture does.
bool DecodeStored(FileSystem& files, const PictureSource& source, RowSink& sink, int jpegEighths = 8);
// The same with `sink` on a thread of its own beside the decoder, for a sink
// that resamples: returns once the sink has taken every row.
bool DecodeBeside(FileSystem& files, const PictureSource& source, RowSink& sink, int jpegEighths = 8);
// DecodeBeside into a ComposedSink placing the picture (shown `width` x
// `height` at full size) by `geometry`, whose screen-sized picture goes to
// `sink`: as it is made where its rows stay rows, else after the last row, each
// row written on a thread of its own while the next is composed.
bool ComposeBeside(FileSystem& files, const PictureSource& source, int width, int height, ScreenSize screen,
                   const ComposeGeometry& geometry, RowSink& sink, int jpegEighths = 8);

// Decodes the source's picture, shown `width` x `height` at full size, into a
// picture made for the screen (the picture whole over a blurred copy of itself)
// and hands that to `sink`, 24 bits, top row first. A JPEG picture is decoded
// at `jpegEighths` eighths of each side (8 for any other). Raises as CheckPicture does.
bool ComposePicture(FileSystem& files, const PictureSource& source, int width, int height, ScreenSize screen,
                    RowSink& sink, int jpegEighths);

}  // namespace quellar
