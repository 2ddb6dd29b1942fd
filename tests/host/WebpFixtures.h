#pragma once
#include <cstdint>
#include <vector>

namespace quellar {

// Red, green, blue and alpha, row by row from the top.
using Rgba = std::vector<uint8_t>;

enum class WebpKind { Lossless, Lossy };

// A still WebP file made by libwebp's encoder; lossless keeps every sample,
// also under transparent pixels. Without alpha the file declares none.
std::vector<uint8_t> EncodeWebp(int width, int height, const Rgba& pixels, WebpKind kind, bool alpha);

struct WebpFrame {
  int x, y, width, height;
  Rgba pixels;
};

// An animated WebP of lossless frames on a `width` x `height` canvas, each
// frame blended over the ones before it.
std::vector<uint8_t> EncodeAnimatedWebp(int width, int height, const std::vector<WebpFrame>& frames);

// A WebP whose header claims `width` x `height` (lossless: at most 16384 a
// side), with the data of a 2 x 2 picture.
std::vector<uint8_t> WebpClaiming(int width, int height);

}  // namespace quellar
