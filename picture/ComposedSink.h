#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "picture/BackdropRows.h"
#include "picture/GaussianBlur.h"
#include "picture/Resampler.h"
#include "picture/RowSink.h"
#include "picture/TrueColourRow.h"
#include "picture/ZeroedBytes.h"
#include "platform/Screen.h"

namespace quellar {

// Where a picture shown `width` x `height` goes on the screen: whole, scaled by
// min(SW/W, SH/H) with its sides rounded to nearest and centred (offsets rounded
// down); and as the backdrop, scaled by max(SW/W, SH/H) and cut to the screen
// from its middle.
struct ComposeGeometry {
  int fitWidth = 0, fitHeight = 0;
  int fitX = 0, fitY = 0;
  int64_t coverWidth = 0, coverHeight = 0;
  int64_t cropX = 0, cropY = 0;
};
ComposeGeometry ComposeFor(int width, int height, ScreenSize screen);
// The same backdrop with the picture at its own size, centred (offsets rounded down).
ComposeGeometry WholeFor(int width, int height, ScreenSize screen);

// The smallest JPEG decode scale, in eighths (1, 2, 4 or 8: the decoder's
// fast ones), whose picture (`width` x `height` as stored, each side scaled
// and rounded up) still has at least `fitWidth` x `fitHeight` pixels.
int DecodeEighths(int width, int height, int fitWidth, int fitHeight);

// Makes a screen-sized picture from a decoded one: the picture whole, over a
// backdrop of itself that covers the screen, blurred like a Gaussian of
// sigma = SH/40 and darkened to three quarters, and hands it to a target, 24
// bits, top row first. It takes the picture as the decoder gives it, turns it
// by its orientation itself, and holds only the fitted picture, a coarse grid
// of the backdrop and the rows its filters need. A picture whose rows stay
// rows, top first (orientations 1 and 2), goes to the target row by row as
// each screen row's part of it and of the backdrop is final, on the thread
// that makes it, so writing it overlaps the decoding; any other at Finish.
class ComposedSink : public RowSink {
 public:
  // `width` x `height`: the picture as shown at full size. The decoder gives it
  // as stored, turned by `orientation` (1 to 8), its sides scaled by
  // `decodeScale`.
  ComposedSink(int width, int height, int orientation, double decodeScale, ScreenSize screen, RowSink& target);
  // The picture placed by `geometry`; at its own size it is copied pixel for pixel.
  ComposedSink(int width, int height, int orientation, double decodeScale, ScreenSize screen,
               const ComposeGeometry& geometry, RowSink& target);
  ~ComposedSink() override;

  // Begins the target too, where the picture goes to it as it is made.
  bool Begin(int width, int height, int bitsPerPixel, const std::vector<PaletteEntry>& palette) override;
  // False once the target has stopped.
  bool Row(int y, const uint8_t* pixels) override;
  // Once every row has come: the rest of the screen-sized picture into the
  // target. False when the target stopped it.
  bool Finish();

 private:
  void Prepare();  // the filters and buffers for the decoded picture
  void Place(int storedY, const uint8_t* samples);
  bool Final(int y) const;  // screen row y's backdrop lines and fitted row
  void HandOn(int y);

  ScreenSize screen;
  ComposeGeometry geometry;
  int orientation;
  double decodeScale;
  bool sideways;
  int storedWidth, storedHeight;          // the picture at full size
  int fitStoredWidth, fitStoredHeight;    // the fitted picture, as stored
  int gridStep;                           // screen pixels a backdrop grid cell spans
  int gridWidth = 0, gridHeight = 0;      // as stored
  int decodedWidth = 0, decodedHeight = 0;
  TrueColourRow trueColour;
  RowSink& target;
  bool asItComes = false;                 // each screen row goes to the target once it is final
  bool stopped = false;                   // the target returned false
  int nextRow = 0;                        // the first screen row not yet handed on
  int fittedRows = 0;                     // fitted rows placed, where rows stay rows

  ZeroedBytes fitted;                     // the fitted picture as shown, 24 bits
  std::vector<uint8_t> storedRow;         // a fitted row as stored
  std::vector<uint8_t> row;               // a screen row on its way to the target
  std::unique_ptr<RowByRowBlur> blur;     // the backdrop, gridWidth x gridHeight, blurred as it comes
  std::unique_ptr<BackdropRows> backdropRows;
  std::unique_ptr<Resampler> fitting;
  std::unique_ptr<Resampler> backdrop;
};

}  // namespace quellar
