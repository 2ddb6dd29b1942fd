#pragma once
#include <cstddef>
#include <cstdint>

namespace quellar {

// True when a JPEG APP1 segment's payload (the bytes after its length field) is
// an Exif block: it starts with "Exif\0\0".
bool IsExifBlock(const uint8_t* payload, size_t size);

// The orientation, 1 to 8, that the tag 0x0112 in the first IFD of an Exif
// block's payload gives. 1, the picture as stored, for a missing tag, a value of
// 0 or above 8, and for any malformed block: a damaged tag must never cost the
// wallpaper.
int ExifOrientation(const uint8_t* payload, size_t size);

}  // namespace quellar
