/*
 * Both entry points raise EPngError at once, without touching file or sink.
 */
#include "wallpaper/PngDecoder.h"

#include "core/Exception.h"

namespace quellar {

PictureInfo CheckPng(FileSystem&, const std::string&) { throw EPngError(); }

bool DecodePng(FileSystem&, const std::string&, Rgb24, RowSink&) { throw EPngError(); }

}  // namespace quellar
