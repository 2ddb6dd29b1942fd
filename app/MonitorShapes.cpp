/*
 * Reads pictures' headers to tell which of them suit a monitor's shape. The constructor keeps
 * shapes only where the screens are of both; For then hands out a test that asks ShapeOfPicture,
 * which reads each name's header once and answers from its map afterwards.
 */
#include "app/MonitorShapes.h"

#include "core/Exception.h"
#include "picture/Bitmap.h"
#include "picture/PictureLoader.h"
#include "wallpaper/PictureChoice.h"

namespace quellar {

PictureSource SpanPictureSource(Platform& platform, const PictureFolder& folder, const std::string& path) {
  const std::string ext = folder.ExtensionOf(path);
  PictureSource source;
  source.path = path;
  source.background = platform.desktop.BackgroundColour();
  const std::optional<PictureFormat> format = ConvertedFormat(folder.KindOf(ext), MachineKind::N);
  source.format = format.value_or(PictureFormat::System);
  // Where no format of the program's own is named, the system's decoders read the file, told its
  // kind without the dot: ".BMP" gives "BMP".
  if (source.format == PictureFormat::System) {
    source.systemDecoders = &platform.decoders;
    source.formatName = ext.empty() ? "" : ext.substr(1);
  }
  return source;
}

MonitorShapes::MonitorShapes(Platform& platform, const PictureFolder& folder, const std::vector<Monitor>& screens)
    : platform(platform), folder(folder) {
  if (!OfBothShapes(screens)) return;
  for (const Monitor& m : screens) monitorShapes.push_back(ShapeOf(m.width, m.height));
}

SuitsMonitor MonitorShapes::For(size_t index) {
  if (index >= monitorShapes.size()) return {};
  const Shape monitor = monitorShapes[index];
  // The test holds this object by pointer, so it must not outlive it; the monitor's shape is
  // copied.
  return [this, monitor](const std::string& name) {
    const std::optional<Shape> picture = ShapeOfPicture(name);
    return picture && Suits(*picture, monitor);
  };
}

std::optional<Shape> MonitorShapes::ShapeOfPicture(const std::string& name) {
  const auto known = pictureShapes.find(name);
  if (known != pictureShapes.end()) return known->second;
  std::optional<Shape> shape;
  try {
    TBitmap picture;
    CheckPicture(platform.files, SpanPictureSource(platform, folder, folder.ProgramFolder() + name), Turn::Upright,
                 picture, Check::BeforeConversion);
    shape = ShapeOf(picture.Width(), picture.Height());
  } catch (const Exception&) {
    // Only the picture taken in the end has its errors shown.
  }
  // A failed read is kept as well, so a broken picture is not opened again for each monitor or
  // draw.
  pictureShapes.emplace(name, shape);
  return shape;
}

}  // namespace quellar
