#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "picture/Resampler.h"
#include "picture/RowSink.h"
#include "picture/TrueColourRow.h"
#include "picture/ZeroedBytes.h"
#include "platform/Screen.h"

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
// it (Lanczos-3, averaging when it shrinks), and hands it to a target, 24 bits,
// top row first. It takes the picture as the decoder gives it and turns it by
// its orientation itself. A picture whose rows stay rows, top first
// (orientations 1 and 2), goes to the target row by row as it is made, on the
// thread that makes it, so writing it overlaps the decoding; any other is held
// whole, screen-sized, until Finish. A picture that needs no scaling is cut
// pixel for pixel.
class FilledSink : public RowSink {
 public:
  // `width` x `height`: the picture as shown at full size. The decoder gives it
  // as stored, turned by `orientation` (1 to 8), its sides scaled by
  // `decodeScale`.
  FilledSink(int width, int height, int orientation, double decodeScale, ScreenSize screen, RowSink& target);
  ~FilledSink() override;

  // Begins the target too, where the picture goes to it as it is made.
  bool Begin(int width, int height, int bitsPerPixel, const std::vector<PaletteEntry>& palette) override;
  // False once the target has stopped.
  bool Row(int y, const uint8_t* pixels) override;
  PictureWindow Needs() const override;
  // Once every row has come: the rest of the screen-sized picture into the
  // target. False when the target stopped it.
  bool Finish();

 private:
  void Made(int y);  // hands `row`, screen row `y` as stored, on to the target, mirrored as shown

  ScreenSize screen;
  FillGeometry geometry;
  int orientation;
  double decodeScale;
  bool sideways;
  int storedWidth, storedHeight;    // the picture at full size
  int screenStoredWidth, screenStoredHeight;  // the screen, seen from the stored picture's side
  size_t storedRowBytes;            // a screen row as stored, 24 bits
  int copyX = -1, copyY = -1;       // where the screen's part starts when nothing is scaled
  RowSink& target;
  bool asItComes = false;           // each row goes to the target as it is made
  bool stopped = false;             // the target returned false
  int nextRow = 0;                  // the first row not yet handed on
  std::vector<uint8_t> row;         // a screen row on its way to the target
  std::vector<uint8_t> mirrored;    // and mirrored, where it is shown so
  TrueColourRow trueColour;
  ZeroedBytes filled;               // held whole: screenStoredWidth x screenStoredHeight, 24 bits
  std::unique_ptr<Resampler> resampler;
};

}  // namespace quellar
