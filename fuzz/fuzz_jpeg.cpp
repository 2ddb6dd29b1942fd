// A JPEG picture from the picture folder: the 1/8 check every run makes, then
// the full-size decode and the Wallpaper1.bmp it is written into.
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
#include "picture/JpegLoader.h"
#include "picture/OrientedSink.h"
#include "picture/PictureLoader.h"

namespace {

const char* const kPicture = "C:\\Pictures\\Picture.jpg";
const char* const kWallpaper = "C:\\Pictures\\Wallpaper1.bmp";
const char* const kTemporary = "C:\\Pictures\\Wallpaper1.bmp.tmp";

uint32_t Get32(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// The order Wallpaper1.bmp's writer relies on: one Begin with the size the check
// reported, then every row once, top first; checked on the rows' way to `next`.
class OrderCheck : public quellar::RowSink {
 public:
  OrderCheck(int width, int height, quellar::RowSink& next) : width(width), height(height), next(next) {}

  bool Begin(int newWidth, int newHeight, int bits, const std::vector<quellar::PaletteEntry>& newPalette) override {
    FUZZ_CHECK(!begun);
    begun = true;
    FUZZ_CHECK(newWidth == width && newHeight == height);
    FUZZ_CHECK(bits == 8 || bits == 24);
    FUZZ_CHECK(bits == 24 || (!newPalette.empty() && newPalette.size() <= 256));
    bitsPerPixel = bits;
    paletteSize = newPalette.size();
    return next.Begin(newWidth, newHeight, bits, newPalette);
  }

  bool Row(int y, const uint8_t* pixels) override {
    FUZZ_CHECK(begun && y == nextRow && y < height);
    ++nextRow;
    const size_t rowBytes = static_cast<size_t>(width) * bitsPerPixel / 8;
    if (bitsPerPixel == 8) {
      // An index past the palette would show as black in the saved file.
      for (size_t x = 0; x < rowBytes; ++x) FUZZ_CHECK(pixels[x] < paletteSize);
    } else if (rowBytes > 0) {
      volatile uint8_t last = pixels[rowBytes - 1];  // the whole row must be readable
      (void)last;
    }
    return next.Row(y, pixels);
  }

  void CheckComplete() const { FUZZ_CHECK(begun && nextRow == height); }

 private:
  int width, height;
  quellar::RowSink& next;
  int bitsPerPixel = 0;
  size_t paletteSize = 0;
  bool begun = false;
  int nextRow = 0;
};

}  // namespace

// The first byte picks a palette display (odd) or a true-colour one, and a
// portrait screen for the composed save (bit 1); the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool paletteDisplay = data[0] & 1;
  FuzzFileSystem files;
  files.AddFile(kPicture, std::vector<uint8_t>(data + 1, data + size));

  quellar::PictureSource source;
  source.path = kPicture;
  source.paletteDisplay = paletteDisplay;
  if (BeyondDecodeBound(files, source)) return 0;
  quellar::TBitmap bitmap;
  try {
    quellar::CheckPicture(files, source, quellar::Turn::Upright, bitmap);
  } catch (const quellar::Exception&) {
    // A new choice checks the header alone; its conversion must then refuse
    // the file itself, leaving nothing behind.
    try {
      quellar::TBitmap header;
      quellar::CheckPicture(files, source, quellar::Turn::Upright, header, quellar::Check::BeforeConversion);
      if (static_cast<uint64_t>(header.Width()) * static_cast<uint64_t>(header.Height()) > kMaxDecodedPixels) return 0;
      quellar::SaveBitmapFile(files, kWallpaper, header);
    } catch (const quellar::Exception&) {
    } catch (const std::bad_alloc&) {
    }
    FUZZ_CHECK(!files.Exists(kTemporary));
    return 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
  FUZZ_CHECK(bitmap.Width() > 0 && bitmap.Height() > 0);
  FUZZ_CHECK(bitmap.Source() && bitmap.Source()->path == kPicture && bitmap.Source()->paletteDisplay == paletteDisplay);
  if (static_cast<uint64_t>(bitmap.Width()) * static_cast<uint64_t>(bitmap.Height()) > kMaxDecodedPixels) return 0;

  try {
    // Wallpaper1.bmp as SaveBitmapFile makes it from the bitmap (a JPEG needs no
    // check before), its rows checked on their way from the decoder, which
    // gives the picture as stored, to the turning the bitmap has it shown by:
    // one decode for both.
    const int orientation = bitmap.Source()->orientation;
    const bool sideways = quellar::SwapsSides(orientation);
    quellar::SaveBitmapFile(files, kWallpaper, [&](quellar::RunSink& writer) {
      quellar::OrientedSink turned(orientation, writer);
      quellar::RowSink& shown = orientation == 1 ? static_cast<quellar::RowSink&>(writer) : turned;
      OrderCheck order(sideways ? bitmap.Height() : bitmap.Width(), sideways ? bitmap.Width() : bitmap.Height(), shown);
      FUZZ_CHECK(quellar::DecodeJpeg(files, kPicture, paletteDisplay, order));
      order.CheckComplete();
      return true;
    });
  } catch (const quellar::Exception&) {
    // A same-day run checks only: what the check accepts, the decode must too.
    FUZZ_CHECK(false);
  } catch (const std::bad_alloc&) {
    FUZZ_CHECK(!files.Exists(kWallpaper));  // nothing half-written left behind
    FUZZ_CHECK(!files.Exists(kTemporary));
    return 0;
  }
  FUZZ_CHECK(!files.Exists(kTemporary));
  const std::vector<uint8_t>* saved = files.Bytes(kWallpaper);
  FUZZ_CHECK(saved != nullptr);
  const std::vector<uint8_t>& bytes = *saved;
  FUZZ_CHECK(bytes.size() >= 54 && bytes[0] == 'B' && bytes[1] == 'M');
  FUZZ_CHECK(Get32(bytes, 2) == bytes.size());
  FUZZ_CHECK(static_cast<int32_t>(Get32(bytes, 18)) == bitmap.Width());
  FUZZ_CHECK(static_cast<int32_t>(Get32(bytes, 22)) == bitmap.Height());
  CheckComposedSave(files, kWallpaper, bitmap, data[0] & 2);
  CheckFilledAndSpannedSaves(files, kWallpaper, bitmap);
  FUZZ_CHECK(!files.Exists(kTemporary));
  return 0;
}
