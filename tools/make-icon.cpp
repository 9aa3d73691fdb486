// Draws the program's icon with the engine's own glow and writes it as a Windows .ico file:
// one 32 x 32 image at 32 bits per pixel, its alpha taken from the brightness so that the
// black around the dots disappears.
//
//   glimmerdust-make-icon OUTPUT.ico
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "engine/TParticle.h"
#include "platform/ExtCtrls.h"

namespace {

constexpr int Size = 32;

struct TDot {
  int X;
  int Y;
  int Radius;
  TColor Color;  // 0x00BBGGRR
};

// One big glow and a few small ones drifting around it.
constexpr TDot Dots[] = {
    {15, 16, 13, 0x0000FF80},
    {26, 6, 5, 0x00FF8000},
    {6, 25, 5, 0x00FF40C0},
    {27, 27, 4, 0x0000C0FF},
};

// The engine sizes a glow by the surface's height; a tall strip gives the radius we want, and
// the rows around the dot are the picture.
std::vector<std::uint32_t> Glow(const TDot& dot) {
  const int height = dot.Radius * 100;
  TImage image(nullptr, nullptr);
  image.SetBounds(0, 0, Size, height);
  image.Picture.Bitmap.SetWidth(Size);
  image.Picture.Bitmap.SetHeight(height);
  TParticle particle(&image);
  particle.X = dot.X;
  particle.Y = height / 2;
  particle.DrawGlowRows(dot.Color, 0, height);
  std::vector<std::uint32_t> pixels;
  for (int row = 0; row < Size; ++row) {
    const std::uint32_t* line = image.Picture.Bitmap.ScanLine(height / 2 - dot.Y + row);
    pixels.insert(pixels.end(), line, line + Size);
  }
  return pixels;
}

void Put16(std::vector<unsigned char>& out, unsigned value) {
  out.push_back(static_cast<unsigned char>(value));
  out.push_back(static_cast<unsigned char>(value >> 8));
}

void Put32(std::vector<unsigned char>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.ico\n", argv[0]);
    return 2;
  }

  // Where glows overlap, the brighter channel wins.
  std::vector<std::uint32_t> picture(Size * Size, 0);
  for (const TDot& dot : Dots) {
    const std::vector<std::uint32_t> glow = Glow(dot);
    for (std::size_t i = 0; i < picture.size(); ++i) {
      std::uint32_t mixed = 0;
      for (int shift = 0; shift < 24; shift += 8)
        mixed |= std::max((picture[i] >> shift) & 0xFF, (glow[i] >> shift) & 0xFF) << shift;
      picture[i] = mixed;
    }
  }

  const std::uint32_t xorBytes = Size * Size * 4;
  const std::uint32_t andBytes = Size * Size / 8;  // rows of 32 bits need no padding
  std::vector<unsigned char> ico;
  Put16(ico, 0);  // ICONDIR
  Put16(ico, 1);  // an icon
  Put16(ico, 1);  // one image
  ico.push_back(Size);  // ICONDIRENTRY
  ico.push_back(Size);
  ico.push_back(0);  // no palette
  ico.push_back(0);
  Put16(ico, 1);   // planes
  Put16(ico, 32);  // bits per pixel
  Put32(ico, 40 + xorBytes + andBytes);
  Put32(ico, 6 + 16);
  Put32(ico, 40);  // BITMAPINFOHEADER
  Put32(ico, Size);
  Put32(ico, Size * 2);  // the colour image and the mask, stacked
  Put16(ico, 1);
  Put16(ico, 32);
  Put32(ico, 0);  // BI_RGB
  Put32(ico, xorBytes + andBytes);
  for (int i = 0; i < 4; ++i) Put32(ico, 0);

  std::vector<unsigned char> mask;
  for (int row = Size - 1; row >= 0; --row) {  // bottom row first
    std::uint32_t maskRow = 0;
    for (int column = 0; column < Size; ++column) {
      const std::uint32_t pixel = picture[static_cast<std::size_t>(row * Size + column)];
      const std::uint32_t red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
      const std::uint32_t alpha = std::max({red, green, blue});
      // Straight alpha: full colour, faded by alpha, looks on black just as the engine drew it.
      auto full = [alpha](std::uint32_t channel) { return alpha == 0 ? 0 : (channel * 255 + alpha / 2) / alpha; };
      ico.push_back(static_cast<unsigned char>(full(blue)));
      ico.push_back(static_cast<unsigned char>(full(green)));
      ico.push_back(static_cast<unsigned char>(full(red)));
      ico.push_back(static_cast<unsigned char>(alpha));
      if (alpha == 0) maskRow |= 0x80000000u >> column;
    }
    for (int shift = 24; shift >= 0; shift -= 8) mask.push_back(static_cast<unsigned char>(maskRow >> shift));
  }
  ico.insert(ico.end(), mask.begin(), mask.end());

  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(ico.data()), static_cast<std::streamsize>(ico.size()));
  if (!file) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
