// Decodes a JPEG picture as a Quellar run does, and prints its size:
//   jpegdecode --check IN   the check every run with a JPEG picture makes
//   jpegdecode --full IN    the full-size decode, rows handed to no one
#include <cstdio>
#include <cstring>

#include "PosixFiles.h"
#include "core/Exception.h"
#include "wallpaper/JpegLoader.h"

namespace {

struct DiscardRows : quellar::RowSink {
  bool Begin(int w, int h, int, const std::vector<quellar::PaletteEntry>&) override {
    width = w, height = h;
    return true;
  }
  bool Row(int, const uint8_t*) override { return true; }
  int width = 0, height = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const bool full = argc == 3 && std::strcmp(argv[1], "--full") == 0;
  if (argc != 3 || (!full && std::strcmp(argv[1], "--check") != 0)) {
    std::fprintf(stderr, "usage: jpegdecode --check|--full IN\n");
    return 2;
  }
  quellar::PosixFiles files;
  try {
    if (full) {
      DiscardRows rows;
      quellar::DecodeJpeg(files, argv[2], false, rows);
      std::printf("%d x %d\n", rows.width, rows.height);
    } else {
      quellar::TBitmap bitmap;
      quellar::LoadJpeg(files, argv[2], bitmap, false);
      std::printf("%d x %d\n", bitmap.Width(), bitmap.Height());
    }
  } catch (const quellar::Exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
