#pragma once
#include <cstdint>
#include <string>

namespace quellar {

class SystemDecoders;

// System: a format that the system's own decoders open.
enum class PictureFormat { Jpeg, Png, Webp, System };

// A 0x00RRGGBB colour.
using Rgb24 = uint32_t;

// What the check of a picture file finds: its size as stored, and the turn
// that shows it upright.
struct PictureInfo {
  int width = 0;
  int height = 0;
  int orientation = 1;
};

// A picture file that Wallpaper1.bmp is converted from, and how.
struct PictureSource {
  std::string path;
  PictureFormat format = PictureFormat::Jpeg;
  // JPEG: 8 bits a pixel with a palette, for a screen of 256 colours or fewer.
  bool paletteDisplay = false;
  // The Exif orientation (1 to 8) the picture is turned by; 1 leaves it as stored.
  int orientation = 1;
  // What transparent pixels lie over: the desktop's own colour.
  Rgb24 background = 0;
  // System pictures: the decoders, and the picture's extension in capitals
  // without its dot, which names the format in errors ("HEIC").
  SystemDecoders* systemDecoders = nullptr;
  std::string formatName;
};

}  // namespace quellar
