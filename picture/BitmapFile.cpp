#include "picture/BitmapFile.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Exception.h"
#include "picture/Bitmap.h"
#include "picture/PictureLoader.h"
#include "platform/FileSystem.h"

namespace quellar {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kCoreHeaderSize = 12;
constexpr size_t kPaletteEntries = 256;
constexpr size_t kMaxInfoHeaderSize = 1024;
constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionRle8 = 1;
constexpr uint32_t kCompressionRle4 = 2;
constexpr uint32_t kCompressionBitfields = 3;
constexpr uint32_t kCompressionAlphaBitfields = 6;

uint32_t Get16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t Get32(const uint8_t* p) { return Get16(p) | (Get16(p + 2) << 16); }

void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

void ReadExactly(InputFile& file, uint8_t* buffer, size_t size) {
  if (file.Read(buffer, size) != size) throw EReadError();
}

// The pixel formats a screen draws. The old core header knows only 1, 4, 8 and
// 24 bits; run-length rows always start at the bottom. JPEG and PNG data inside
// a bitmap (compression 4 and 5) are for printers and leave the desktop blank.
bool IsKnownFormat(uint32_t bits, uint64_t compression, bool coreHeader, bool topDown) {
  if (coreHeader) return bits == 1 || bits == 4 || bits == 8 || bits == 24;
  switch (compression) {
    case kCompressionNone:
      return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case kCompressionRle8:
      return bits == 8 && !topDown;
    case kCompressionRle4:
      return bits == 4 && !topDown;
    case kCompressionBitfields:
    case kCompressionAlphaBitfields:
      return bits == 16 || bits == 32;
    default:
      return false;
  }
}

}  // namespace

void LoadBitmapSize(FileSystem& files, const std::string& path, TBitmap& bitmap) {
  std::unique_ptr<InputFile> file = files.OpenRead(path);
  if (!file) throw EFOpenError(path);
  const uint64_t fileSize = file->Size();
  if (fileSize == 0) {
    bitmap.SetSize(0, 0);
    return;
  }
  uint8_t header[kFileHeaderSize + kInfoHeaderSize] = {};
  ReadExactly(*file, header, kFileHeaderSize);
  if (header[0] != 'B' || header[1] != 'M') throw EInvalidGraphic();
  const uint32_t pixelOffset = Get32(header + 10);
  uint8_t* info = header + kFileHeaderSize;
  ReadExactly(*file, info, 4);
  const uint32_t infoSize = Get32(info);

  uint64_t width, height, bits, compression = kCompressionNone, imageSize = 0;
  bool topDown = false;
  if (infoSize == kCoreHeaderSize) {
    ReadExactly(*file, info + 4, kCoreHeaderSize - 4);
    width = Get16(info + 4);
    height = Get16(info + 6);
    bits = Get16(info + 10);
  } else if (infoSize >= kInfoHeaderSize && infoSize <= kMaxInfoHeaderSize) {
    ReadExactly(*file, info + 4, kInfoHeaderSize - 4);
    const int32_t signedWidth = static_cast<int32_t>(Get32(info + 4));
    const int32_t signedHeight = static_cast<int32_t>(Get32(info + 8));  // negative: rows top first
    if (signedWidth < 0 || signedHeight == INT32_MIN) throw EInvalidGraphic();
    width = static_cast<uint64_t>(signedWidth);
    topDown = signedHeight < 0;
    height = static_cast<uint64_t>(topDown ? -static_cast<int64_t>(signedHeight) : signedHeight);
    bits = Get16(info + 14);
    compression = Get32(info + 16);
    imageSize = Get32(info + 20);
  } else {
    throw EInvalidGraphic();
  }
  if (!IsKnownFormat(static_cast<uint32_t>(bits), compression, infoSize == kCoreHeaderSize, topDown)) {
    throw EInvalidGraphic();
  }
  // Uncompressed rows have a known size; compressed ones must declare theirs.
  const bool plainRows = compression == kCompressionNone || compression == kCompressionBitfields ||
                         compression == kCompressionAlphaBitfields;
  if (!plainRows && imageSize == 0) throw EInvalidGraphic();
  const uint64_t rowBytes = (width * bits + 31) / 32 * 4;
  const uint64_t pixelBytes = plainRows ? rowBytes * height : imageSize;
  if (fileSize < kFileHeaderSize + infoSize || fileSize < static_cast<uint64_t>(pixelOffset) + pixelBytes) {
    throw EReadError();
  }
  bitmap.SetSize(static_cast<int>(width), static_cast<int>(height));
}

namespace {

uint64_t PixelOffset(int bitsPerPixel) {
  return kFileHeaderSize + kInfoHeaderSize + (bitsPerPixel == 8 ? 4 * kPaletteEntries : 0);
}

}  // namespace

// The file's sizes are 32-bit fields; a larger picture cannot be stored.
bool FitsBitmapFile(uint64_t width, uint64_t height, int bitsPerPixel) {
  if (width > UINT32_MAX) return false;
  const uint64_t stride = (width * static_cast<uint64_t>(bitsPerPixel) / 8 + 3) & ~uint64_t{3};
  return stride == 0 || height <= (UINT32_MAX - PixelOffset(bitsPerPixel)) / stride;
}

namespace {

// Rows written at once: few writes for a screen, little memory for a wide picture.
constexpr size_t kBandBytes = 128 * 1024;

// Writes decoded pixels straight to their places in a bitmap file: the file keeps
// the bottom row first, so the picture never has to be held whole.
class BitmapFileWriter : public RunSink {
 public:
  explicit BitmapFileWriter(OutputFile& file) : file(file) {}

  bool Begin(int newWidth, int newHeight, int bitsPerPixel, const std::vector<PaletteEntry>& palette) override {
    width = newWidth;
    height = newHeight;
    pixelBytes = static_cast<size_t>(bitsPerPixel) / 8;
    stride = (static_cast<size_t>(width) * pixelBytes + 3) & ~size_t{3};
    const bool paletted = bitsPerPixel == 8;
    pixelOffset = PixelOffset(bitsPerPixel);
    if (!FitsBitmapFile(static_cast<uint64_t>(width), static_cast<uint64_t>(height), bitsPerPixel)) throw EOutOfMemory();
    const uint32_t imageSize = static_cast<uint32_t>(stride * height);

    std::vector<uint8_t> header;
    header.push_back('B');
    header.push_back('M');
    Put32(header, static_cast<uint32_t>(pixelOffset) + imageSize);
    Put32(header, 0);  // two reserved words
    Put32(header, static_cast<uint32_t>(pixelOffset));
    Put32(header, kInfoHeaderSize);
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));  // positive: bottom row first
    Put16(header, 1);
    Put16(header, static_cast<uint32_t>(bitsPerPixel));
    Put32(header, kCompressionNone);
    Put32(header, imageSize);
    Put32(header, 0);
    Put32(header, 0);
    Put32(header, paletted ? kPaletteEntries : 0);
    Put32(header, 0);
    if (paletted) {
      for (size_t i = 0; i < kPaletteEntries; ++i) {
        const PaletteEntry entry = i < palette.size() ? palette[i] : PaletteEntry{0, 0, 0};
        header.insert(header.end(), {entry.blue, entry.green, entry.red, 0});
      }
    }
    return file.WriteAt(0, header.data(), header.size());
  }

  bool Row(int y, const uint8_t* pixels) override { return Run(y, 0, pixels, width); }

  // A run that ends the row takes the row's zero padding with it.
  bool Run(int y, int x, const uint8_t* pixels, int count) override {
    const bool wholeRow = x == 0 && count == width;
    // Anything but the band's next row lands after what was gathered, as it was called.
    if (!(wholeRow && bandRows > 0 && y == bandTop + static_cast<int>(bandRows)) && !WriteBand()) return false;
    if (wholeRow) {
      if (bandRows == 0) StartBand(y);
      std::copy_n(pixels, static_cast<size_t>(width) * pixelBytes, &band[BandSlot(bandRows++) * stride]);
      return bandRows < rowsPerBand || WriteBand();
    }
    const size_t bytes = static_cast<size_t>(count) * pixelBytes;
    const size_t padding = x + count == width ? stride - static_cast<size_t>(width) * pixelBytes : 0;
    const uint64_t at = pixelOffset + static_cast<uint64_t>(height - 1 - y) * stride + static_cast<uint64_t>(x) * pixelBytes;
    if (padding == 0) return file.WriteAt(at, pixels, bytes);
    buffer.resize(bytes + padding);
    std::copy_n(pixels, bytes, buffer.begin());
    std::fill_n(buffer.begin() + static_cast<std::ptrdiff_t>(bytes), padding, uint8_t{0});
    return file.WriteAt(at, buffer.data(), buffer.size());
  }

  // Writes the rows still gathered; false when the file took fewer bytes.
  bool Complete() { return WriteBand(); }

 private:
  // Whole rows that follow each other top first are gathered into a band and
  // written at once: one write for many rows, not one each.
  void StartBand(int y) {
    if (band.empty()) {
      rowsPerBand = std::clamp<size_t>(kBandBytes / std::max<size_t>(stride, 1), 1, static_cast<size_t>(std::max(height, 1)));
      band.assign(rowsPerBand * stride, 0);  // the rows' zero padding stays
    }
    bandTop = y;
  }
  // The file keeps the bottom row first: the band is filled from its end.
  size_t BandSlot(size_t row) const { return rowsPerBand - 1 - row; }
  bool WriteBand() {
    if (bandRows == 0) return true;
    const size_t rows = bandRows;
    bandRows = 0;
    const int bottom = bandTop + static_cast<int>(rows) - 1;
    const uint64_t at = pixelOffset + static_cast<uint64_t>(height - 1 - bottom) * stride;
    return file.WriteAt(at, &band[BandSlot(rows - 1) * stride], rows * stride);
  }

  OutputFile& file;
  int width = 0;
  int height = 0;
  size_t pixelBytes = 0;
  size_t stride = 0;
  uint64_t pixelOffset = 0;
  std::vector<uint8_t> buffer;
  std::vector<uint8_t> band;
  size_t rowsPerBand = 1;
  size_t bandRows = 0;
  int bandTop = 0;
};

}  // namespace

void SaveBitmapFile(FileSystem& files, const std::string& path, const TBitmap& bitmap) {
  CheckBeforeFullSizeConversion(files, *bitmap.Source());
  SaveBitmapFile(files, path, [&](RunSink& writer) { return DecodePicture(files, *bitmap.Source(), writer); });
}

void SaveBitmapFile(FileSystem& files, const std::string& path, const std::function<bool(RunSink&)>& write) {
  // A cut-off picture would otherwise be handed to the desktop on every run of
  // the day, since only a new choice rewrites it.
  ReplaceFile(files, path, [&](OutputFile& file) {
    BitmapFileWriter writer(file);
    return write(writer) && writer.Complete();
  });
}

}  // namespace quellar
