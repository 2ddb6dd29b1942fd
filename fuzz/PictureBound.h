#pragma once
#include <cstdint>
#include <new>

#include "FuzzFileSystem.h"
#include "core/Exception.h"
#include "picture/Bitmap.h"
#include "picture/PictureLoader.h"

// The largest picture a picture target decodes in full. Past it a run only
// measures the machine (a small file may declare a huge picture, a
// decompression bomb), and thousands of inputs a second find more than a few
// large ones do; the program's own size bounds have tests of their own.
constexpr uint64_t kMaxDecodedPixels = 150000;

// True when the source's header, read as a new choice's check reads it,
// declares more pixels than the bound; false too when it refuses the header.
inline bool BeyondDecodeBound(FuzzFileSystem& files, const quellar::PictureSource& source) {
  try {
    quellar::TBitmap header;
    quellar::CheckPicture(files, source, quellar::Turn::AsStored, header, quellar::Check::BeforeConversion);
    return static_cast<uint64_t>(header.Width()) * static_cast<uint64_t>(header.Height()) > kMaxDecodedPixels;
  } catch (const quellar::Exception&) {
  } catch (const std::bad_alloc&) {
  }
  return false;
}
