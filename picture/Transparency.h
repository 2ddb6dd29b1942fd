#pragma once
#include <cstdint>

#include "picture/PictureSource.h"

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

// A row of blue, green, red, straight alpha pixels laid over the background,
// into blue, green, red.
inline void OverBackgroundRow(const uint8_t* bgra, int width, Rgb24 background, uint8_t* bgr) {
  uint8_t back[3];
  BackgroundBgr(background, back);
  for (int x = 0; x < width; ++x, bgra += 4, bgr += 3) {
    const unsigned alpha = bgra[3];
    // Most pixels of a picture with transparency are wholly one or the other.
    if (alpha == 255) {
      bgr[0] = bgra[0], bgr[1] = bgra[1], bgr[2] = bgra[2];
    } else if (alpha == 0) {
      bgr[0] = back[0], bgr[1] = back[1], bgr[2] = back[2];
    } else {
      for (int i = 0; i < 3; ++i) bgr[i] = OverBackground(bgra[i], alpha, back[i]);
    }
  }
}

}  // namespace quellar
