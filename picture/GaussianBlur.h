#pragma once
#include <cstddef>
#include <vector>

namespace quellar {

// Blurs `pixels` (`width` x `height`, three floats each, rows top first) in
// place with a Gaussian of `sigma` pixels, cut off at three sigma, in two
// separable passes; beyond the edges the edge pixels repeat.
void GaussianBlur(std::vector<float>& pixels, int width, int height, double sigma);

// The same blur for a picture whose rows come one at a time, top first: each
// row is blurred across as it comes, and down once the rows below it that the
// blur reaches have come, so that little is left to do after the last.
class RowByRowBlur {
 public:
  RowByRowBlur(int width, int height, double sigma);
  // Row `y` (width x 3 floats), the rows before it having come.
  void Row(int y, const float* row);
  // The whole picture blurred, rows that never came counting as black.
  const std::vector<float>& Finish();
  // The rows blurred down too, top first, which hold their final levels
  // (every row after Finish), in the picture's place: width x 3 floats a row.
  int RowsBlurred() const { return rowsDown; }
  const float* Blurred() const { return blurred.data(); }

 private:
  void Down(int y);
  float* Across(int y);  // row y blurred across, in a ring of the rows a row down reaches

  int width, height;
  size_t rowFloats;
  std::vector<float> kernel;
  int radius;
  std::vector<float> padded;   // a row with its edge pixels repeated `radius` times either side
  std::vector<float> across;   // the last 2 * radius + 1 rows blurred across, row y at y % (2 * radius + 1)
  std::vector<float> blurred;  // the rows blurred down too
  int rowsCome = 0, rowsDown = 0;
};

}  // namespace quellar
