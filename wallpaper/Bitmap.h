#pragma once
#include <cstdint>
#include <string>

namespace quellar {

struct PaletteEntry {
  uint8_t red, green, blue;
};

// The run's picture: its size, and for a JPEG picture the file whose pixels it
// holds. Those pixels are decoded only when the bitmap is saved, straight into
// the file, so a run that only needs the size never holds them.
class TBitmap {
 public:
  int Width() const { return width; }
  int Height() const { return height; }

  void SetSize(int newWidth, int newHeight) {
    width = newWidth;
    height = newHeight;
    jpegPath.clear();
  }
  // The pixels are those of a checked JPEG file, decoded for a palette display
  // (8 bits a pixel) when `paletteDisplay`.
  void SetJpegSource(std::string path, bool paletteDisplay) {
    jpegPath = std::move(path);
    forPaletteDisplay = paletteDisplay;
  }
  const std::string& JpegPath() const { return jpegPath; }
  bool PaletteDisplay() const { return forPaletteDisplay; }

 private:
  int width = 0;
  int height = 0;
  std::string jpegPath;
  bool forPaletteDisplay = false;
};

}  // namespace quellar
