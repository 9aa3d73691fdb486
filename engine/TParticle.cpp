#include "engine/TParticle.h"

#include <algorithm>
#include <vector>

#include "engine/GlowDivider.h"
#include "platform/Random.h"

TParticle::TParticle(TImage* image) : Image(image) { Reset(); }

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

// Each channel becomes ch - (ch * d2) / r2, truncated, for d2 < r2 (GlowDivider). A row is
// symmetric around X, so its right half is computed once and written to both sides.
void TParticle::DrawGlowRows(TColor color, int first, int last) const {
  const int width = Image->Width();
  const int height = Image->Height();
  const int r = GlowRadius(height);
  const std::int64_t r2 = static_cast<std::int64_t>(r) * r;

  const int top = std::max({0, Y - r, first});
  const int bottom = std::min({Y + r, height, last});
  const int left = std::max(0, X - r);
  const int right = std::min(X + r, width);
  if (top >= bottom || left >= right) return;

  // Grows only when a taller surface brings a larger radius.
  static std::vector<std::uint32_t> halfRow;
  if (halfRow.size() < static_cast<std::size_t>(r)) halfRow.resize(static_cast<std::size_t>(r));

  const TGlowDivider divider(color, r2);
  TBitmap& bitmap = Image->Picture.Bitmap;
  for (int row = top; row < bottom; ++row) {
    const std::int64_t dy2 = static_cast<std::int64_t>(row - Y) * (row - Y);
    int reach = 0;  // columns X - reach + 1 ... X + reach - 1 lie inside the disc
    for (; reach < r && dy2 + static_cast<std::int64_t>(reach) * reach < r2; ++reach)
      halfRow[static_cast<std::size_t>(reach)] = divider.Pixel(dy2 + static_cast<std::int64_t>(reach) * reach);
    if (reach == 0) continue;
    std::uint32_t* line = bitmap.ScanLine(row);
    const int from = std::max(left, X - reach + 1);
    const int to = std::min(right, X + reach);
    for (int column = from; column < to; ++column)
      line[column] = halfRow[static_cast<std::size_t>(column < X ? X - column : column - X)];
  }
}
