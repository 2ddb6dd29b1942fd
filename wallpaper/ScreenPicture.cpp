#include "wallpaper/ScreenPicture.h"

#include "picture/Bitmap.h"
#include "picture/BitmapFile.h"
#include "picture/ComposedSink.h"
#include "picture/FilledSink.h"
#include "picture/OrientedSink.h"
#include "picture/PictureLoader.h"
#include "wallpaper/StyleRule.h"

namespace quellar {

int ScreenDecodeEighths(const PictureSource& source, int width, int height, ScreenSize screen) {
  const Layout layout = ScreenPictureLayout(width, height, screen);
  if (source.format != PictureFormat::Jpeg || layout == Layout::Whole) return 8;
  // libjpeg-turbo shrinks in its transform almost for free: the largest part of
  // a big shrink, as long as the picture it gives still has a pixel for each of
  // the fitted picture's (composed) or the scaled one's (filled).
  int needWidth, needHeight;
  if (layout == Layout::Compose) {
    const ComposeGeometry compose = ComposeFor(width, height, screen);
    needWidth = compose.fitWidth, needHeight = compose.fitHeight;
  } else {
    const FillGeometry fill = FillFor(width, height, screen);
    needWidth = static_cast<int>(fill.scaledWidth), needHeight = static_cast<int>(fill.scaledHeight);
  }
  const bool sideways = SwapsSides(source.orientation);
  return DecodeEighths(sideways ? height : width, sideways ? width : height, sideways ? needHeight : needWidth,
                       sideways ? needWidth : needHeight);
}

bool MakeScreenPicture(FileSystem& files, const PictureSource& source, int width, int height, ScreenSize screen,
                       RowSink& sink) {
  const Layout layout = ScreenPictureLayout(width, height, screen);
  const int eighths = ScreenDecodeEighths(source, width, height, screen);
  if (layout == Layout::Compose) return ComposePicture(files, source, width, height, screen, sink, eighths);
  // The palette form would only lose colours: the file is true colour on every screen.
  PictureSource decoded = source;
  decoded.paletteDisplay = false;
  if (layout == Layout::Whole) {
    return ComposeBeside(files, decoded, width, height, screen, WholeFor(width, height, screen), sink);
  }
  // The decoder's own shrink does the largest part of a big one.
  FilledSink filled(width, height, source.orientation, eighths / 8.0, screen, sink);
  return DecodeBeside(files, decoded, filled, eighths) && filled.Finish();
}

void SaveScreenPicture(FileSystem& files, const std::string& path, const TBitmap& bitmap, ScreenSize screen) {
  SaveBitmapFile(files, path, [&](RunSink& writer) {
    return MakeScreenPicture(files, *bitmap.Source(), bitmap.Width(), bitmap.Height(), screen, writer);
  });
}

}  // namespace quellar
