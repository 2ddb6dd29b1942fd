// A PNG picture from the picture folder through both decoder entry points: the
// check every run makes, and the full decode behind Wallpaper1.bmp. The check
// runs before anything is written, so it must refuse exactly what the decode
// refuses.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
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
#include "picture/PngDecoder.h"

namespace {

const char* const kPicture = "C:\\Pictures\\Picture.png";
const char* const kWallpaper = "C:\\Pictures\\Wallpaper1.bmp";
const char* const kTemporary = "C:\\Pictures\\Wallpaper1.bmp.tmp";
const char* const kNothingRaised = "";

uint32_t BigEndian32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// The order Wallpaper1.bmp's writer relies on: one Begin of 24 bits, then every
// row once, top first, each readable to its end.
class OrderCheck : public quellar::RowSink {
 public:
  bool Begin(int newWidth, int newHeight, int bits, const std::vector<quellar::PaletteEntry>&) override {
    FUZZ_CHECK(!begun && bits == 24 && newWidth > 0 && newHeight > 0);
    begun = true;
    width = newWidth;
    height = newHeight;
    return true;
  }

  bool Row(int y, const uint8_t* pixels) override {
    FUZZ_CHECK(begun && y == nextRow && y < height);
    ++nextRow;
    volatile uint8_t last = pixels[static_cast<size_t>(width) * 3 - 1];
    (void)last;
    return true;
  }

  bool Complete() const { return begun && nextRow == height; }

 private:
  bool begun = false;
  int width = 0, height = 0, nextRow = 0;
};

template <typename Action>
std::string ErrorOf(Action action) {
  try {
    action();
  } catch (const quellar::Exception& error) {
    return error.Message();
  } catch (const std::bad_alloc&) {
    return "bad_alloc";
  }
  return kNothingRaised;
}

}  // namespace

// The first byte is the desktop colour's blue (the other channels fixed); the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 + 24) return 0;
  const quellar::Rgb24 background = 0x204000u | data[0];
  const std::vector<uint8_t> png(data + 1, data + size);
  if (uint64_t{BigEndian32(&png[16])} * BigEndian32(&png[20]) > kMaxDecodedPixels) return 0;
  FuzzFileSystem files;
  files.AddFile(kPicture, png);

  quellar::PictureInfo info;
  const std::string checkError = ErrorOf([&] { info = quellar::CheckPng(files, kPicture); });
  OrderCheck order;
  const std::string decodeError = ErrorOf([&] { FUZZ_CHECK(quellar::DecodePng(files, kPicture, background, order)); });
  // A new choice checks less before its conversion: never more than the whole
  // check refuses, and what it refuses the decode refuses too.
  const std::string headerError = ErrorOf([&] {
    quellar::CheckPngBeforeConversion(files, kPicture);
    quellar::CheckPngRows(files, kPicture);
  });
  if (checkError == "bad_alloc" || decodeError == "bad_alloc" || headerError == "bad_alloc") return 0;
  FUZZ_CHECK(checkError == decodeError);
  FUZZ_CHECK(headerError == kNothingRaised || headerError == checkError);
  if (checkError != kNothingRaised) return 0;
  FUZZ_CHECK(order.Complete());

  quellar::TBitmap bitmap;
  quellar::PictureSource source;
  source.path = kPicture;
  source.format = quellar::PictureFormat::Png;
  source.background = background;
  quellar::CheckPicture(files, source, quellar::Turn::Upright, bitmap);
  FUZZ_CHECK(bitmap.Width() == info.width && bitmap.Height() == info.height);
  const std::string saveError = ErrorOf([&] { quellar::SaveBitmapFile(files, kWallpaper, bitmap); });
  FUZZ_CHECK(!files.Exists(kTemporary));
  if (saveError == "bad_alloc") return 0;
  FUZZ_CHECK(saveError == kNothingRaised);
  const std::vector<uint8_t>* saved = files.Bytes(kWallpaper);
  FUZZ_CHECK(saved != nullptr);
  const uint64_t stride = (uint64_t{static_cast<uint32_t>(info.width)} * 3 + 3) & ~uint64_t{3};
  FUZZ_CHECK(saved->size() == 54 + stride * static_cast<uint32_t>(info.height));
  CheckComposedSave(files, kWallpaper, bitmap, data[0] & 1);
  CheckFilledAndSpannedSaves(files, kWallpaper, bitmap);
  FUZZ_CHECK(!files.Exists(kTemporary));
  return 0;
}
