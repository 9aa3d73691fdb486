#include "engine/GlowFalloff.h"

#include <cmath>
#include <cstddef>

// Why FloatExactRadius holds: with f the smallest float not below d2 / r2, ch * f exceeds
// ch * d2 / r2 by less than 255 * 2^-24 and rounds by at most 2^-17, together less than the
// 1 / r2 that separates a quotient from the next integer.
const float* TGlowFalloff::Rows(int r) {
  if (r != TableRadius) {
    const int span = 2 * r - 1;
    Table.resize(static_cast<std::size_t>(r) * static_cast<std::size_t>(span));
    const double r2 = static_cast<double>(r) * r;
    for (int dy = 0; dy < r; ++dy) {
      for (int k = 1 - r; k < r; ++k) {
        const double d2 = static_cast<double>(dy) * dy + static_cast<double>(k) * k;
        float f = static_cast<float>(d2 / r2);
        if (static_cast<double>(f) * r2 < d2) f = std::nextafter(f, 1.0f);
        Table[static_cast<std::size_t>(dy * span + k + r - 1)] = f;
      }
    }
    TableRadius = r;
  }
  return Table.data();
}
