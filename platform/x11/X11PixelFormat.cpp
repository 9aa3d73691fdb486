/*
 * Turns 0x00RRGGBB words into the pixels of another TrueColor layout. The constructor builds a
 * table for each channel from its mask, so that a pixel costs three lookups. Convert chooses the
 * pixel type once per call, and ConvertRows then walks the rows.
 */
#include "platform/x11/X11PixelFormat.h"

#include <bit>
#include <cstring>

namespace {

template <typename TPixel>
void ConvertRows(const TX11PixelFormat& format, const std::uint32_t* source, std::ptrdiff_t sourceStride,
                 char* target, std::ptrdiff_t targetStride, const TRect& part) {
  for (int y = part.Top; y < part.Bottom; ++y) {
    // The source stride counts words, the target stride bytes.
    const std::uint32_t* from = source + y * sourceStride + part.Left;
    char* to = target + y * targetStride + part.Left * static_cast<std::ptrdiff_t>(sizeof(TPixel));
    for (int x = 0; x < part.Width(); ++x) {
      const auto pixel = static_cast<TPixel>(format.Pixel(from[x]));
      // The target rows are bytes: a plain store might be unaligned.
      std::memcpy(to + x * static_cast<std::ptrdiff_t>(sizeof(TPixel)), &pixel, sizeof(TPixel));
    }
  }
}

}  // namespace

TX11PixelFormat::TX11PixelFormat(unsigned long redMask, unsigned long greenMask, unsigned long blueMask,
                                 int bitsPerPixel)
    : FRed(ChannelTable(redMask)),
      FGreen(ChannelTable(greenMask)),
      FBlue(ChannelTable(blueMask)),
      FBytesPerPixel(bitsPerPixel / 8) {}

TX11PixelFormat::TChannel TX11PixelFormat::ChannelTable(unsigned long mask) {
  TChannel table{};
  const auto bits = static_cast<std::uint32_t>(mask);
  // An empty mask has no lowest bit: the shift would be 32, which is undefined for a 32-bit value.
  if (bits == 0) return table;
  const int shift = std::countr_zero(bits);
  const int width = std::popcount(bits);
  for (std::uint32_t value = 0; value < 256; ++value) {
    std::uint32_t channel = 0;
    // For mask 0xF800 the shift is 11 and the width 5: 0xFF becomes 0x1F, then 0xF800. For a width
    // of 10, 0x80 becomes 0x200 from the first round and 0x002 from the second, together 0x202.
    if (width <= 8) {
      channel = value >> (8 - width);
    } else {
      // Repeat the top bits below: 0xFF becomes all ones, 0x80 lands just above the middle.
      for (int filled = 0; filled < width; filled += 8)
        channel |= width - filled >= 8 ? value << (width - filled - 8) : value >> (8 - (width - filled));
    }
    table[value] = (channel << shift) & bits;
  }
  return table;
}

void TX11PixelFormat::Convert(const std::uint32_t* source, std::ptrdiff_t sourceStride, char* target,
                              std::ptrdiff_t targetStride, const TRect& part) const {
  switch (FBytesPerPixel) {
    case 1:
      ConvertRows<std::uint8_t>(*this, source, sourceStride, target, targetStride, part);
      break;
    case 2:
      ConvertRows<std::uint16_t>(*this, source, sourceStride, target, targetStride, part);
      break;
    default:
      ConvertRows<std::uint32_t>(*this, source, sourceStride, target, targetStride, part);
      break;
  }
}
