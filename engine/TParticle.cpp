#include "engine/TParticle.h"

#include <algorithm>
#include <cstddef>

#include "platform/Random.h"

TParticle::TParticle(TImage* image, TGlowFalloff& falloff) : Image(image), Falloff(&falloff) { Reset(); }

void TParticle::Reset() {
  const auto width = static_cast<std::uint32_t>(Image->Width());
  const auto height = static_cast<std::uint32_t>(Image->Height());
  X = static_cast<std::int32_t>(Random(width));
  Y = static_cast<std::int32_t>(Random(height));
  DX = Random(2) != 0 ? static_cast<std::int32_t>(Random(5)) + 1 : -1 - static_cast<std::int32_t>(Random(5));
  DY = Random(2) != 0 ? static_cast<std::int32_t>(Random(5)) + 1 : -1 - static_cast<std::int32_t>(Random(5));
  // The first draw lands in the blue byte, the second in green, the third in red.
  const std::uint32_t blue = Random(256) << 16;
  const std::uint32_t green = Random(256) << 8;
  Color = blue | green | Random(256);
}

void TParticle::Step(TColor color) {
  DrawGlow(color);
  Move();
}

void TParticle::Move() {
  X += DX;
  Y += DY;
  if (X < 0 || X > Image->Width() || Y < 0 || Y > Image->Height()) {
    X = static_cast<std::int32_t>(Random(static_cast<std::uint32_t>(Image->Width())));
    Y = static_cast<std::int32_t>(Random(static_cast<std::uint32_t>(Image->Height())));
  }
}

void TParticle::DrawGlow(TColor color) const { DrawGlowRows(color, 0, Image->Height()); }

namespace {

// Beyond the float limit (surfaces over 20 999 pixels high, which nobody has yet): the
// formula as it stands, three divisions a pixel.
std::uint32_t DividedPixel(TColor color, std::int64_t d2, std::int64_t r2) {
  const auto channel = [&](int shift) {
    const std::int64_t value = (color >> shift) & 0xFF;
    return static_cast<std::uint32_t>(value - value * d2 / r2);
  };
  return channel(0) << 16 | channel(8) << 8 | channel(16);
}

std::uint32_t FalloffPixel(std::uint32_t pixel, float red, float green, float blue, float falloff) {
  const auto drop = [falloff](float channel) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(channel * falloff));
  };
  // Each channel drops by at most its own value, so no borrow crosses into the next one.
  return pixel - ((drop(red) << 16) | (drop(green) << 8) | drop(blue));
}

}  // namespace

// Each channel becomes ch - (ch * d2) / r2, truncated, for d2 < r2: by the fall-off table where
// single precision is exact, by plain division beyond. Rows Y - dy and Y + dy are equal, so each
// value is computed once for both.
void TParticle::DrawGlowRows(TColor color, int first, int last) const {
  TBitmap& bitmap = Image->Picture.Bitmap;
  const int r = GlowRadius(Image->Height());
  const std::int64_t r2 = static_cast<std::int64_t>(r) * r;
  // The bitmap has the image's size, unless the memory for that could not be had: then it
  // kept an older one, and nothing may be drawn past it.
  const int width = std::min(Image->Width(), bitmap.Width());
  const int height = std::min(Image->Height(), bitmap.Height());

  const int top = std::max({0, Y - r, first});
  const int bottom = std::min({Y + r, height, last});
  const int left = std::max(0, X - r);
  const int right = std::min(X + r, width);
  if (top >= bottom || left >= right) return;

  // The distances from Y of rows top ... bottom-1 (row Y - r lies outside the disc).
  const int nearest = top > Y ? top - Y : (bottom <= Y ? Y - bottom + 1 : 0);
  const int farthest = std::min(std::max(Y - top, bottom - 1 - Y), r - 1);

  const bool inFloat = r <= TGlowFalloff::FloatExactRadius;
  const float* const table = inFloat ? Falloff->Rows(r) : nullptr;
  const std::uint32_t pixel = ColorToPixel(color);
  const float red = static_cast<float>(color & 0xFF);
  const float green = static_cast<float>((color >> 8) & 0xFF);
  const float blue = static_cast<float>((color >> 16) & 0xFF);
  int reach = r;  // columns X - reach + 1 ... X + reach - 1 lie inside the disc
  for (int dy = nearest; dy <= farthest; ++dy) {
    const std::int64_t dy2 = static_cast<std::int64_t>(dy) * dy;
    while (dy2 + static_cast<std::int64_t>(reach - 1) * (reach - 1) >= r2) --reach;
    const int from = std::max(left, X - reach + 1);
    const int to = std::min(right, X + reach);
    if (from >= to) continue;
    // At least one of the two rows is in range; a stands for it, b for the other or it again.
    const int above = Y - dy;
    const int below = Y + dy;
    std::uint32_t* const a = bitmap.ScanLine(above >= top ? above : below) + from;
    std::uint32_t* const b = bitmap.ScanLine(below < bottom ? below : above) + from;
    const int count = to - from;
    if (!inFloat) {
      for (int i = 0; i < count; ++i) {
        const std::int64_t dx = from + i - X;
        a[i] = b[i] = DividedPixel(color, dy2 + dx * dx, r2);
      }
      continue;
    }
    const float* const falloff = table + static_cast<std::ptrdiff_t>(dy) * (2 * r - 1) + (r - 1) + (from - X);
    // Separate loops keep both free of overlapping stores, so both vectorise.
    if (a == b) {
      for (int i = 0; i < count; ++i) a[i] = FalloffPixel(pixel, red, green, blue, falloff[i]);
    } else {
      for (int i = 0; i < count; ++i) a[i] = b[i] = FalloffPixel(pixel, red, green, blue, falloff[i]);
    }
  }
}
