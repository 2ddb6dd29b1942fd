#pragma once
#include <vector>

#include "picture/PictureSource.h"
#include "picture/RowSink.h"
#include "platform/Screen.h"

namespace quellar {

class FileSystem;

// One monitor's picture: shown `width` x `height` at full size.
struct MonitorPicture {
  Monitor monitor;
  PictureSource source;
  int width = 0;
  int height = 0;
};

// Writes the picture of the box of all the monitors (see BoundingBox), its
// first pixel the box's top-left corner: each monitor's rectangle holds its
// picture made for it (see MakeScreenPicture), and what no monitor shows is
// black. `sink` takes 24 bits, rows in any order. Returns false when the sink
// stopped it. Raises as the pictures' decoders do.
bool MakeSpanPicture(FileSystem& files, const std::vector<MonitorPicture>& pictures, RunSink& sink);

}  // namespace quellar
