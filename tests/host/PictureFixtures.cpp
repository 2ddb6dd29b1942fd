/*
 * Builds picture files and Exif blocks in memory, with contents that a test can work out for
 * itself. Bitmap files are put together from a header, pixels and later changes, while JPEG files
 * go through the real library encoder. ExpectedColour supplies the encoder's pixels and gives
 * tests the same formula to compare with. The With functions take bytes by value and return the
 * changed copy, so one intact block can serve many damaged variants.
 */
#include "PictureFixtures.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace quellar {

Bytes BitmapHeader(int32_t width, int32_t height, uint16_t bits, uint32_t infoSize, uint32_t offset) {
  // The type, then zeros for the file size and the reserved fields; the pixel offset follows at
  // byte 10.
  Bytes b = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0};
  auto put32 = [&](uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}); };
  auto put16 = [&](uint16_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); };
  put32(offset);
  put32(infoSize);
  // The core header has 16-bit sides and nothing after the bit count, so the result is 26 bytes
  // long. Otherwise six zero fields complete a 40-byte info header, 54 bytes in all.
  if (infoSize == 12) {
    put16(uint16_t(width)), put16(uint16_t(height)), put16(1), put16(bits);
    return b;
  }
  put32(uint32_t(width)), put32(uint32_t(height)), put16(1), put16(bits);
  for (int i = 0; i < 6; ++i) put32(0);
  return b;
}

Bytes WithPixels(Bytes header, size_t pixelBytes) {
  header.resize(header.size() + pixelBytes, 0x7F);
  return header;
}

Bytes WithCompression(Bytes header, uint32_t compression, uint32_t imageSize) {
  // The info header starts at 14, which puts compression at 30 and the image size at 34, lowest
  // byte first. The header must be the long one, as the core header ends before these bytes.
  for (int i = 0; i < 4; ++i) header[30 + i] = uint8_t(compression >> 8 * i), header[34 + i] = uint8_t(imageSize >> 8 * i);
  return header;
}

Bytes Bitmap24(int width, int height) {
  // Bitmap rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
  return WithPixels(BitmapHeader(width, height, 24), static_cast<size_t>((width * 3 + 3) & ~3) * height);
}

Bytes Truncated(Bytes bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

Rgb ExpectedColour(const JpegPicture& picture, int x, int y) {
  if (picture.textured) {
    // Unsigned arithmetic lets the products wrap without undefined behaviour, so a place gives the
    // same colour on every call.
    const uint32_t hash = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u);
    const int red = hash & 0xFF, green = (hash >> 8) & 0xFF, blue = (hash >> 16) & 0xFF;
    return picture.colour == JpegColour::Grey ? Rgb{green, green, green} : Rgb{red, green, blue};
  }
  // The ramp runs from 0 to 255 inclusive: at width 16, x = 1 gives 17 and x = 15 gives 255. A
  // side of one pixel would divide by zero, hence the test.
  const int red = picture.width > 1 ? x * 255 / (picture.width - 1) : 0;
  const int green = picture.height > 1 ? y * 255 / (picture.height - 1) : 0;
  if (picture.colour == JpegColour::Grey) return {green, green, green};
  return {red, green, 128};
}

std::vector<uint8_t> EncodeJpeg(const JpegPicture& picture) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  const int components = picture.colour == JpegColour::Grey ? 1 : picture.colour == JpegColour::Cmyk ? 4 : 3;
  cinfo.image_width = picture.width;
  cinfo.image_height = picture.height;
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
  // Needs the input colour space set above, and resets sampling, coding and restart settings, so
  // the picture's own choices must come after it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  if (components == 3) {
    cinfo.comp_info[0].h_samp_factor = picture.lumaAcross;
    cinfo.comp_info[0].v_samp_factor = picture.lumaDown;
  }
  if (picture.progressive) jpeg_simple_progression(&cinfo);
  cinfo.arith_code = picture.arithmetic ? TRUE : FALSE;
  cinfo.restart_interval = static_cast<unsigned>(picture.restartInterval);
  jpeg_start_compress(&cinfo, TRUE);
  // Extra markers may be written only after compression has started and before the first row.
  for (const Bytes& payload : picture.app1Segments) {
    jpeg_write_marker(&cinfo, JPEG_APP0 + 1, payload.data(), static_cast<unsigned>(payload.size()));
  }
  std::vector<JSAMPLE> row(static_cast<size_t>(picture.width) * components);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const Rgb c = ExpectedColour(picture, x, y);
      JSAMPLE* p = &row[static_cast<size_t>(x) * components];
      if (components == 1) {
        p[0] = static_cast<JSAMPLE>(c.green);
      } else if (components == 3) {
        p[0] = static_cast<JSAMPLE>(c.red), p[1] = static_cast<JSAMPLE>(c.green), p[2] = static_cast<JSAMPLE>(c.blue);
      } else {
        // Inverted CMY with no black: each channel holds the colour's own level.
        p[0] = static_cast<JSAMPLE>(c.red), p[1] = static_cast<JSAMPLE>(c.green), p[2] = static_cast<JSAMPLE>(c.blue);
        p[3] = 255;
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // The library allocated `buffer` with malloc and leaves it to the caller, so the bytes are
  // copied out before it is freed.
  std::vector<uint8_t> bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

Bytes With16(Bytes bytes, size_t at, uint16_t value, ByteOrder order) {
  const bool big = order == ByteOrder::Motorola;
  // 0x0112 becomes 12 01 in Intel order and 01 12 in Motorola order. at() throws if the number
  // would not fit inside the block.
  bytes.at(at) = uint8_t(big ? value >> 8 : value);
  bytes.at(at + 1) = uint8_t(big ? value : value >> 8);
  return bytes;
}

Bytes With32(Bytes bytes, size_t at, uint32_t value, ByteOrder order) {
  const bool big = order == ByteOrder::Motorola;
  // Motorola order puts the high half first, Intel order the low half; With16 then orders the
  // bytes within each half.
  bytes = With16(std::move(bytes), at, uint16_t(big ? value >> 16 : value), order);
  return With16(std::move(bytes), at + 2, uint16_t(big ? value : value >> 16), order);
}

Bytes ExifBlock(int orientation, ByteOrder order) {
  const bool big = order == ByteOrder::Motorola;
  Bytes b = {'E', 'x', 'i', 'f', 0, 0, uint8_t(big ? 'M' : 'I'), uint8_t(big ? 'M' : 'I')};
  // Exif header, TIFF header, entry count, two entries, next-IFD pointer and 4 spare bytes: 48 in
  // all. The size stays the same without the orientation entry, whose place is then left zero.
  b.resize(6 + 8 + 2 + 2 * 12 + 4 + 4, 0);
  b = With16(std::move(b), 8, 42, order);
  // Offset 8 counts from the TIFF header at byte 6, so the IFD starts at byte 14, where
  // kExifEntryCount points.
  b = With32(std::move(b), kExifIfdOffset, 8, order);  // from the TIFF header
  b = With16(std::move(b), kExifEntryCount, orientation ? 2 : 1, order);
  // Make: ASCII, 4 bytes "Cam", inside the entry.
  b = With16(std::move(b), 16, 0x010F, order);
  b = With16(std::move(b), 18, 2, order);
  b = With32(std::move(b), 20, 4, order);
  b[24] = 'C', b[25] = 'a', b[26] = 'm';
  if (orientation) {
    b = With16(std::move(b), 28, 0x0112, order);
    b = With16(std::move(b), kExifOrientationType, 3, order);
    b = With32(std::move(b), kExifOrientationType + 2, 1, order);
    // A SHORT fills only the first two bytes of the 4-byte value field, in either byte order.
    b = With16(std::move(b), kExifOrientationType + 6, uint16_t(orientation), order);
  }
  return b;  // the next IFD offset stays 0
}

// For 5 to 8 the shown picture is `height` wide, so sx runs along the stored rows' y and sy along
// x. With orientation 6 and a 3 x 2 picture, shown (0, 0) comes from (0, 1) and shown (1, 0) from
// (0, 0).
std::pair<int, int> StoredPlace(int orientation, int sx, int sy, int width, int height) {
  switch (orientation) {
    case 2: return {width - 1 - sx, sy};
    case 3: return {width - 1 - sx, height - 1 - sy};
    case 4: return {sx, height - 1 - sy};
    case 5: return {sy, sx};
    case 6: return {sy, height - 1 - sx};
    case 7: return {width - 1 - sy, height - 1 - sx};
    case 8: return {width - 1 - sy, sx};
    default: return {sx, sy};
  }
}

}  // namespace quellar
