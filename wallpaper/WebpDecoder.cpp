/*
 * Refuses every WebP picture: both functions throw EWebpError before touching file or sink.
 */
#include "wallpaper/WebpDecoder.h"

#include "core/Exception.h"

namespace quellar {

PictureInfo CheckWebp(FileSystem&, const std::string&) { throw EWebpError(); }

bool DecodeWebp(FileSystem&, const std::string&, Rgb24, RowSink&) { throw EWebpError(); }

}  // namespace quellar
