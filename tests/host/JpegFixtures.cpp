/*
 * Makes real JPEG data in memory for tests, from a picture described by its size, colour kind and
 * whether it is progressive. One function gives the colour of a pixel and the encoder draws every
 * pixel from it, so a test can ask the same function what a decoded pixel should be, within JPEG's
 * loss.
 */
#include "JpegFixtures.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace quellar {

// Red grows from left to right and green from top to bottom, in whole numbers: at width 5, x = 2
// gives 2 * 255 / 4 = 127. A side of one pixel gives 0, which avoids dividing by zero.
Rgb ExpectedColour(const JpegPicture& picture, int x, int y) {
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
  // Given a null buffer, libjpeg allocates one itself, and the caller has to free it.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  const int components = picture.colour == JpegColour::Grey ? 1 : picture.colour == JpegColour::Cmyk ? 4 : 3;
  cinfo.image_width = picture.width;
  cinfo.image_height = picture.height;
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
  // The defaults depend on the input colour space, so that is set first; quality and progression
  // come after, or the defaults would overwrite them.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  if (picture.progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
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
  // Buffer and size are final only after jpeg_finish_compress. The bytes are copied before the
  // buffer is freed.
  std::vector<uint8_t> bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

}  // namespace quellar
