#pragma once
#include <optional>
#include <utility>

#include "picture/PictureSource.h"

namespace quellar {

// The run's picture: its size as shown, and for a converted picture the file
// whose pixels it holds. Those pixels are decoded only when the bitmap is saved,
// straight into the file, so a run that only needs the size never holds them.
class TBitmap {
 public:
  int Width() const { return width; }
  int Height() const { return height; }

  void SetSize(int newWidth, int newHeight) {
    width = newWidth;
    height = newHeight;
    source.reset();
  }
  // The pixels are those of a checked picture file.
  void SetSource(PictureSource newSource) { source = std::move(newSource); }
  // Null when the bitmap has no picture file behind it.
  const PictureSource* Source() const { return source ? &*source : nullptr; }

 private:
  int width = 0;
  int height = 0;
  std::optional<PictureSource> source;
};

}  // namespace quellar
