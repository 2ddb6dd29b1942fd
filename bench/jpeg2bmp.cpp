// Converts a JPEG picture to a Windows bitmap file the way Quellar makes
// "Wallpaper1.bmp": jpeg2bmp IN OUT
#include <cstdio>

#include "PosixFiles.h"
#include "core/Exception.h"
#include "wallpaper/Bitmap.h"
#include "wallpaper/BitmapFile.h"
#include "wallpaper/JpegLoader.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: jpeg2bmp IN OUT\n");
    return 2;
  }
  quellar::PosixFiles files;
  quellar::TBitmap bitmap;
  try {
    quellar::LoadJpeg(files, argv[1], bitmap, false);
    quellar::SaveBitmapFile(files, argv[2], bitmap);
  } catch (const quellar::Exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
