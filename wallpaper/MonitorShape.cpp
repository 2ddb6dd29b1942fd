/*
 * Sorts pictures and monitors by shape and redraws names until one suits its monitor. When both
 * landscape and portrait monitors are present, For hands out a predicate for one of them,
 * DrawSuiting asks it about each drawn name, and the answer comes from a cache of picture shapes
 * shared by all the monitors.
 */
#include "wallpaper/MonitorShape.h"

#include <utility>

#include "core/Exception.h"
#include "picture/Bitmap.h"
#include "picture/PictureLoader.h"

namespace quellar {

Shape ShapeOf(int width, int height) {
  if (width > height) return Shape::Landscape;
  if (height > width) return Shape::Portrait;
  return Shape::Square;
}

bool Suits(Shape picture, Shape monitor) {
  return picture == Shape::Square || monitor == Shape::Square || picture == monitor;
}

bool OfBothShapes(const std::vector<Monitor>& monitors) {
  bool landscape = false, portrait = false;
  for (const Monitor& m : monitors) {
    landscape = landscape || ShapeOf(m.width, m.height) == Shape::Landscape;
    portrait = portrait || ShapeOf(m.width, m.height) == Shape::Portrait;
  }
  return landscape && portrait;
}

std::string DrawSuiting(const std::function<std::string()>& draw, const SuitsMonitor& suits) {
  std::string name = draw();
  // The draw above counts as the first, so with a limit of 16 at most 15 follow, and the sixteenth
  // is returned without asking whether it suits.
  for (int drawn = 1; suits && drawn < kMaxShapeDraws && !suits(name); ++drawn) name = draw();
  return name;
}

MonitorShapes::MonitorShapes(FileSystem& files, std::function<PictureSource(const std::string& name)> sourceOf,
                             const std::vector<Monitor>& monitors)
    : files(files), sourceOf(std::move(sourceOf)) {
  if (!OfBothShapes(monitors)) return;
  for (const Monitor& m : monitors) monitorShapes.push_back(ShapeOf(m.width, m.height));
}

SuitsMonitor MonitorShapes::For(size_t index) {
  // Also taken when the constructor left the list empty, so no picture header is read then.
  if (index >= monitorShapes.size()) return {};
  const Shape monitor = monitorShapes[index];
  // The predicate holds a pointer to this object and fills its cache, so it must not outlive it.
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
    CheckPicture(files, sourceOf(name), Turn::Upright, picture, Check::BeforeConversion);
    shape = ShapeOf(picture.Width(), picture.Height());
  } catch (const Exception&) {
    // Only the picture taken in the end has its errors shown.
  }
  // A failure is kept as nullopt, so a broken file drawn again is not opened again.
  pictureShapes.emplace(name, shape);
  return shape;
}

}  // namespace quellar
