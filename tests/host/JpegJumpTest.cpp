// libjpeg leaves a failing call by longjmp, which skips the destructors of every
// C++ object in the frames it jumps over. This test makes libjpeg fail the first
// allocation after the picture's rows begin and counts what stays allocated: an
// object left alive across that call shows up as a leak. It replaces malloc, so
// it is its own program and is not built under the sanitizers.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>

#include <jpeglib.h>
#include <jerror.h>

#include "ErrorOf.h"
#include "PictureFixtures.h"
#include "picture/JpegLoader.h"
#include "platform/memory/MemoryFileSystem.h"

extern "C" void* __libc_malloc(size_t size);
extern "C" void __libc_free(void* pointer);

namespace {

bool failNextAllocation = false;
bool counting = false;
long liveAllocations = 0;

}  // namespace

extern "C" void* malloc(size_t size) {
  if (failNextAllocation) {
    failNextAllocation = false;
    return nullptr;
  }
  void* pointer = __libc_malloc(size);
  if (pointer && counting) ++liveAllocations;
  return pointer;
}

extern "C" void free(void* pointer) {
  if (pointer && counting) --liveAllocations;
  __libc_free(pointer);
}

namespace quellar {
namespace {

class FailingAfterBegin : public RowSink {
 public:
  bool Begin(int, int, int, const std::vector<PaletteEntry>&) override {
    failNextAllocation = true;
    return true;
  }
  bool Row(int, const uint8_t*) override { return true; }
};

TEST(JpegJump, AnErrorWhileRowsAreReadLeavesNothingAllocated) {
  MemoryFileSystem files;
  // Grey pictures come with a palette, the object most at risk.
  files.AddFile("C:\\g.jpg", EncodeJpeg({64, 64, JpegColour::Grey}));
  files.operations.reserve(8);  // the volume's own log stays put
  FailingAfterBegin sink;
  counting = true;
  const std::string error = testing::ErrorOf([&] { DecodeJpeg(files, "C:\\g.jpg", false, sink); });
  counting = false;
  EXPECT_EQ(error, "JPEG error #" + std::to_string(JERR_OUT_OF_MEMORY));
  EXPECT_EQ(liveAllocations, 0);
}

}  // namespace
}  // namespace quellar
