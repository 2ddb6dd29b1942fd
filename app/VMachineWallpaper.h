#pragma once
#include <string>

#include "app/RunPicture.h"

namespace quellar {

class TBitmap;
class TRegistry;

// A V machine's picture, through the shell's own settings: the active desktop
// shows JPEG pictures, GIF, PNG and pages, which take the picture's path and
// style where the choice is new; bitmaps are applied by the next start
// (ApplyDeferred), which the run plants.
void ApplyOnVMachine(Platform& platform, TRegistry& registry, const ProgramCopy& copy, const RunPicture& picture,
                     const TBitmap& bitmap, bool pictureChanged);

// The start a bitmap day planted: the recorded picture through the system's call.
void ApplyDeferred(Platform& platform, TRegistry& registry, const ProgramCopy& copy, TBitmap& bitmap);

}  // namespace quellar
