/*
 * Gives the bench tools their picture description and their exit codes: 2 for an unsuitable file,
 * 1 for an error raised during the work.
 */
#include "BenchPicture.h"

#include <cstdio>
#include <cstdlib>

#include "core/Exception.h"
#include "core/PathText.h"
#include "wallpaper/PictureChoice.h"

namespace quellar {

PictureSource BenchPicture(const std::string& path) {
  // Whichever of dot and slash comes last decides: "a.b/photo" has no extension, "a.b/photo.jpg"
  // has ".jpg".
  const size_t dot = path.find_last_of("./");
  const std::string ext = dot != std::string::npos && path[dot] == '.' ? path.substr(dot) : "";
  const std::optional<PictureFormat> format = ConvertedFormat(PictureKind(UpperCaseAscii(ext)), MachineKind::N);
  if (!format) {
    std::fprintf(stderr, "%s: not a picture that is converted\n", path.c_str());
    std::exit(2);
  }
  PictureSource source;
  source.path = path;
  source.format = *format;
  source.background = 0x3A6EA5;
  return source;
}

int ReportErrors(const std::function<void()>& work) {
  // Exceptions of types other than the program's own pass through to the caller.
  try {
    work();
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace quellar
