// A Windows .ico with one image: a BITMAPINFOHEADER, the colours bottom row first (BGRA), and
// the AND mask, whose set bits mark the fully transparent pixels.
#include <cstdint>

#include "tools/IconFiles.h"

namespace {

void Put16(std::vector<unsigned char>& out, unsigned value) {
  out.push_back(static_cast<unsigned char>(value));
  out.push_back(static_cast<unsigned char>(value >> 8));
}

void Put32(std::vector<unsigned char>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

}  // namespace

std::vector<unsigned char> IcoFileBytes(const TIconPicture& icon) {
  const auto size = static_cast<std::uint32_t>(icon.Size);
  const std::uint32_t maskRowBytes = (size + 31) / 32 * 4;  // rows padded to 32 bits
  const std::uint32_t colourBytes = size * size * 4;
  const std::uint32_t maskBytes = maskRowBytes * size;
  std::vector<unsigned char> ico;
  Put16(ico, 0);  // ICONDIR
  Put16(ico, 1);  // an icon
  Put16(ico, 1);  // one image
  ico.push_back(static_cast<unsigned char>(size));  // ICONDIRENTRY; 0 stands for 256
  ico.push_back(static_cast<unsigned char>(size));
  ico.push_back(0);  // no palette
  ico.push_back(0);
  Put16(ico, 1);   // planes
  Put16(ico, 32);  // bits per pixel
  Put32(ico, 40 + colourBytes + maskBytes);
  Put32(ico, 6 + 16);
  Put32(ico, 40);  // BITMAPINFOHEADER
  Put32(ico, size);
  Put32(ico, size * 2);  // the colour image and the mask, stacked
  Put16(ico, 1);
  Put16(ico, 32);
  Put32(ico, 0);  // BI_RGB
  Put32(ico, colourBytes + maskBytes);
  for (int i = 0; i < 4; ++i) Put32(ico, 0);

  std::vector<unsigned char> mask;
  for (std::uint32_t row = size; row-- > 0;) {  // bottom row first
    std::vector<unsigned char> maskRow(maskRowBytes, 0);
    for (std::uint32_t column = 0; column < size; ++column) {
      const std::uint32_t pixel = icon.Pixels[row * size + column];
      Put32(ico, pixel);  // 0xAARRGGBB, little-endian: B, G, R, A
      if (pixel >> 24 == 0) maskRow[column / 8] |= static_cast<unsigned char>(0x80 >> (column % 8));
    }
    mask.insert(mask.end(), maskRow.begin(), maskRow.end());
  }
  ico.insert(ico.end(), mask.begin(), mask.end());
  return ico;
}
