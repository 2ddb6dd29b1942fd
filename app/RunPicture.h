#pragma once
#include <string>

#include "app/PictureFolder.h"

namespace quellar {

class TBitmap;

// The picture a run applies: its file and its kind text ("B", "D", "J", ...).
struct RunPicture {
  std::string picturePath;
  std::string kindText;
};

// The kind of the day's picture at `chosenPath`. On V machines a ".jpe"
// picture is renamed to ".jpg" first, which the shell of those machines shows.
RunPicture DerivePictureKind(Platform& platform, const ProgramCopy& copy, const PictureFolder& folder,
                             const std::string& chosenPath);

// Checks the picture and gives `bitmap` its size: wholly, or up to what its
// conversion checks again where a new one is made (`newPicture`).
void LoadPicture(Platform& platform, const ProgramCopy& copy, const PictureFolder& folder, const RunPicture& picture,
                 TBitmap& bitmap, bool newPicture);

}  // namespace quellar
