#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Screen.h"
#include "wallpaper/Resampler.h"
#include "wallpaper/RowSink.h"
#include "wallpaper/TrueColourRow.h"
#include "wallpaper/ZeroedBytes.h"

namespace quellar {

// A picture shown `width` x `height` filling the screen: scaled by
// max(SW/W, SH/H) to `scaledWidth` x `scaledHeight` (the other side rounded to
// nearest) and centred with its offsets rounded down, so `cropX` and `cropY`
// of it are cut off at the left and the top.
struct FillGeometry {
  int64_t scaledWidth = 0, scaledHeight = 0;
  int64_t cropX = 0, cropY = 0;
};
FillGeometry FillFor(int width, int height, ScreenSize screen);

// Makes a screen-sized picture from a decoded one by filling the screen with
// it (Lanczos-3, averaging when it shrinks). It takes the picture as the
// decoder gives it, turns it by its orientation itself, and holds only the
// screen's pixels and the rows the filter needs. A picture that needs no
// scaling is cut pixel for pixel.
class FilledSink : public RowSink {
 public:
  // `width` x `height`: the picture as shown at full size. The decoder gives it
  // as stored, turned by `orientation` (1 to 8), its sides scaled by
  // `decodeScale`.
  FilledSink(int width, int height, int orientation, double decodeScale, ScreenSize screen);
  ~FilledSink() override;

  bool Begin(int width, int height, int bitsPerPixel, const std::vector<PaletteEntry>& palette) override;
  bool Row(int y, const uint8_t* pixels) override;
  PictureWindow Needs() const override;
  // Once every row has come: the screen-sized picture, 24 bits, into `target`,
  // top row first. False when the target stopped it.
  bool Finish(RowSink& target);

 private:
  ScreenSize screen;
  FillGeometry geometry;
  int orientation;
  double decodeScale;
  bool sideways;
  int storedWidth, storedHeight;    // the picture at full size
  int screenStoredWidth, screenStoredHeight;  // the screen, seen from the stored picture's side
  int copyX = -1, copyY = -1;       // where the screen's part starts when nothing is scaled
  TrueColourRow trueColour;
  ZeroedBytes filled;      // screenStoredWidth x screenStoredHeight, 24 bits
  std::unique_ptr<Resampler> resampler;
};

}  // namespace quellar
