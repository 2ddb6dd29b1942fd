/*
 * Sends a picture file to its format's decoder, first to check it, then to convert it.
 * CheckPicture settles the orientation and shown size and hands the source to the bitmap.
 * Full-size conversion decodes straight into the sink, or through an OrientedSink when the picture
 * is turned; conversion for the screen decodes through a ThreadedSink into a ComposedSink. A false
 * from a sink or decoder travels back up to the caller.
 */
#include "picture/PictureLoader.h"

#include <optional>

#include "picture/Bitmap.h"
#include "picture/ComposedSink.h"
#include "picture/JpegLoader.h"
#include "picture/OrientedSink.h"
#include "picture/PngDecoder.h"
#include "picture/SystemDecoder.h"
#include "picture/ThreadedSink.h"
#include "picture/WebpDecoder.h"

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
    case PictureFormat::System:
      // Opening the frame reads its headers; the pixels are decoded only by the conversion.
      return CheckSystemPicture(*source.systemDecoders, source.path, source.formatName);
    case PictureFormat::Jpeg:
      break;
  }
  JpegCheck jpeg;
  // Whole sets both flags, BeforeConversion only `converted`, ShownAsItIs only `whole`.
  jpeg.whole = check != Check::BeforeConversion;
  jpeg.converted = check != Check::ShownAsItIs;
  jpeg.paletteDisplay = source.paletteDisplay;
  return CheckJpeg(files, source.path, jpeg);
}

}  // namespace

// Only the JPEG decoder receives `jpegEighths`, so it must stay 8 for other formats where a sink
// is told the scale, as in ComposeBeside.
bool DecodeStored(FileSystem& files, const PictureSource& source, RowSink& sink, int jpegEighths) {
  switch (source.format) {
    case PictureFormat::Png:
      return DecodePng(files, source.path, source.background, sink);
    case PictureFormat::Webp:
      return DecodeWebp(files, source.path, source.background, sink);
    case PictureFormat::System:
      return DecodeSystemPicture(*source.systemDecoders, source.path, source.formatName, source.background, sink);
    case PictureFormat::Jpeg:
      break;
  }
  return DecodeJpeg(files, source.path, source.paletteDisplay, sink, jpegEighths);
}

bool DecodeBeside(FileSystem& files, const PictureSource& source, RowSink& sink, int jpegEighths) {
  ThreadedSink beside(sink);
  const bool whole = DecodeStored(files, source, beside, jpegEighths);
  // Finish stands first so that it runs even when decoding stopped early; with `whole` in front,
  // && would skip it.
  return beside.Finish() && whole;
}

bool ComposeBeside(FileSystem& files, const PictureSource& source, int width, int height, ScreenSize screen,
                   const ComposeGeometry& geometry, RowSink& sink, int jpegEighths) {
  // Made after the last row, the rows are written on a thread of their own
  // while the next is composed; made as they come, on the resampling thread.
  std::optional<ThreadedSink> writing;
  if (!RowsStayRows(source.orientation)) writing.emplace(sink);
  // Dividing by 8.0 keeps the fraction: 4 eighths give 0.5, where integer division would give 0.
  ComposedSink composed(width, height, source.orientation, jpegEighths / 8.0, screen, geometry,
                        writing ? static_cast<RowSink&>(*writing) : sink);
  // The order matters: `composed` finishes only after the decoder's rows are in, and `writing`
  // only after `composed` has handed on its own. A false step skips the rest.
  return DecodeBeside(files, source, composed, jpegEighths) && composed.Finish() && (!writing || writing->Finish());
}

void CheckPicture(FileSystem& files, PictureSource source, Turn turn, TBitmap& bitmap, Check check) {
  const PictureInfo info = CheckFile(files, source, check);
  // Overwrites whatever orientation the caller set; with AsStored the 1 also keeps later decoding
  // from turning the picture.
  source.orientation = turn == Turn::Upright ? info.orientation : 1;
  const bool sideways = SwapsSides(source.orientation);
  // A stored 4000 x 3000 picture with orientation 6 gets the size 3000 x 4000.
  bitmap.SetSize(sideways ? info.height : info.width, sideways ? info.width : info.height);
  bitmap.SetSource(std::move(source));
}

void CheckBeforeFullSizeConversion(FileSystem& files, const PictureSource& source) {
  if (source.format == PictureFormat::Png) CheckPngRows(files, source.path);
}

bool DecodePicture(FileSystem& files, const PictureSource& source, RunSink& sink) {
  if (source.orientation == 1) return DecodeStored(files, source, sink);
  OrientedSink turned(source.orientation, sink);
  return DecodeStored(files, source, turned);
}

bool ComposePicture(FileSystem& files, const PictureSource& source, int width, int height, ScreenSize screen,
                    RowSink& sink, int jpegEighths) {
  // The palette form would only lose colours the resampling makes anyway.
  PictureSource decoded = source;
  // Only the copy changes; the caller's source keeps its palette setting.
  decoded.paletteDisplay = false;
  return ComposeBeside(files, decoded, width, height, screen, ComposeFor(width, height, screen), sink, jpegEighths);
}

}  // namespace quellar
