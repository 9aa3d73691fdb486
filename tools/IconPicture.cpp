#include "tools/IconPicture.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "engine/TParticle.h"
#include "platform/ExtCtrls.h"

namespace {

struct TDot {
  int X;
  int Y;
  int Radius;
  TColor Color;  // 0x00BBGGRR
};

// One big glow and a few small ones drifting around it, placed on a 32 x 32 grid.
constexpr int GridSize = 32;
constexpr TDot Dots[] = {
    {15, 16, 13, 0x0000FF80},
    {26, 6, 5, 0x00FF8000},
    {6, 25, 5, 0x00FF40C0},
    {27, 27, 4, 0x0000C0FF},
};

// Every size is drawn at least this large and averaged down: the engine's glow is never
// smaller than TParticle::MinGlowRadius, and a small icon needs smaller ones, and round.
constexpr int MinDrawnSize = 256;

// The glow of one dot on black, side x side. The engine sizes a glow by the surface's height; a
// tall strip gives the radius we want, and the rows around the dot are the picture.
std::vector<std::uint32_t> Glow(const TDot& dot, int side) {
  // The middle of the dot's grid cell, and its radius, at this side.
  const int x = (2 * dot.X + 1) * side / (2 * GridSize);
  const int y = (2 * dot.Y + 1) * side / (2 * GridSize);
  const int radius = dot.Radius * side / GridSize;
  const int height = radius * 100;
  TImage image(nullptr, nullptr);
  image.SetBounds(0, 0, side, height);
  image.Picture.Bitmap.SetWidth(side);
  image.Picture.Bitmap.SetHeight(height);
  TGlowFalloff falloff;
  TParticle particle(&image, falloff);
  particle.X = x;
  particle.Y = height / 2;
  particle.DrawGlowRows(dot.Color, 0, height);
  std::vector<std::uint32_t> pixels;
  for (int row = 0; row < side; ++row) {
    const std::uint32_t* line = image.Picture.Bitmap.ScanLine(height / 2 - y + row);
    pixels.insert(pixels.end(), line, line + side);
  }
  return pixels;
}

std::uint32_t Channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

// All dots on black; where glows overlap, the brighter channel wins.
std::vector<std::uint32_t> DrawDots(int side) {
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
  for (const TDot& dot : Dots) {
    const std::vector<std::uint32_t> glow = Glow(dot, side);
    for (std::size_t i = 0; i < picture.size(); ++i) {
      std::uint32_t mixed = 0;
      for (int shift = 0; shift < 24; shift += 8)
        mixed |= std::max(Channel(picture[i], shift), Channel(glow[i], shift)) << shift;
      picture[i] = mixed;
    }
  }
  return picture;
}

// Straight alpha from the brightness: full colour faded by alpha looks on black just as the
// engine drew it, and the black around the dots disappears.
std::uint32_t Transparent(std::uint32_t pixel) {
  const std::uint32_t alpha = std::max({Channel(pixel, 16), Channel(pixel, 8), Channel(pixel, 0)});
  std::uint32_t result = alpha << 24;
  if (alpha == 0) return result;
  for (int shift = 0; shift < 24; shift += 8) result |= (Channel(pixel, shift) * 255 + alpha / 2) / alpha << shift;
  return result;
}

}  // namespace

TIconPicture DrawIconPicture(int size) {
  if (size < 1 || size > MaxIconSize)
    throw std::invalid_argument("an icon is 1 to " + std::to_string(MaxIconSize) + " pixels wide, not " +
                                std::to_string(size));
  const int scale = (MinDrawnSize + size - 1) / size;
  const int side = size * scale;
  const std::vector<std::uint32_t> drawn = DrawDots(side);

  TIconPicture icon;
  icon.Size = size;
  const std::uint32_t cells = static_cast<std::uint32_t>(scale * scale);
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      std::uint32_t sums[3] = {0, 0, 0};
      for (int y = row * scale; y < (row + 1) * scale; ++y)
        for (int x = column * scale; x < (column + 1) * scale; ++x)
          for (int c = 0; c < 3; ++c) sums[c] += Channel(drawn[static_cast<std::size_t>(y * side + x)], 8 * c);
      std::uint32_t average = 0;
      for (int c = 0; c < 3; ++c) average |= (sums[c] + cells / 2) / cells << (8 * c);
      icon.Pixels.push_back(Transparent(average));
    }
  }
  return icon;
}
