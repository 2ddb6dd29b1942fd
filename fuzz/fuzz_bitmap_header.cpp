// The size check of a bitmap file found in the picture folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzFileSystem.h"
#include "core/Exception.h"
#include "picture/Bitmap.h"
#include "picture/BitmapFile.h"

namespace {

uint32_t Get16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t Get32(const uint8_t* p) { return Get16(p) | (Get16(p + 2) << 16); }

// Recomputes, in 128 bits so nothing wraps, what an accepted file declares and
// checks that the file really holds it: a header that claims more than the file
// has must be refused, whatever its numbers multiply to.
void CheckAccepted(const uint8_t* data, size_t size, int width, int height) {
  FUZZ_CHECK(size >= 18);
  const uint32_t pixelOffset = Get32(data + 10);
  const uint32_t infoSize = Get32(data + 14);
  FUZZ_CHECK(size >= 14 + uint64_t{infoSize});
  unsigned __int128 declaredWidth, declaredHeight, bits, compression = 0, imageSize = 0;
  if (infoSize == 12) {
    declaredWidth = Get16(data + 18);
    declaredHeight = Get16(data + 20);
    bits = Get16(data + 24);
  } else {
    FUZZ_CHECK(infoSize >= 40);
    const int32_t signedWidth = static_cast<int32_t>(Get32(data + 18));
    const int32_t signedHeight = static_cast<int32_t>(Get32(data + 22));
    FUZZ_CHECK(signedWidth >= 0);
    declaredWidth = static_cast<uint32_t>(signedWidth);
    declaredHeight = static_cast<uint32_t>(std::llabs(signedHeight));
    bits = Get16(data + 28);
    compression = Get32(data + 30);
    imageSize = Get32(data + 34);
  }
  FUZZ_CHECK(static_cast<unsigned __int128>(width) == declaredWidth);
  FUZZ_CHECK(static_cast<unsigned __int128>(height) == declaredHeight);
  // Uncompressed and bit-field (3, and 6 with alpha) rows have a size of their own.
  const bool plainRows = compression == 0 || compression == 3 || compression == 6;
  const unsigned __int128 pixelBytes =
      plainRows ? (declaredWidth * bits + 31) / 32 * 4 * declaredHeight : imageSize;
  FUZZ_CHECK(pixelOffset + pixelBytes <= size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = "C:\\Pictures\\Picture.bmp";
  FuzzFileSystem files;
  files.AddFile(path, std::vector<uint8_t>(data, data + size));
  quellar::TBitmap bitmap;
  try {
    quellar::LoadBitmapSize(files, path, bitmap);
  } catch (const quellar::Exception&) {
    return 0;  // the error box the program shows for a bad file
  }
  FUZZ_CHECK(bitmap.Width() >= 0 && bitmap.Height() >= 0);
  if (size == 0) {
    FUZZ_CHECK(bitmap.Width() == 0 && bitmap.Height() == 0);
  } else {
    CheckAccepted(data, size, bitmap.Width(), bitmap.Height());
  }
  return 0;
}
