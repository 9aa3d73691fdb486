/*
 * Converts between buffer pixels and surface units, keeping no state.
 */
#include "platform/wayland/SurfaceScale.h"

#include <algorithm>
#include <cmath>

// At scale 2, 5 pixels give (5 + 1) / 2 = 3.
int SurfaceLength(int pixels, int scale) { return (std::max(pixels, 1) + scale - 1) / scale; }

int BufferScale(const std::vector<int>& entered, int likely, bool compositorScales) {
  if (!compositorScales) return 1;
  const int finest = entered.empty() ? likely : *std::max_element(entered.begin(), entered.end());
  return std::max(finest, 1);
}

TPoint PixelAt(double x, double y, int scale) {
  // A plain cast would turn -0.5 into 0, not -1.
  return {static_cast<int>(std::floor(x * scale)), static_cast<int>(std::floor(y * scale))};
}
