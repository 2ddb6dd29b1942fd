/*
 * Finds a picture's orientation by walking the TIFF structure behind the six-byte Exif header:
 * byte order, magic number, offset of the first directory, then its entries in turn. Tiff hides
 * the byte order and answers whether a range lies inside the block. Its getters test nothing
 * themselves, so a range must be known to fit before it is read.
 */
#include "picture/ExifOrientation.h"

#include <cstring>

namespace quellar {

namespace {

constexpr uint8_t kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
constexpr size_t kTiffHeaderSize = 8;
constexpr size_t kEntrySize = 12;
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kTypeShort = 3;
constexpr int kAsStored = 1;

// The TIFF structure inside the block, in its own byte order.
class Tiff {
 public:
  Tiff(const uint8_t* data, size_t size, bool bigEndian) : data(data), size(size), bigEndian(bigEndian) {}

  // Subtracting after `at <= size` holds can't wrap, whereas `at + bytes` could for a huge offset
  // taken from the file.
  bool Has(size_t at, size_t bytes) const { return at <= size && bytes <= size - at; }
  uint16_t Get16(size_t at) const {
    return bigEndian ? static_cast<uint16_t>(data[at] << 8 | data[at + 1])
                     : static_cast<uint16_t>(data[at + 1] << 8 | data[at]);
  }
  uint32_t Get32(size_t at) const {
    const uint32_t first = Get16(at), second = Get16(at + 2);
    return bigEndian ? first << 16 | second : second << 16 | first;
  }

 private:
  const uint8_t* data;
  size_t size;
  bool bigEndian;
};

}  // namespace

bool IsExifBlock(const uint8_t* payload, size_t size) {
  return size >= sizeof kExifHeader && std::memcmp(payload, kExifHeader, sizeof kExifHeader) == 0;
}

int ExifOrientation(const uint8_t* payload, size_t size) {
  if (!IsExifBlock(payload, size)) return kAsStored;
  const uint8_t* data = payload + sizeof kExifHeader;
  size -= sizeof kExifHeader;
  if (size < kTiffHeaderSize) return kAsStored;
  bool bigEndian;
  if (data[0] == 'I' && data[1] == 'I') {
    bigEndian = false;
  } else if (data[0] == 'M' && data[1] == 'M') {
    bigEndian = true;
  } else {
    return kAsStored;
  }
  const Tiff tiff(data, size, bigEndian);
  if (tiff.Get16(2) != 42) return kAsStored;
  // Only the first IFD is read, so a chain of IFDs that loops is never followed.
  const size_t directory = tiff.Get32(4);
  if (!tiff.Has(directory, 2)) return kAsStored;
  const size_t entries = tiff.Get16(directory);
  // One test covers the whole table, so the loop reads its entries without further ones.
  if (!tiff.Has(directory + 2, entries * kEntrySize)) return kAsStored;
  for (size_t i = 0; i < entries; ++i) {
    const size_t entry = directory + 2 + i * kEntrySize;
    if (tiff.Get16(entry) != kOrientationTag) continue;
    // The first entry with the tag decides: if its type or count is wrong, later entries aren't
    // tried.
    if (tiff.Get16(entry + 2) != kTypeShort || tiff.Get32(entry + 4) != 1) return kAsStored;
    // A single SHORT fills the first two bytes of the four-byte value field in either byte order,
    // so 16 bits are read.
    const int value = tiff.Get16(entry + 8);
    return value >= 1 && value <= 8 ? value : kAsStored;
  }
  return kAsStored;
}

}  // namespace quellar
