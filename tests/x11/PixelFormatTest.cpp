/*
 * Checks how 0xRRGGBB colours become pixels for given channel masks, how a part of a bitmap is
 * converted into a padded buffer, and how one visual is chosen from a list. The inputs are plain
 * numbers and hand-filled XVisualInfo records, so no display is opened.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/x11/X11PixelFormat.h"
#include "platform/x11/X11Visual.h"

namespace {

// Narrow channels drop low bits without rounding. In 565, 0x123456 gives red 0x12 >> 3 = 2, green
// 0x34 >> 2 = 13 and blue 0x56 >> 3 = 10, together 0x11AA. Ten-bit channels append the top two
// bits again: 0x80 becomes 0x200 | 2 = 0x202, so 0xFF reaches the full 0x3FF.
TEST(PixelFormatTest, ChannelsKeepTheirTopBitsOrRepeatThemInWiderChannels) {
  const struct {
    const char* Name;
    unsigned long Red, Green, Blue;
    int BitsPerPixel;
    std::uint32_t Rgb, Pixel;
  } cases[] = {
      {"565", 0xF800, 0x07E0, 0x001F, 16, 0xFF0000, 0xF800},
      {"565", 0xF800, 0x07E0, 0x001F, 16, 0x00FF00, 0x07E0},
      {"565", 0xF800, 0x07E0, 0x001F, 16, 0x0000FF, 0x001F},
      {"565", 0xF800, 0x07E0, 0x001F, 16, 0x808080, 0x8410},
      {"565", 0xF800, 0x07E0, 0x001F, 16, 0x123456, 0x11AA},
      {"565", 0xF800, 0x07E0, 0x001F, 16, 0x070307, 0x0000},
      {"10-10-10", 0x3FF00000, 0x000FFC00, 0x000003FF, 32, 0xFF0000, 0x3FF00000},
      {"10-10-10", 0x3FF00000, 0x000FFC00, 0x000003FF, 32, 0x00FF00, 0x000FFC00},
      {"10-10-10", 0x3FF00000, 0x000FFC00, 0x000003FF, 32, 0x0000FF, 0x000003FF},
      {"10-10-10", 0x3FF00000, 0x000FFC00, 0x000003FF, 32, 0x808080, 0x20280A02},
      {"10-10-10", 0x3FF00000, 0x000FFC00, 0x000003FF, 32, 0x123456, 0x04834159},
      {"888", 0xFF0000, 0x00FF00, 0x0000FF, 32, 0x123456, 0x123456},
      {"888", 0xFF0000, 0x00FF00, 0x0000FF, 32, 0xFFFFFF, 0xFFFFFF},
      {"BGR 888", 0x0000FF, 0x00FF00, 0xFF0000, 32, 0x123456, 0x563412},
      {"BGR 888", 0x0000FF, 0x00FF00, 0xFF0000, 32, 0xFF0000, 0x0000FF},
      {"BGR 233", 0x07, 0x38, 0xC0, 8, 0xFF0000, 0x07},
      {"BGR 233", 0x07, 0x38, 0xC0, 8, 0x123456, 0x48},
  };
  for (const auto& c : cases) {
    const TX11PixelFormat format(c.Red, c.Green, c.Blue, c.BitsPerPixel);
    EXPECT_EQ(format.Pixel(c.Rgb), c.Pixel) << c.Name << std::hex << " of 0x" << c.Rgb;
  }
}

// Only the part is written, each pixel where the bitmap has it, in rows of the target's stride.
TEST(PixelFormatTest, ConvertWritesThePartAlone) {
  constexpr int Width = 5;
  constexpr int Height = 4;
  std::vector<std::uint32_t> bitmap(Width * Height);
  // The index goes into blue, so a pixel taken from the wrong place can show. 565 keeps index >>
  // 3: column 3 of row 1 has index 8 and becomes 0xF801.
  for (std::size_t i = 0; i < bitmap.size(); ++i) bitmap[i] = 0xFF0000 | static_cast<std::uint32_t>(i);
  constexpr std::ptrdiff_t TargetStride = 12;  // 10 bytes of pixels and padding
  std::vector<char> target(TargetStride * Height, 0x55);
  const TX11PixelFormat format(0xF800, 0x07E0, 0x001F, 16);
  // The source stride counts pixels, the target stride bytes. Right and bottom are exclusive:
  // columns 1 to 3 of rows 1 and 2.
  format.Convert(bitmap.data(), Width, target.data(), TargetStride, TRect{1, 1, 4, 3});
  for (int y = 0; y < Height; ++y) {
    // Runs to 6 pixels, one more than Width, so that the padding is checked for the 0x55 fill as
    // well.
    for (int x = 0; x < TargetStride / 2; ++x) {
      std::uint16_t pixel = 0;
      std::memcpy(&pixel, target.data() + y * TargetStride + x * 2, 2);
      const bool inside = x >= 1 && x < 4 && y >= 1 && y < 3;
      const auto expected = inside ? static_cast<std::uint16_t>(0xF800 | (y * Width + x) >> 3) : std::uint16_t{0x5555};
      EXPECT_EQ(pixel, expected) << x << "," << y;
    }
  }
}

// The masks stay zero: id, class and depth are all that the cases below set.
XVisualInfo Visual(VisualID id, int c_class, int depth) {
  XVisualInfo info{};
  info.visualid = id;
  info.c_class = c_class;
  info.depth = depth;
  return info;
}

// A TrueColor default wins even over a 24-bit visual. Otherwise the cases want 24 before 8, 32
// before 30 and 16 before 8, and never a DirectColor visual, whatever its depth. The ids start at
// 1, which leaves 0 free to mean that nothing was chosen.
TEST(PixelFormatTest, TheDefaultVisualWhenTrueColourElseTheLikeliestDepth) {
  const struct {
    const char* Name;
    std::vector<XVisualInfo> Visuals;
    VisualID Default;
    VisualID Chosen;  // 0: none
  } cases[] = {
      {"default 16", {Visual(1, TrueColor, 24), Visual(2, TrueColor, 16)}, 2, 2},
      {"default 30", {Visual(1, DirectColor, 30), Visual(2, TrueColor, 30), Visual(3, TrueColor, 24)}, 2, 2},
      {"8-bit mapped, 24 there", {Visual(1, PseudoColor, 8), Visual(2, TrueColor, 8), Visual(3, TrueColor, 24)}, 1, 3},
      {"32 before 30", {Visual(1, PseudoColor, 8), Visual(2, TrueColor, 30), Visual(3, TrueColor, 32)}, 1, 3},
      {"16 before 8", {Visual(1, PseudoColor, 8), Visual(2, TrueColor, 8), Visual(3, TrueColor, 16)}, 1, 3},
      {"8-bit TrueColor alone", {Visual(1, PseudoColor, 8), Visual(2, TrueColor, 8)}, 1, 2},
      {"no TrueColor", {Visual(1, PseudoColor, 8), Visual(2, StaticGray, 8), Visual(3, DirectColor, 24)}, 1, 0},
      {"no visual", {}, 1, 0},
  };
  for (const auto& c : cases) {
    const XVisualInfo* chosen = ChooseVisual(c.Visuals.data(), static_cast<int>(c.Visuals.size()), c.Default);
    EXPECT_EQ(chosen != nullptr ? chosen->visualid : 0, c.Chosen) << c.Name;
  }
}

}  // namespace
