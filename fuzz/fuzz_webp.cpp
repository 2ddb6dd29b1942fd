// A WebP picture from the picture folder: the check every run makes, then the
// full decode and the Wallpaper1.bmp it is written into. Whatever the check
// accepts must convert, short of memory: only the check runs before the
// picture is chosen.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <new>
#include <vector>

#include "ComposedSave.h"
#include "FuzzCheck.h"
#include "FuzzFileSystem.h"
#include "PictureBound.h"
#include "ScreenSaves.h"
#include "core/Exception.h"
#include "picture/Bitmap.h"
#include "picture/BitmapFile.h"
#include "picture/PictureLoader.h"
#include "picture/WebpDecoder.h"

namespace {

const char* const kPicture = "C:\\Pictures\\Picture.webp";
const char* const kWallpaper = "C:\\Pictures\\Wallpaper1.bmp";
const char* const kTemporary = "C:\\Pictures\\Wallpaper1.bmp.tmp";

// One Begin with the checked size in 24 bits, then every row once, top first.
class OrderCheck : public quellar::RowSink {
 public:
  OrderCheck(int width, int height) : width(width), height(height) {}

  bool Begin(int newWidth, int newHeight, int bits, const std::vector<quellar::PaletteEntry>& palette) override {
    FUZZ_CHECK(!begun && newWidth == width && newHeight == height && bits == 24 && palette.empty());
    begun = true;
    return true;
  }
  bool Row(int y, const uint8_t* pixels) override {
    FUZZ_CHECK(begun && y == nextRow && y < height);
    ++nextRow;
    volatile uint8_t last = pixels[static_cast<size_t>(width) * 3 - 1];  // the whole row must be readable
    (void)last;
    return true;
  }
  void CheckComplete() const { FUZZ_CHECK(begun && nextRow == height); }

 private:
  int width, height;
  bool begun = false;
  int nextRow = 0;
};

}  // namespace

// The first byte is the desktop's grey under transparent pixels; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FuzzFileSystem files;
  files.AddFile(kPicture, std::vector<uint8_t>(data + 1, data + size));
  quellar::PictureSource source;
  source.path = kPicture;
  source.format = quellar::PictureFormat::Webp;
  source.background = data[0] * 0x010101u;
  if (BeyondDecodeBound(files, source)) return 0;

  // A new choice's run reads the header only and leaves the rest to the
  // conversion: whatever that refuses must leave no file behind. Its file
  // stands for the full conversion of the checked picture below: the same source.
  bool converted = false;
  try {
    quellar::TBitmap header;
    quellar::CheckPicture(files, source, quellar::Turn::Upright, header, quellar::Check::BeforeConversion);
    if (static_cast<uint64_t>(header.Width()) * static_cast<uint64_t>(header.Height()) <= kMaxDecodedPixels) {
      quellar::SaveBitmapFile(files, kWallpaper, header);
      converted = true;
    }
  } catch (const quellar::Exception&) {
    FUZZ_CHECK(!files.Exists(kWallpaper) && !files.Exists(kTemporary));
  } catch (const std::bad_alloc&) {
    FUZZ_CHECK(!files.Exists(kWallpaper) && !files.Exists(kTemporary));
  }

  quellar::TBitmap bitmap;
  try {
    quellar::CheckPicture(files, source, quellar::Turn::Upright, bitmap);
  } catch (const quellar::Exception&) {
    return 0;
  }
  FUZZ_CHECK(bitmap.Width() > 0 && bitmap.Height() > 0);
  if (static_cast<uint64_t>(bitmap.Width()) * static_cast<uint64_t>(bitmap.Height()) > kMaxDecodedPixels) return 0;

  try {
    OrderCheck order(bitmap.Width(), bitmap.Height());
    FUZZ_CHECK(quellar::DecodeWebp(files, kPicture, source.background, order));
    order.CheckComplete();
    if (!converted) quellar::SaveBitmapFile(files, kWallpaper, bitmap);
  } catch (const std::bad_alloc&) {
    return 0;
  } catch (const quellar::Exception& error) {
    if (error.Message() == quellar::EOutOfMemory().Message()) return 0;
    std::fprintf(stderr, "accepted by the check, refused after it: %s\n", error.what());
    FUZZ_CHECK(false);
  }
  FUZZ_CHECK(!files.Exists(kTemporary));
  const std::vector<uint8_t>* saved = files.Bytes(kWallpaper);
  FUZZ_CHECK(saved != nullptr);
  const uint64_t stride = (static_cast<uint64_t>(bitmap.Width()) * 3 + 3) / 4 * 4;
  FUZZ_CHECK(saved->size() == 54 + stride * bitmap.Height());
  CheckComposedSave(files, kWallpaper, bitmap, data[0] & 1);
  CheckFilledAndSpannedSaves(files, kWallpaper, bitmap);
  FUZZ_CHECK(!files.Exists(kTemporary));
  return 0;
}
