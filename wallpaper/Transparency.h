#pragma once
#include <cstdint>

#include "wallpaper/PictureSource.h"

namespace quellar {

// One 8-bit colour sample with its 8-bit alpha laid over the background's
// sample, rounded to nearest: what shows of a transparent pixel.
inline uint8_t OverBackground(unsigned colour, unsigned alpha, unsigned background) {
  return static_cast<uint8_t>((colour * alpha + background * (255 - alpha) + 127) / 255);
}

// The background's samples in a bitmap's order: blue, green, red.
inline void BackgroundBgr(Rgb24 background, uint8_t bgr[3]) {
  bgr[0] = static_cast<uint8_t>(background);
  bgr[1] = static_cast<uint8_t>(background >> 8);
  bgr[2] = static_cast<uint8_t>(background >> 16);
}

}  // namespace quellar
