// The program's icon, drawn with the engine's own glow: a few coloured dots on a transparent
// ground, at any size. The Windows .ico and the Linux icon theme's PNG files share it.
#pragma once

#include <cstdint>
#include <vector>

struct TIconPicture {
  int Size = 0;
  // Size x Size pixels, top row first, 0xAARRGGBB with straight (not premultiplied) alpha.
  std::vector<std::uint32_t> Pixels;
};

// Sizes from 1 to MaxIconSize, the largest an icon theme commonly holds.
inline constexpr int MaxIconSize = 256;
TIconPicture DrawIconPicture(int size);
