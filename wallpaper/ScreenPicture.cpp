#include "wallpaper/ScreenPicture.h"

#include "picture/Bitmap.h"
#include "picture/BitmapFile.h"
#include "picture/ComposedSink.h"
#include "picture/FilledSink.h"
#include "picture/OrientedSink.h"
#include "picture/PictureLoader.h"
#include "wallpaper/StyleRule.h"

namespace quellar {

bool MakeScreenPicture(FileSystem& files, const PictureSource& source, int width, int height, ScreenSize screen,
                       RowSink& sink) {
  const Layout layout = ScreenPictureLayout(width, height, screen);
  if (layout == Layout::Compose) return ComposePicture(files, source, width, height, screen, sink);
  // The palette form would only lose colours: the file is true colour on every screen.
  PictureSource decoded = source;
  decoded.paletteDisplay = false;
  if (layout == Layout::Whole) {
    ComposedSink whole(width, height, source.orientation, 1.0, screen, WholeFor(width, height, screen));
    return ComposeBeside(files, decoded, whole, sink);
  }
  // The decoder's own shrink does the largest part of a big one, as long as
  // the picture it gives is still at least the scaled size.
  const FillGeometry fill = FillFor(width, height, screen);
  const bool sideways = SwapsSides(source.orientation);
  const int eighths = source.format == PictureFormat::Jpeg
                          ? DecodeEighths(sideways ? height : width, sideways ? width : height,
                                          static_cast<int>(sideways ? fill.scaledHeight : fill.scaledWidth),
                                          static_cast<int>(sideways ? fill.scaledWidth : fill.scaledHeight))
                          : 8;
  FilledSink filled(width, height, source.orientation, eighths / 8.0, screen, sink);
  return DecodeBeside(files, decoded, filled, eighths) && filled.Finish();
}

void SaveScreenPicture(FileSystem& files, const std::string& path, const TBitmap& bitmap, ScreenSize screen) {
  SaveBitmapFile(files, path, [&](RunSink& writer) {
    return MakeScreenPicture(files, *bitmap.Source(), bitmap.Width(), bitmap.Height(), screen, writer);
  });
}

}  // namespace quellar
