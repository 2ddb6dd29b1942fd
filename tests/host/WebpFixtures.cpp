/*
 * Makes WebP files in memory by running libwebp's encoder. EncodeWebp produces one still picture,
 * and the other two functions build on it: one muxes several such stills into an animation, the
 * other overwrites the size fields of a tiny one. Failures that are checked surface as
 * std::runtime_error naming the libwebp call.
 */
#include "WebpFixtures.h"

#include <stdexcept>

#include <webp/encode.h>
#include <webp/mux.h>

namespace quellar {

std::vector<uint8_t> EncodeWebp(int width, int height, const Rgba& pixels, WebpKind kind, bool alpha) {
  WebPConfig config;
  if (!WebPConfigInit(&config)) throw std::runtime_error("WebPConfigInit");
  config.lossless = kind == WebpKind::Lossless;
  // Without this the encoder may change the colour of fully transparent pixels.
  config.exact = 1;
  WebPPicture picture;
  if (!WebPPictureInit(&picture)) throw std::runtime_error("WebPPictureInit");
  // Lossless encoding works on ARGB samples and lossy on YUV, so the import below fills the form
  // the encoder will use.
  picture.use_argb = config.lossless;
  picture.width = width;
  picture.height = height;
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  const bool imported = alpha ? WebPPictureImportRGBA(&picture, pixels.data(), width * 4)
                              : WebPPictureImportRGBX(&picture, pixels.data(), width * 4);
  const bool encoded = imported && WebPEncode(&config, &picture);
  WebPPictureFree(&picture);
  std::vector<uint8_t> bytes(writer.mem, writer.mem + writer.size);
  WebPMemoryWriterClear(&writer);
  // Checked only once picture and writer are released, so this throw leaks neither.
  if (!encoded) throw std::runtime_error("WebPEncode");
  return bytes;
}

std::vector<uint8_t> EncodeAnimatedWebp(int width, int height, const std::vector<WebpFrame>& frames) {
  WebPMux* mux = WebPMuxNew();
  WebPMuxSetCanvasSize(mux, width, height);
  WebPMuxAnimParams params = {0xFFFFFFFF, 0};  // an opaque white background, which players may ignore
  WebPMuxSetAnimationParams(mux, &params);
  std::vector<std::vector<uint8_t>> bitstreams;
  for (const WebpFrame& frame : frames) {
    bitstreams.push_back(EncodeWebp(frame.width, frame.height, frame.pixels, WebpKind::Lossless, true));
    WebPMuxFrameInfo info = {};
    info.bitstream = {bitstreams.back().data(), bitstreams.back().size()};
    // The format stores frame offsets halved, so only even x and y are kept exactly.
    info.x_offset = frame.x;
    info.y_offset = frame.y;
    info.duration = 100;
    info.id = WEBP_CHUNK_ANMF;
    info.dispose_method = WEBP_MUX_DISPOSE_NONE;
    info.blend_method = WEBP_MUX_BLEND;
    if (WebPMuxPushFrame(mux, &info, 1) != WEBP_MUX_OK) throw std::runtime_error("WebPMuxPushFrame");
  }
  WebPData assembled = {nullptr, 0};
  const WebPMuxError error = WebPMuxAssemble(mux, &assembled);
  WebPMuxDelete(mux);
  std::vector<uint8_t> bytes(assembled.bytes, assembled.bytes + assembled.size);
  WebPDataClear(&assembled);
  if (error != WEBP_MUX_OK) throw std::runtime_error("WebPMuxAssemble");
  return bytes;
}

std::vector<uint8_t> WebpClaiming(int width, int height) {
  std::vector<uint8_t> bytes = EncodeWebp(2, 2, Rgba(16, 200), WebpKind::Lossless, false);
  // RIFF header, "VP8L" chunk header, signature byte, then 14 bits each of
  // width - 1 and height - 1, least significant first.
  const uint32_t w = static_cast<uint32_t>(width - 1), h = static_cast<uint32_t>(height - 1);
  // The top four bits of byte 24, alpha flag and version, stay as encoded. For 300 x 200, w is 299
  // and h is 199, the low 28 bits are 0x031C12B, and bytes 21 to 23 become 2B C1 31.
  const uint32_t fields = w | h << 14 | (bytes[24] & 0xF0u) << 24;
  for (int i = 0; i < 4; ++i) bytes[21 + i] = static_cast<uint8_t>(fields >> (8 * i));
  return bytes;
}

}  // namespace quellar
