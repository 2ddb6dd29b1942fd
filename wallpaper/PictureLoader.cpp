/*
 * Sends a picture to the checker or decoder of its format and hides the format from callers.
 * Checking comes first: it reads the file's size and orientation and gives the bitmap its shown
 * size and its source. Decoding later takes the orientation from that same source, so the pixels
 * arrive in the shape the bitmap was sized for.
 */
#include "wallpaper/PictureLoader.h"

#include "wallpaper/Bitmap.h"
#include "wallpaper/JpegLoader.h"
#include "wallpaper/OrientedSink.h"
#include "wallpaper/PngDecoder.h"
#include "wallpaper/WebpDecoder.h"

namespace quellar {

namespace {

PictureInfo CheckFile(FileSystem& files, const PictureSource& source, Check check) {
  switch (source.format) {
    case PictureFormat::Png:
      return check == Check::BeforeConversion ? CheckPngBeforeConversion(files, source.path)
                                              : CheckPng(files, source.path);
    case PictureFormat::Webp:
      // The whole picture is decoded before its first row is written.
      return check == Check::Whole ? CheckWebp(files, source.path) : ReadWebpHeader(files, source.path);
    case PictureFormat::Jpeg:
      break;
  }
  return CheckJpeg(files, source.path,
                   {.whole = check != Check::BeforeConversion,
                    .converted = check != Check::ShownAsItIs,
                    .paletteDisplay = source.paletteDisplay});
}

bool Decode(FileSystem& files, const PictureSource& source, RowSink& sink) {
  switch (source.format) {
    case PictureFormat::Png:
      return DecodePng(files, source.path, source.background, sink);
    case PictureFormat::Webp:
      return DecodeWebp(files, source.path, source.background, sink);
    case PictureFormat::Jpeg:
      break;
  }
  return DecodeJpeg(files, source.path, source.paletteDisplay, sink);
}

}  // namespace

// `source` is taken by value because its orientation is overwritten before it moves into the
// bitmap. The bitmap changes only after the check has passed: when that raises, it keeps its old
// size and source.
void CheckPicture(FileSystem& files, PictureSource source, Turn turn, TBitmap& bitmap, Check check) {
  const PictureInfo info = CheckFile(files, source, check);
  // With `AsStored` the tag is dropped here, so DecodePicture will not turn the picture either.
  source.orientation = turn == Turn::Upright ? info.orientation : 1;
  const bool sideways = SwapsSides(source.orientation);
  // When the orientation swaps sides, a file of 4000x3000 pixels gives a bitmap of 3000x4000.
  bitmap.SetSize(sideways ? info.height : info.width, sideways ? info.width : info.height);
  bitmap.SetSource(std::move(source));
}

bool DecodePicture(FileSystem& files, const PictureSource& source, RunSink& sink) {
  if (source.orientation == 1) return Decode(files, source, sink);
  OrientedSink turned(source.orientation, sink);
  return Decode(files, source, turned);
}

}  // namespace quellar
