// The glow as its formula reads, one division per channel and pixel: the yardstick the
// engine's fast drawing must match bit for bit (tests) and is timed against (benchmarks).
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/TParticle.h"
#include "platform/Graphics.h"

inline void LiteralGlow(TBitmap& bitmap, int x, int y, TColor color) {
  const int width = bitmap.Width();
  const int height = bitmap.Height();
  const int r = TParticle::GlowRadius(height);
  const std::int64_t r2 = static_cast<std::int64_t>(r) * r;
  const std::int64_t red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
  for (int row = std::max(0, y - r); row < std::min(y + r, height); ++row) {
    for (int column = std::max(0, x - r); column < std::min(x + r, width); ++column) {
      const std::int64_t d2 = static_cast<std::int64_t>(row - y) * (row - y) +
                              static_cast<std::int64_t>(column - x) * (column - x);
      if (d2 >= r2) continue;
      const auto r1 = static_cast<std::uint32_t>(red - red * d2 / r2);
      const auto g1 = static_cast<std::uint32_t>(green - green * d2 / r2);
      const auto b1 = static_cast<std::uint32_t>(blue - blue * d2 / r2);
      bitmap.ScanLine(row)[column] = (r1 << 16) | (g1 << 8) | b1;
    }
  }
}
