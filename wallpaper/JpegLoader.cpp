/*
 * Decodes a JPEG file into a TBitmap with libjpeg, or runs through it at reduced scale to learn
 * its size and find errors. LoadJpeg opens the file and hands it to Decompress, which wires in the
 * error and source callbacks, reads the header, lets Configure choose the output form and then
 * reads every row. libjpeg pulls its input through FileSource. Its fatal errors come back by
 * longjmp as a message number, which LoadJpeg turns into EJPEG outside libjpeg's frames.
 */
#include "wallpaper/JpegLoader.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs size_t and FILE declared first
#include <memory>

#include <jerror.h>
#include <jpeglib.h>

#include "core/Exception.h"
#include "platform/FileSystem.h"
#include "wallpaper/Bitmap.h"

namespace quellar {

namespace {

constexpr size_t kInputBufferSize = 64 * 1024;
constexpr int kPaletteColours = 236;
constexpr JDIMENSION kRowsPerRead = 16;

// The libjpeg part must stay the first member: ExitToDecompress casts cinfo->err back to the whole
// struct.
struct ErrorManager {
  jpeg_error_mgr manager;
  jmp_buf exit;
};

// Must not return, as libjpeg does not expect error_exit to; its default handler would end the
// process.
void ExitToDecompress(j_common_ptr cinfo) { longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->exit, 1); }

// Warnings, such as a truncated file, leave the picture as far as it was read.
void IgnoreMessage(j_common_ptr, int) {}

// As with ErrorManager, the libjpeg part comes first because SourceOf casts from it.
struct FileSource {
  jpeg_source_mgr manager;
  InputFile* file;
  bool atStart;
  JOCTET buffer[kInputBufferSize];
};

FileSource* SourceOf(j_decompress_ptr cinfo) { return reinterpret_cast<FileSource*>(cinfo->src); }

void InitSource(j_decompress_ptr cinfo) { SourceOf(cinfo)->atStart = true; }

// Called by libjpeg when the buffer has run out. Returning TRUE promises at least one new byte, so
// the end of the file has to be answered with an error or with made-up data.
boolean FillInputBuffer(j_decompress_ptr cinfo) {
  FileSource* source = SourceOf(cinfo);
  size_t count = source->file->Read(source->buffer, kInputBufferSize);
  if (count == 0) {
    // A file without a single byte is an error, whereas one that ends later only draws a warning.
    // ERREXIT does not come back.
    if (source->atStart) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    // A fake end-of-image marker lets a cut-off file end as a picture.
    source->buffer[0] = 0xFF;
    source->buffer[1] = JPEG_EOI;
    count = 2;
  }
  source->manager.next_input_byte = source->buffer;
  source->manager.bytes_in_buffer = count;
  source->atStart = false;
  return TRUE;
}

// The skip may reach past the buffer: with 100 bytes left and a count of 250, those 100 are
// dropped, the buffer is refilled and the other 150 are skipped there. Past the end of the file
// the refills supply two bytes at a time, so the loop still ends.
void SkipInputData(j_decompress_ptr cinfo, long count) {
  jpeg_source_mgr* manager = cinfo->src;
  while (count > static_cast<long>(manager->bytes_in_buffer)) {
    count -= static_cast<long>(manager->bytes_in_buffer);
    FillInputBuffer(cinfo);
  }
  if (count > 0) {
    manager->next_input_byte += count;
    manager->bytes_in_buffer -= static_cast<size_t>(count);
  }
}

void TermSource(j_decompress_ptr) {}

void AttachSource(j_decompress_ptr cinfo, FileSource& source, InputFile& file) {
  source.manager.init_source = InitSource;
  source.manager.fill_input_buffer = FillInputBuffer;
  source.manager.skip_input_data = SkipInputData;
  source.manager.resync_to_restart = jpeg_resync_to_restart;
  source.manager.term_source = TermSource;
  // An empty buffer makes libjpeg call FillInputBuffer for the very first byte.
  source.manager.bytes_in_buffer = 0;
  source.manager.next_input_byte = nullptr;
  source.file = &file;
  cinfo->src = &source.manager;
}

bool IsFourComponent(j_decompress_ptr cinfo) {
  return cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
}

// Has to run between jpeg_read_header, which finds the file's colour space and sets the defaults,
// and jpeg_start_decompress, which acts on these fields.
void Configure(j_decompress_ptr cinfo, JpegPixels pixels, bool paletteDisplay) {
  const bool grey = cinfo->jpeg_color_space == JCS_GRAYSCALE;
  // The colour space is chosen alike in both modes, so both fail alike.
  cinfo->out_color_space = grey ? JCS_GRAYSCALE : IsFourComponent(cinfo) ? JCS_CMYK : JCS_EXT_BGR;
  if (pixels == JpegPixels::SizeOnly) {
    // Every byte is still entropy-decoded and checked; only the output is tiny.
    cinfo->scale_num = 1;
    cinfo->scale_denom = 8;
    cinfo->dct_method = JDCT_IFAST;
    cinfo->do_fancy_upsampling = FALSE;
    cinfo->do_block_smoothing = FALSE;
    return;
  }
  // Greyscale is quantized whatever the display. CMYK output never is, because libjpeg's two-pass
  // quantizer handles only three components.
  if (grey || (paletteDisplay && !IsFourComponent(cinfo))) {
    // CopyPalette reads the colour map as red, green, blue, so the order must not be BGR here.
    if (!grey) cinfo->out_color_space = JCS_RGB;
    cinfo->quantize_colors = TRUE;
    cinfo->desired_number_of_colors = kPaletteColours;
    // Two passes fit the palette to the picture's own colours; for grey, one pass with evenly
    // spaced levels will do.
    cinfo->two_pass_quantize = grey ? FALSE : TRUE;
    cinfo->dither_mode = JDITHER_FS;
  }
}

void CopyPalette(j_decompress_ptr cinfo, TBitmap& bitmap) {
  for (int i = 0; i < cinfo->actual_number_of_colors; ++i) {
    // A grey colour map has just one component, which serves for red, green and blue alike.
    const bool grey = cinfo->out_color_components == 1;
    bitmap.palette.push_back({cinfo->colormap[0][i], cinfo->colormap[grey ? 0 : 1][i], cinfo->colormap[grey ? 0 : 2][i]});
  }
}

// Adobe writes CMYK inverted, so each channel times K over 255 gives RGB.
void CmykToBgr(const JSAMPLE* cmyk, uint8_t* bgr, JDIMENSION width) {
  for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
    // With a stored cyan of 200 and K of 128, red becomes 200 * 128 / 255 = 100.
    const unsigned k = cmyk[3];
    bgr[0] = static_cast<uint8_t>(cmyk[2] * k / 255);
    bgr[1] = static_cast<uint8_t>(cmyk[1] * k / 255);
    bgr[2] = static_cast<uint8_t>(cmyk[0] * k / 255);
  }
}

void ReadIntoBitmap(j_decompress_ptr cinfo, TBitmap& bitmap) {
  const size_t rowBytes = static_cast<size_t>(cinfo->output_width) * (bitmap.BitsPerPixel() / 8);
  const size_t padding = bitmap.Stride() - rowBytes;
  // CMYK rows are wider than the bitmap's and need a buffer of their own. It comes from libjpeg's
  // image pool, so it is released with cinfo even after a longjmp.
  JSAMPARRAY cmykRows = IsFourComponent(cinfo) ? (*cinfo->mem->alloc_sarray)(
      reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, cinfo->output_width * 4, kRowsPerRead) : nullptr;
  JSAMPROW rows[kRowsPerRead];
  while (cinfo->output_scanline < cinfo->output_height) {
    const JDIMENSION first = cinfo->output_scanline;
    const JDIMENSION wanted = std::min(kRowsPerRead, cinfo->output_height - first);
    for (JDIMENSION i = 0; i < wanted; ++i) rows[i] = cmykRows ? cmykRows[i] : bitmap.Row(static_cast<int>(first + i));
    const JDIMENSION got = jpeg_read_scanlines(cinfo, rows, wanted);
    // libjpeg may deliver fewer rows than asked for, so only those it gave are converted and
    // padded; the loop asks again for the rest.
    for (JDIMENSION i = 0; i < got; ++i) {
      uint8_t* row = bitmap.Row(static_cast<int>(first + i));
      if (cmykRows) CmykToBgr(cmykRows[i], row, cinfo->output_width);
      // AllocatePixels leaves the memory unset, so the padding is cleared here.
      std::fill(row + rowBytes, row + rowBytes + padding, 0);
    }
  }
}

// The rows must all be read, or jpeg_finish_decompress would raise an error.
void ReadAndDiscard(j_decompress_ptr cinfo) {
  JSAMPARRAY rows = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                cinfo->output_width * cinfo->output_components, kRowsPerRead);
  while (cinfo->output_scanline < cinfo->output_height) jpeg_read_scanlines(cinfo, rows, kRowsPerRead);
}

// Returns 0, or libjpeg's message number. libjpeg leaves by longjmp on an error,
// so no object in this frame may need destroying, and no C++ exception may pass
// through libjpeg's frames: the only throwing call here is made from this frame.
int Decompress(InputFile& file, FileSource& source, TBitmap& bitmap, JpegPixels pixels, bool paletteDisplay) {
  jpeg_decompress_struct cinfo;
  ErrorManager errors;
  cinfo.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = ExitToDecompress;
  errors.manager.emit_message = IgnoreMessage;
  // Set before the first libjpeg call that may fail. A later error lands here with a nonzero
  // result, and cinfo is destroyed on this path too.
  if (setjmp(errors.exit)) {
    const int code = errors.manager.msg_code;
    jpeg_destroy_decompress(&cinfo);
    return code;
  }
  jpeg_create_decompress(&cinfo);
  AttachSource(&cinfo, source, file);
  jpeg_read_header(&cinfo, TRUE);
  Configure(&cinfo, pixels, paletteDisplay);
  jpeg_start_decompress(&cinfo);
  if (pixels == JpegPixels::SizeOnly) {
    // The image size, not the output size: a 1920 x 1080 file is decoded here as 240 x 135 but
    // recorded in full.
    bitmap.SetSize(static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height));
    ReadAndDiscard(&cinfo);
  } else {
    try {
      bitmap.AllocatePixels(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                            cinfo.quantize_colors ? 8 : 24);
      // The colour map is ready once jpeg_start_decompress has returned, also with two passes.
      if (cinfo.quantize_colors) CopyPalette(&cinfo, bitmap);
    } catch (...) {
      jpeg_destroy_decompress(&cinfo);
      throw;
    }
    ReadIntoBitmap(&cinfo, bitmap);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return 0;
}

}  // namespace

// When EJPEG is raised the bitmap may already have been resized or partly filled.
void LoadJpeg(FileSystem& files, const std::string& path, TBitmap& bitmap, JpegPixels pixels, bool paletteDisplay) {
  std::unique_ptr<InputFile> file = files.OpenRead(path);
  if (!file) throw EFOpenError(path);
  // Owned by this frame, which the longjmp does not cross, so it is freed normally; it also keeps
  // the 64 KB buffer off the stack.
  auto source = std::make_unique<FileSource>();
  const int code = Decompress(*file, *source, bitmap, pixels, paletteDisplay);
  if (code != 0) throw EJPEG(code);
}

}  // namespace quellar
