#include "wallpaper/MonitorShape.h"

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
  for (int drawn = 1; suits && drawn < kMaxShapeDraws && !suits(name); ++drawn) name = draw();
  return name;
}

}  // namespace quellar
