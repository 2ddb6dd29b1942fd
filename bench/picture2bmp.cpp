// Converts a picture to a Windows bitmap file the way Quellar makes
// "Wallpaper1.bmp": picture2bmp [--screen WxH] IN OUT
// With a screen, as on Windows 10 with a screen of that size: the picture made
// for the screen, exactly its size.
#include <cstdio>
#include <cstring>
#include <optional>

#include "BenchPicture.h"
#include "PosixFiles.h"
#include "wallpaper/Bitmap.h"
#include "wallpaper/BitmapFile.h"
#include "wallpaper/PictureLoader.h"

int main(int argc, char** argv) {
  std::optional<quellar::ScreenSize> screen;
  if (argc == 5 && std::strcmp(argv[1], "--screen") == 0) {
    quellar::ScreenSize size;
    if (std::sscanf(argv[2], "%dx%d", &size.width, &size.height) != 2 || size.width <= 0 || size.height <= 0) {
      std::fprintf(stderr, "picture2bmp: screen size WxH expected, not %s\n", argv[2]);
      return 2;
    }
    screen = size;
    argv += 2;
    argc -= 2;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: picture2bmp [--screen WxH] IN OUT\n");
    return 2;
  }
  const quellar::PictureSource source = quellar::BenchPicture(argv[1]);
  return quellar::ReportErrors([&] {
    quellar::PosixFiles files;
    quellar::TBitmap bitmap;
    quellar::CheckPicture(files, source, quellar::Turn::Upright, bitmap, quellar::Check::BeforeConversion);
    quellar::SaveBitmapFile(files, argv[2], bitmap, screen);
  });
}
