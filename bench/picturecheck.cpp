// Checks a picture as every Quellar run that keeps it does, and prints the size
// it is shown at:
//   picturecheck IN          the same-day check
//   picturecheck --full IN   the full-size decode, rows handed to no one
#include <cstdio>
#include <cstring>

#include "BenchPicture.h"
#include "PosixFiles.h"
#include "picture/Bitmap.h"
#include "picture/PictureLoader.h"

namespace {

struct DiscardRows : quellar::RunSink {
  bool Begin(int w, int h, int, const std::vector<quellar::PaletteEntry>&) override {
    width = w, height = h;
    return true;
  }
  bool Row(int, const uint8_t*) override { return true; }
  bool Run(int, int, const uint8_t*, int) override { return true; }
  int width = 0, height = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const bool full = argc == 3 && std::strcmp(argv[1], "--full") == 0;
  if (argc != 2 && !full) {
    std::fprintf(stderr, "usage: picturecheck [--full] IN\n");
    return 2;
  }
  const quellar::PictureSource source = quellar::BenchPicture(argv[argc - 1]);
  return quellar::ReportErrors([&] {
    quellar::PosixFiles files;
    if (full) {
      DiscardRows rows;
      quellar::DecodePicture(files, source, rows);
      std::printf("%d x %d\n", rows.width, rows.height);
    } else {
      quellar::TBitmap bitmap;
      quellar::CheckPicture(files, source, quellar::Turn::Upright, bitmap);
      std::printf("%d x %d\n", bitmap.Width(), bitmap.Height());
    }
  });
}
