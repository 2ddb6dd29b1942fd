#include "picture/JpegLoader.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs size_t and FILE declared first
#include <cstring>
#include <memory>

#include <jpeglib.h>
// after jpeglib.h, which it builds on
#include <jerror.h>

#include "core/Exception.h"
#include "picture/BitmapFile.h"
#include "picture/ExifOrientation.h"
#include "platform/FileSystem.h"

namespace quellar {

namespace {

// Big enough that libjpeg-turbo's entropy decoder mostly takes its fast path,
// which needs a few kilobytes at hand; a smaller file gets a buffer its size.
constexpr size_t kInputBufferSize = 64 * 1024;
constexpr size_t kSmallestInputBuffer = 4 * 1024;
constexpr int kPaletteColours = 236;
constexpr JDIMENSION kRowsPerRead = 16;
// Progressive pictures keep every coefficient (two bytes a sample) until the last
// scan: about 110 MB for a 24-megapixel photo. A header claiming far more is
// refused with the decoder's own out-of-memory error instead of taking the machine.
constexpr long kMaxDecoderMemory = 1L << 30;
// What the decoder may hold besides a whole picture: row buffers, tables, the
// quantizer's histogram; a generous share, so the check never lets through
// what the decoder would refuse.
constexpr uint64_t kOtherDecoderMemory = uint64_t{64} << 20;

struct ErrorManager {
  jpeg_error_mgr manager;
  jmp_buf exit;
};

void ExitToDecompress(j_common_ptr cinfo) { longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->exit, 1); }

// Warnings, such as a truncated file, leave the picture as far as it was read.
void IgnoreMessage(j_common_ptr, int) {}

struct FileSource {
  jpeg_source_mgr manager;
  InputFile* file;
  bool atStart;
  bool pastEnd;  // the buffer holds the fake end-of-image marker
  JOCTET* buffer;
  size_t bufferSize;
};

FileSource* SourceOf(j_decompress_ptr cinfo) { return reinterpret_cast<FileSource*>(cinfo->src); }

void InitSource(j_decompress_ptr cinfo) {
  SourceOf(cinfo)->atStart = true;
  SourceOf(cinfo)->pastEnd = false;
}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
  FileSource* source = SourceOf(cinfo);
  size_t count = source->file->Read(source->buffer, source->bufferSize);
  source->pastEnd = count == 0;
  if (count == 0) {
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

// Past the file's end only the fake end marker is left to read: a skip there
// stops at it instead of filling two bytes at a time for the rest of its length.
void SkipInputData(j_decompress_ptr cinfo, long count) {
  jpeg_source_mgr* manager = cinfo->src;
  while (count > static_cast<long>(manager->bytes_in_buffer)) {
    count -= static_cast<long>(manager->bytes_in_buffer);
    FillInputBuffer(cinfo);
    if (SourceOf(cinfo)->pastEnd) return;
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
  source.manager.bytes_in_buffer = 0;
  source.manager.next_input_byte = nullptr;
  source.file = &file;
  source.pastEnd = false;
  cinfo->src = &source.manager;
}

// What the check learns from the picture's APP1 segments: the first Exif block
// gives the orientation. A segment is read into `segment` and dropped at once, so
// a file of many segments needs no more memory than one.
struct ExifSearch {
  bool found = false;
  int orientation = 1;
  JOCTET segment[0xFFFF];
};

// Our source never suspends: at the end of the data it supplies a fake end marker.
JOCTET NextByte(j_decompress_ptr cinfo) {
  jpeg_source_mgr* source = cinfo->src;
  if (source->bytes_in_buffer == 0) source->fill_input_buffer(cinfo);
  --source->bytes_in_buffer;
  return *source->next_input_byte++;
}

boolean ReadApp1(j_decompress_ptr cinfo) {
  ExifSearch* search = static_cast<ExifSearch*>(cinfo->client_data);
  const unsigned high = NextByte(cinfo);
  const unsigned length = high << 8 | NextByte(cinfo);
  const unsigned claimed = length < 2 ? 0 : length - 2;  // the length counts its own two bytes
  // A segment cut off by the file's end holds what the file has: the fake end
  // marker is left for the marker reader rather than read as data, two bytes at a
  // time, for the rest of the claimed length.
  jpeg_source_mgr* source = cinfo->src;
  unsigned size = 0;
  while (size < claimed) {
    if (source->bytes_in_buffer == 0) {
      source->fill_input_buffer(cinfo);
      if (SourceOf(cinfo)->pastEnd) break;
    }
    const size_t take = std::min<size_t>(claimed - size, source->bytes_in_buffer);
    std::memcpy(search->segment + size, source->next_input_byte, take);
    source->next_input_byte += take;
    source->bytes_in_buffer -= take;
    size += static_cast<unsigned>(take);
  }
  if (!search->found && IsExifBlock(search->segment, size)) {
    search->found = true;
    search->orientation = ExifOrientation(search->segment, size);
  }
  return TRUE;
}

bool IsFourComponent(j_decompress_ptr cinfo) {
  return cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
}

enum class Pass { Header, Check, Decode };

void Configure(j_decompress_ptr cinfo, Pass pass, bool paletteDisplay, int eighths) {
  const bool grey = cinfo->jpeg_color_space == JCS_GRAYSCALE;
  // The colour space is chosen alike in both passes, so both fail alike.
  cinfo->out_color_space = grey ? JCS_GRAYSCALE : IsFourComponent(cinfo) ? JCS_CMYK : JCS_EXT_BGR;
  if (pass == Pass::Check) {
    // Every byte is still entropy-decoded and checked; only the output is tiny.
    cinfo->scale_num = 1;
    cinfo->scale_denom = 8;
    cinfo->dct_method = JDCT_IFAST;
    cinfo->do_fancy_upsampling = FALSE;
    cinfo->do_block_smoothing = FALSE;
    return;
  }
  cinfo->scale_num = static_cast<unsigned>(eighths);
  cinfo->scale_denom = 8;
  if (grey || (paletteDisplay && !IsFourComponent(cinfo))) {
    if (!grey) cinfo->out_color_space = JCS_RGB;
    cinfo->quantize_colors = TRUE;
    cinfo->desired_number_of_colors = kPaletteColours;
    cinfo->two_pass_quantize = grey ? FALSE : TRUE;
    cinfo->dither_mode = JDITHER_FS;
  }
}

// Calls no libjpeg function, so the palette is gone before anything can jump.
bool BeginSink(j_decompress_ptr cinfo, RowSink& sink) {
  std::vector<PaletteEntry> palette;
  if (cinfo->quantize_colors) {
    const bool grey = cinfo->out_color_components == 1;
    for (int i = 0; i < cinfo->actual_number_of_colors; ++i) {
      palette.push_back({cinfo->colormap[0][i], cinfo->colormap[grey ? 0 : 1][i], cinfo->colormap[grey ? 0 : 2][i]});
    }
  }
  const int bits = cinfo->quantize_colors ? 8 : 24;
  return sink.Begin(static_cast<int>(cinfo->output_width), static_cast<int>(cinfo->output_height), bits, palette);
}

// Adobe writes CMYK inverted, so each channel times K over 255 gives RGB.
void CmykToBgr(const JSAMPLE* cmyk, JSAMPLE* bgr, JDIMENSION width) {
  for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
    const unsigned k = cmyk[3];
    bgr[0] = static_cast<JSAMPLE>(cmyk[2] * k / 255);
    bgr[1] = static_cast<JSAMPLE>(cmyk[1] * k / 255);
    bgr[2] = static_cast<JSAMPLE>(cmyk[0] * k / 255);
  }
}

// Zeroed, so that columns the decoder leaves out hold valid samples.
JSAMPARRAY RowBuffer(j_decompress_ptr cinfo, JDIMENSION samplesPerRow) {
  JSAMPARRAY rows =
      (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, samplesPerRow, kRowsPerRead);
  for (JDIMENSION i = 0; i < kRowsPerRead; ++i) std::memset(rows[i], 0, samplesPerRow);
  return rows;
}

// Skipped rows are still entropy-decoded, so damaged data shows up as it would
// in a full decode, but they are neither transformed nor coloured. The last row
// is read: a skip to the very end would only mark the data as consumed.
void DiscardTheRest(j_decompress_ptr cinfo, JSAMPARRAY row) {
  if (cinfo->output_scanline + 1 < cinfo->output_height) {
    jpeg_skip_scanlines(cinfo, cinfo->output_height - 1 - cinfo->output_scanline);
  }
  while (cinfo->output_scanline < cinfo->output_height) jpeg_read_scanlines(cinfo, row, 1);
}

// What is decoded of a picture whose sink reads only `needs` of it: a block (two
// for a progressive file) more on each side, as the decoder makes a part's edges as a picture's edges
// where a whole decode blends them with their neighbours. A picture quantized
// to a palette is decoded whole.
struct DecodedPart {
  JDIMENSION left, top, right, bottom;
};

DecodedPart PartToDecode(j_decompress_ptr cinfo, const PictureWindow& needs) {
  const DecodedPart whole{0, 0, cinfo->output_width, cinfo->output_height};
  if (cinfo->quantize_colors) return whole;
  // A block's side in output pixels: eight scaled by the decode's eighths. A
  // progressive file cut short is smoothed from two blocks around: two of margin.
  const long blocks = cinfo->progressive_mode ? 2 : 1;
  const long blockWidth = blocks * cinfo->max_h_samp_factor * static_cast<long>(cinfo->scale_num);
  const long blockHeight = blocks * cinfo->max_v_samp_factor * static_cast<long>(cinfo->scale_num);
  auto clamped = [](long value, JDIMENSION length) {
    return static_cast<JDIMENSION>(std::clamp<long>(value, 0, static_cast<long>(length)));
  };
  const DecodedPart part{clamped(needs.left - blockWidth, whole.right), clamped(needs.top - blockHeight, whole.bottom),
                         clamped(static_cast<long>(needs.right) + blockWidth, whole.right),
                         clamped(static_cast<long>(needs.bottom) + blockHeight, whole.bottom)};
  return part.left < part.right && part.top < part.bottom ? part : whole;
}

// libjpeg-turbo 2.1's jpeg_crop_scanline sets each component's row width without
// its scaled DCT size: where a component is scaled otherwise than the smallest
// and an upsampling step is left, that step walks past the cut and leaves the
// colour planes empty from the window's middle on (4x2 and 2x4 sampling at 4/8
// and 2/8). Such pictures are decoded whole across.
bool CropsColumnsRight(j_decompress_ptr cinfo) {
  for (int i = 0; i < cinfo->num_components; ++i) {
    const jpeg_component_info& component = cinfo->comp_info[i];
#if JPEG_LIB_VERSION >= 70
    const int scaled = component.DCT_h_scaled_size, smallest = cinfo->min_DCT_h_scaled_size;
#else
    const int scaled = component.DCT_scaled_size, smallest = cinfo->min_DCT_scaled_size;
#endif
    const bool upsampled = cinfo->max_h_samp_factor * smallest > component.h_samp_factor * scaled ||
                           cinfo->max_v_samp_factor * smallest > component.v_samp_factor * scaled;
    if (scaled != smallest && upsampled) return false;
  }
  return true;
}

// Hands the rows the sink reads to it; false when it stopped. What it does not
// read is neither transformed nor coloured.
bool ReadRows(j_decompress_ptr cinfo, RowSink& sink) {
  const bool cmyk = IsFourComponent(cinfo);
  const DecodedPart part = PartToDecode(cinfo, sink.Needs());
  const JDIMENSION components = static_cast<JDIMENSION>(cinfo->output_components);
  JSAMPARRAY rows = RowBuffer(cinfo, cinfo->output_width * components);
  JSAMPARRAY bgr = cmyk ? RowBuffer(cinfo, cinfo->output_width * 3) : nullptr;
  JDIMENSION left = 0;
  if ((part.left > 0 || part.right < cinfo->output_width) && CropsColumnsRight(cinfo)) {
    JDIMENSION width = part.right - part.left;
    left = part.left;
    jpeg_crop_scanline(cinfo, &left, &width);  // widened to whole blocks; output_width becomes `width`
  }
  // The decoder writes its columns at their own place in the rows.
  JSAMPROW placed[kRowsPerRead];
  for (JDIMENSION i = 0; i < kRowsPerRead; ++i) placed[i] = rows[i] + left * components;
  if (part.top > 0) jpeg_skip_scanlines(cinfo, part.top);
  while (cinfo->output_scanline < part.bottom) {
    const JDIMENSION first = cinfo->output_scanline;
    const JDIMENSION got = jpeg_read_scanlines(cinfo, placed, std::min(kRowsPerRead, part.bottom - first));
    for (JDIMENSION i = 0; i < got; ++i) {
      if (cmyk) CmykToBgr(placed[i], bgr[i] + left * 3, cinfo->output_width);
      if (!sink.Row(static_cast<int>(first + i), cmyk ? bgr[i] : rows[i])) return false;
    }
  }
  DiscardTheRest(cinfo, placed);
  return true;
}

struct Outcome {
  int errorCode = 0;  // libjpeg's message number; 0 when none
  bool stopped = false;
  int width = 0;
  int height = 0;
  int orientation = 1;
  bool grey = false;
  bool fourComponent = false;
  uint64_t coefficientBytes = 0;  // what a picture of several scans keeps until the last
};

// As libjpeg sizes the coefficient buffer: whole blocks, rounded up to the
// component's sampling factors.
uint64_t CoefficientBytes(j_decompress_ptr cinfo) {
  uint64_t bytes = 0;
  for (int i = 0; i < cinfo->num_components; ++i) {
    const jpeg_component_info& component = cinfo->comp_info[i];
    const uint64_t across = (component.width_in_blocks + component.h_samp_factor - 1) / component.h_samp_factor;
    const uint64_t down = (component.height_in_blocks + component.v_samp_factor - 1) / component.v_samp_factor;
    bytes += across * static_cast<uint64_t>(component.h_samp_factor) * down *
             static_cast<uint64_t>(component.v_samp_factor) * DCTSIZE2 * sizeof(JCOEF);
  }
  return bytes;
}

// libjpeg leaves by longjmp on an error: no object in this frame, or in the frames
// it jumps over, may need destroying. The sink is called from our own frames only
// and may throw (std::bad_alloc); that is caught here so libjpeg's memory is freed.
Outcome Decompress(InputFile& file, FileSource& source, ExifSearch* exif, Pass pass, bool paletteDisplay,
                   int eighths, RowSink* sink) {
  jpeg_decompress_struct cinfo;
  ErrorManager errors;
  Outcome outcome;
  cinfo.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = ExitToDecompress;
  errors.manager.emit_message = IgnoreMessage;
  if (setjmp(errors.exit)) {
    outcome.errorCode = errors.manager.msg_code;
    jpeg_destroy_decompress(&cinfo);
    return outcome;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
  AttachSource(&cinfo, source, file);
  if (exif) {
    cinfo.client_data = exif;
    jpeg_set_marker_processor(&cinfo, JPEG_APP0 + 1, ReadApp1);
  }
  jpeg_read_header(&cinfo, TRUE);
  outcome.width = static_cast<int>(cinfo.image_width);
  outcome.height = static_cast<int>(cinfo.image_height);
  outcome.grey = cinfo.jpeg_color_space == JCS_GRAYSCALE;
  outcome.fourComponent = IsFourComponent(&cinfo);
  outcome.coefficientBytes = jpeg_has_multiple_scans(&cinfo) ? CoefficientBytes(&cinfo) : 0;
  if (exif) outcome.orientation = exif->orientation;
  if (pass == Pass::Header) {
    jpeg_destroy_decompress(&cinfo);
    return outcome;
  }
  Configure(&cinfo, pass, paletteDisplay, eighths);
  jpeg_start_decompress(&cinfo);
  if (pass == Pass::Check) {
    DiscardTheRest(&cinfo, RowBuffer(&cinfo, cinfo.output_width * cinfo.output_components));
  } else {
    try {
      outcome.stopped = !BeginSink(&cinfo, *sink) || !ReadRows(&cinfo, *sink);
    } catch (...) {
      jpeg_destroy_decompress(&cinfo);
      throw;
    }
  }
  if (outcome.stopped) {
    jpeg_destroy_decompress(&cinfo);
    return outcome;
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return outcome;
}

Outcome Run(FileSystem& files, const std::string& path, Pass pass, bool paletteDisplay, int eighths, RowSink* sink) {
  std::unique_ptr<InputFile> file = files.OpenRead(path);
  if (!file) throw EFOpenError(path);
  // The buffers are written before they are read: left unzeroed.
  auto source = std::make_unique<FileSource>();
  source->bufferSize = static_cast<size_t>(
      std::clamp<uint64_t>(file->Size(), kSmallestInputBuffer, kInputBufferSize));
  std::unique_ptr<JOCTET[]> buffer(new JOCTET[source->bufferSize]);
  source->buffer = buffer.get();
  // Only the check reads the orientation; the decode takes it from the check.
  std::unique_ptr<ExifSearch> exif(pass != Pass::Decode ? new ExifSearch : nullptr);
  const Outcome outcome = Decompress(*file, *source, exif.get(), pass, paletteDisplay, eighths, sink);
  if (outcome.errorCode != 0) throw EJPEG(outcome.errorCode);
  return outcome;
}

}  // namespace

PictureInfo CheckJpeg(FileSystem& files, const std::string& path, const JpegCheck& how) {
  const Outcome outcome = Run(files, path, how.whole ? Pass::Check : Pass::Header, false, 8, nullptr);
  if (how.converted) {
    const uint64_t width = static_cast<uint64_t>(outcome.width), height = static_cast<uint64_t>(outcome.height);
    // Two-pass quantizing keeps the whole picture, 3 bytes a pixel, in rows
    // rounded up to a band (at most 16 rows), beside the coefficients of a
    // picture of several scans; past its memory libjpeg refuses them thus.
    const bool twoPass = how.paletteDisplay && !outcome.grey && !outcome.fourComponent;
    const uint64_t wholePicture = twoPass ? width * 3 * ((height + 15) / 16 * 16) : 0;
    if (outcome.coefficientBytes + wholePicture > kMaxDecoderMemory - kOtherDecoderMemory) {
      throw EJPEG(JERR_NO_BACKING_STORE);
    }
    if (!FitsBitmapFile(width, height, outcome.grey || twoPass ? 8 : 24)) throw EOutOfMemory();
  }
  return {outcome.width, outcome.height, outcome.orientation};
}

bool DecodeJpeg(FileSystem& files, const std::string& path, bool paletteDisplay, RowSink& sink, int eighths) {
  return !Run(files, path, Pass::Decode, paletteDisplay, eighths, &sink).stopped;
}

}  // namespace quellar
