// The glow's per-channel falloff, ch - (ch * d2) / r2 with truncating division, computed by
// exact reciprocal multiplication: floor(n / r2) == (n * M) >> S for every n the glow can
// produce, with M = floor(2^S / r2) + 1 and S = N + ceil(log2 r2) when n < 2^N. That holds
// while n * M fits in 64 bits (radius below about 2900); larger radii divide plainly.
#pragma once

#include <bit>
#include <cstdint>

#include "platform/Types.h"

class TGlowDivider {
 public:
  TGlowDivider(TColor color, std::int64_t r2)
      : R(color & 0xFF), G((color >> 8) & 0xFF), B((color >> 16) & 0xFF), R2(static_cast<std::uint64_t>(r2)) {
    const std::uint64_t largest = 255 * R2;
    const int n = static_cast<int>(std::bit_width(largest));
    Exact = 2 * n + 2 <= 64;
    if (!Exact) return;
    Shift = n + static_cast<int>(std::bit_width(R2 - 1));
    const std::uint64_t m = (std::uint64_t{1} << Shift) / R2 + 1;
    RM = R * m;
    GM = G * m;
    BM = B * m;
  }

  // The pixel word 0x00RRGGBB at squared distance d2 (0 <= d2 < r2).
  std::uint32_t Pixel(std::int64_t d2) const {
    const auto d = static_cast<std::uint64_t>(d2);
    if (Exact) {
      return static_cast<std::uint32_t>(((R - ((d * RM) >> Shift)) << 16) | ((G - ((d * GM) >> Shift)) << 8) |
                                        (B - ((d * BM) >> Shift)));
    }
    return static_cast<std::uint32_t>(((R - R * d / R2) << 16) | ((G - G * d / R2) << 8) | (B - B * d / R2));
  }

 private:
  std::uint64_t R, G, B;
  std::uint64_t R2;
  bool Exact = false;
  int Shift = 0;
  std::uint64_t RM = 0, GM = 0, BM = 0;
};
