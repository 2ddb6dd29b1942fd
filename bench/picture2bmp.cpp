// Converts a picture to a Windows bitmap file the way Quellar makes
// "Wallpaper1.bmp": picture2bmp IN OUT
#include <cstdio>

#include "BenchPicture.h"
#include "PosixFiles.h"
#include "wallpaper/Bitmap.h"
#include "wallpaper/BitmapFile.h"
#include "wallpaper/PictureLoader.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: picture2bmp IN OUT\n");
    return 2;
  }
  const quellar::PictureSource source = quellar::BenchPicture(argv[1]);
  return quellar::ReportErrors([&] {
    quellar::PosixFiles files;
    quellar::TBitmap bitmap;
    quellar::CheckPicture(files, source, quellar::Turn::Upright, bitmap, quellar::Check::BeforeConversion);
    quellar::SaveBitmapFile(files, argv[2], bitmap);
  });
}
