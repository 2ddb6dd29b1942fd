#pragma once
#include <vector>

namespace quellar {

// Blurs `pixels` (`width` x `height`, three floats each, rows top first) in
// place with a Gaussian of `sigma` pixels, cut off at three sigma, in two
// separable passes; beyond the edges the edge pixels repeat.
void GaussianBlur(std::vector<float>& pixels, int width, int height, double sigma);

}  // namespace quellar
