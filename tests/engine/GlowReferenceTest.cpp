#include <gtest/gtest.h>

#include <algorithm>

#include "LiteralGlow.h"
#include "TestSupport.h"
#include "engine/TParticles.h"
#include "platform/Random.h"

namespace {

using GlowReferenceTest = HeadlessTest;

// Whole frames against the literal drawing: clear to black, then each particle's glow in list
// order at its position before the move. Heights pick radii from 5 to 40, and 209 and 210 on
// either side of the float limit; the 30000-wide surface paints in bands of a few rows, so
// nearly every glow is split across bands.
TEST_F(GlowReferenceTest, FramesMatchTheLiteralFormulaBitForBit) {
  const struct {
    int Width, Height;
    std::uint32_t Count;
    bool RandomColors;
  } cases[] = {{64, 48, 30, true},   {335, 231, 100, true}, {193, 144, 50, false}, {800, 1000, 200, true},
               {97, 1500, 120, true}, {1200, 2500, 150, false}, {300, 4099, 60, true}, {1, 1, 5, true},
               {700, 3000, 400, true}, {5, 20950, 30, true}, {4, 21000, 30, false}, {30000, 60, 300, true}};
  for (const auto& c : cases) {
    auto image = MakeImage(c.Width, c.Height);
    auto literal = MakeImage(c.Width, c.Height);
    RandSeed = static_cast<std::uint32_t>(c.Width * 7919 + c.Height);
    TParticles particles(image.get(), false);
    particles.SetCount(c.Count);
    particles.SetUseRandomColor(c.RandomColors);
    particles.SetColor(0x00C08040);
    for (int frame = 0; frame < 4; ++frame) {
      literal->Canvas()->Brush.Color = clBlack;
      literal->Canvas()->FillRect(literal->ClientRect());
      for (const TParticle* p : particles.Particles())
        LiteralGlow(literal->Picture.Bitmap, p->X, p->Y, c.RandomColors ? p->GetColor() : 0x00C08040);
      particles.DrawFrame();
      ASSERT_EQ(Snapshot(image->Picture.Bitmap), Snapshot(literal->Picture.Bitmap))
          << c.Width << "x" << c.Height << " frame " << frame;
    }
  }
}

// Single discs of every colour channel value range, centred anywhere, with many radii.
TEST_F(GlowReferenceTest, RandomDiscsMatchTheLiteralFormula) {
  RandSeed = 2024;
  for (int radius = 5; radius <= 40; ++radius) {
    const int height = radius * 100 + static_cast<int>(Random(100));
    const int width = 1 + static_cast<int>(Random(3 * radius));
    auto fast = MakeImage(width, height);
    auto literal = MakeImage(width, height);
    TGlowFalloff falloff;
    for (int disc = 0; disc < 8; ++disc) {
      TParticle particle(fast.get(), falloff);
      particle.X = static_cast<int>(Random(static_cast<std::uint32_t>(width + 1)));
      particle.Y = static_cast<int>(Random(static_cast<std::uint32_t>(height + 1)));
      const TColor color = Random(0x1000000);
      LiteralGlow(literal->Picture.Bitmap, particle.X, particle.Y, color);
      particle.Step(color);
    }
    ASSERT_EQ(Snapshot(fast->Picture.Bitmap), Snapshot(literal->Picture.Bitmap)) << "radius " << radius;
  }
}

// Past the largest radius single precision holds, the glow is divided out plainly: the first
// radius beyond it, and one of a surface far higher than any screen.
TEST_F(GlowReferenceTest, RadiiBeyondTheFloatLimitMatchTheLiteralFormula) {
  for (const int r : {210, 3000}) {
    // A narrow strip through the disc's centre and its edge keeps the big one small.
    const int width = std::min(2 * r + 1, 48);
    auto fast = MakeImage(width, 100 * r);
    auto literal = MakeImage(width, 100 * r);
    TGlowFalloff falloff;
    TParticle particle(fast.get(), falloff);
    particle.X = width - 8;
    particle.Y = r;
    for (const TColor color : {0x00FFFFFFu, 0x00C08040u, 0x0001FF7Fu}) {
      particle.DrawGlowRows(color, 0, 2 * r);
      LiteralGlow(literal->Picture.Bitmap, particle.X, particle.Y, color);
      for (int row = 0; row < 2 * r; ++row) {
        const std::uint32_t* line = fast->Picture.Bitmap.ScanLine(row);
        ASSERT_TRUE(std::equal(line, line + width, literal->Picture.Bitmap.ScanLine(row)))
            << "radius " << r << " colour " << color << " row " << row;
      }
    }
  }
}

// The largest radius computed in single precision, for every channel value and every distance
// a disc holds.
TEST_F(GlowReferenceTest, LargestFloatRadiusMatchesForEveryChannelValue) {
  const int r = 209;
  auto fast = MakeImage(2 * r + 1, 100 * r);
  auto literal = MakeImage(2 * r + 1, 100 * r);
  TGlowFalloff falloff;
  TParticle particle(fast.get(), falloff);
  particle.X = r;
  particle.Y = r;
  for (std::uint32_t value = 0; value < 256; ++value) {
    const TColor grey = value * 0x010101;
    particle.DrawGlowRows(grey, 0, 2 * r);
    LiteralGlow(literal->Picture.Bitmap, r, r, grey);
    for (int row = 0; row < 2 * r; ++row) {
      const std::uint32_t* line = fast->Picture.Bitmap.ScanLine(row);
      ASSERT_TRUE(std::equal(line, line + 2 * r + 1, literal->Picture.Bitmap.ScanLine(row)))
          << "value " << value << " row " << row;
    }
  }
}

}  // namespace
