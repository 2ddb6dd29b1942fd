#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/PictureFolder.h"
#include "picture/PictureSource.h"
#include "wallpaper/MonitorShape.h"

namespace quellar {

// How a picture of the span is read: the span is one file, so every picture is
// converted, bitmaps too (by the system's decoder).
PictureSource SpanPictureSource(Platform& platform, const PictureFolder& folder, const std::string& path);

// Where the monitors Wallpaper1.bmp is made for are of both shapes, which
// pictures suit each: a picture's shape, as its orientation tag turns it, is
// read from its header when a draw first considers it.
class MonitorShapes {
 public:
  MonitorShapes(Platform& platform, const PictureFolder& folder, const std::vector<Monitor>& screens);

  // For monitor `index` (0: the primary); null where any picture suits it.
  SuitsMonitor For(size_t index);

 private:
  // Nullopt for a picture whose header cannot be read: it suits no monitor.
  std::optional<Shape> ShapeOfPicture(const std::string& name);

  Platform& platform;
  const PictureFolder& folder;
  std::vector<Shape> monitorShapes;  // empty where the monitors are all of one shape
  std::map<std::string, std::optional<Shape>> pictureShapes;
};

}  // namespace quellar
