#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "picture/PictureSource.h"
#include "platform/Screen.h"

namespace quellar {

class FileSystem;

enum class Shape { Landscape, Portrait, Square };

Shape ShapeOf(int width, int height);

// A picture suits a monitor of its own shape; a square picture suits either,
// and a square monitor takes any picture.
bool Suits(Shape picture, Shape monitor);

// At least one of `monitors` is taller than wide and one wider than tall: only
// then does each draw from the pictures of its own shape.
bool OfBothShapes(const std::vector<Monitor>& monitors);

// Whether the picture of a listed name suits the monitor drawn for.
using SuitsMonitor = std::function<bool(const std::string& name)>;

// A monitor's picture is drawn at most this often before the last draw is
// taken: a folder with few pictures of its shape costs a few header reads, not
// all.
constexpr int kMaxShapeDraws = 16;

// The first of `draw`'s names that `suits` (without it, the first drawn), or
// the last of kMaxShapeDraws draws.
std::string DrawSuiting(const std::function<std::string()>& draw, const SuitsMonitor& suits);

// Where `monitors` are of both shapes, which pictures suit each: a picture's
// shape, as its orientation tag turns it, is read from its header (the file
// `sourceOf` gives for its listed name) when a draw first considers it, once.
class MonitorShapes {
 public:
  MonitorShapes(FileSystem& files, std::function<PictureSource(const std::string& name)> sourceOf,
                const std::vector<Monitor>& monitors);

  // For monitor `index` (0: the primary); null where any picture suits it.
  SuitsMonitor For(size_t index);

 private:
  // Nullopt for a picture whose header cannot be read: it suits no monitor.
  std::optional<Shape> ShapeOfPicture(const std::string& name);

  FileSystem& files;
  std::function<PictureSource(const std::string& name)> sourceOf;
  std::vector<Shape> monitorShapes;  // empty where the monitors are all of one shape
  std::map<std::string, std::optional<Shape>> pictureShapes;
};

}  // namespace quellar
