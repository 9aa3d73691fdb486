// The glow's fall-off from a disc's centre, worked out once per radius and kept by whoever draws
// with it (the particle system for its particles), so that separate systems share nothing.
#pragma once

#include <vector>

class TGlowFalloff {
 public:
  // Up to this radius single precision gives the glow exactly (see GlowFalloff.cpp); beyond it
  // there is no table.
  static constexpr int FloatExactRadius = 209;

  // For rows dy = 0 ... r-1 of a disc, 2r - 1 columns each (column X + k at r - 1 + k): the
  // smallest float not below (dy^2 + k^2) / r^2. Kept for the radius asked for last; a frame
  // asks for one radius only. Valid until the next call with another radius.
  const float* Rows(int r);

 private:
  std::vector<float> Table;
  int TableRadius = 0;
};
