// An APP1 segment's payload from a JPEG picture: the Exif orientation reader.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "picture/ExifOrientation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int orientation = quellar::ExifOrientation(data, size);
  FUZZ_CHECK(orientation >= 1 && orientation <= 8);
  // Only an Exif block can turn the picture.
  FUZZ_CHECK(orientation == 1 || quellar::IsExifBlock(data, size));
  return 0;
}
