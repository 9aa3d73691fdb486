// The pixels of a TrueColor visual whose channels differ from the bitmap's 0x00RRGGBB words
// (16-bit, 30-bit, blue-first): each 8-bit channel goes to its mask through a table, keeping
// its top bits or, in a channel wider than 8 bits, repeating them so that full stays full.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/Types.h"

class TX11PixelFormat {
 public:
  // bitsPerPixel: 8, 16 or 32 (Supports says which).
  TX11PixelFormat(unsigned long redMask, unsigned long greenMask, unsigned long blueMask, int bitsPerPixel);

  static bool Supports(int bitsPerPixel) { return bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 32; }
  // True when 0x00RRGGBB words are this format's pixels as they are.
  static bool IsBitmapFormat(unsigned long redMask, unsigned long greenMask, unsigned long blueMask,
                             int bitsPerPixel) {
    return redMask == 0xFF0000 && greenMask == 0xFF00 && blueMask == 0xFF && bitsPerPixel == 32;
  }

  std::uint32_t Pixel(std::uint32_t rgb) const {
    return FRed[(rgb >> 16) & 0xFF] | FGreen[(rgb >> 8) & 0xFF] | FBlue[rgb & 0xFF];
  }
  // Writes the pixels of part (bitmap coordinates) from source rows (sourceStride words apart)
  // to the same place in target rows (targetStride bytes apart).
  void Convert(const std::uint32_t* source, std::ptrdiff_t sourceStride, char* target, std::ptrdiff_t targetStride,
               const TRect& part) const;

 private:
  using TChannel = std::array<std::uint32_t, 256>;
  static TChannel ChannelTable(unsigned long mask);

  TChannel FRed;
  TChannel FGreen;
  TChannel FBlue;
  int FBytesPerPixel;
};
