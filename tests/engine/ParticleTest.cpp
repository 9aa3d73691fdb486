#include <gtest/gtest.h>

#include "LiteralGlow.h"
#include "TestSupport.h"
#include "engine/TParticle.h"
#include "platform/Random.h"

namespace {

// Particles draw with a fall-off table their system owns; here the fixture owns one.
struct ParticleTest : HeadlessTest {
  TGlowFalloff Falloff;

  // A particle with a given state, painted once by Step (which then moves it).
  TParticle PaintedAt(TImage& image, int x, int y, TColor color, int dx = 1, int dy = 1) {
    TParticle particle(&image, Falloff);
    particle.X = x;
    particle.Y = y;
    particle.DX = dx;
    particle.DY = dy;
    particle.Step(color);
    return particle;
  }
};

TEST_F(ParticleTest, GlowRadiusFollowsTheSurfaceHeight) {
  const struct {
    int Height, Radius;
  } cases[] = {{2160, 21}, {1080, 10}, {1000, 10}, {768, 7}, {600, 6}, {599, 5}, {499, 5}, {144, 5}, {0, 5}};
  for (const auto& c : cases) EXPECT_EQ(TParticle::GlowRadius(c.Height), c.Radius) << c.Height;
}

TEST_F(ParticleTest, GlowFallsOffWithTheSquaredDistanceAndSwapsBytes) {
  auto image = MakeImage(300, 1080);  // r = 10
  TBitmap& bitmap = image->Picture.Bitmap;
  PaintedAt(*image, 100, 100, 0x0000FF00);
  EXPECT_EQ(PixelAt(bitmap, 100, 100), 0x0000FF00u);
  EXPECT_EQ(PixelAt(bitmap, 107, 101), 0x00008000u);  // d2 = 50: 255 - 255 * 50 / 100 = 128
  EXPECT_EQ(PixelAt(bitmap, 105, 105), 0x00008000u);
  EXPECT_EQ(PixelAt(bitmap, 110, 100), 0u);  // d2 = r2 is outside
  EXPECT_EQ(PixelAt(bitmap, 108, 106), 0u);  // d2 = 100

  PaintedAt(*image, 200, 100, 0x000000FF);  // pure red TColor
  EXPECT_EQ(PixelAt(bitmap, 200, 100), 0x00FF0000u);
  PaintedAt(*image, 200, 500, 0x00FF0000);  // pure blue TColor
  EXPECT_EQ(PixelAt(bitmap, 200, 500), 0x000000FFu);
}

TEST_F(ParticleTest, GlowIsClippedAtEveryEdgeAndNothingElseIsWritten) {
  const int width = 40, height = 30;  // r = 5
  const struct {
    int X, Y;
  } positions[] = {{0, 0}, {width, 0}, {0, height}, {width, height}, {width, 15}, {0, 15}, {20, 0}, {20, height}, {2, 28}};
  for (const auto& p : positions) {
    auto fast = MakeImage(width, height);
    auto literal = MakeImage(width, height);
    fast->Canvas()->Brush.Color = 0x00123456;
    fast->Canvas()->FillRect(fast->ClientRect());
    literal->Canvas()->Brush.Color = 0x00123456;
    literal->Canvas()->FillRect(literal->ClientRect());
    PaintedAt(*fast, p.X, p.Y, 0x00FFFFFF);
    LiteralGlow(literal->Picture.Bitmap, p.X, p.Y, 0x00FFFFFF);
    EXPECT_EQ(Snapshot(fast->Picture.Bitmap), Snapshot(literal->Picture.Bitmap)) << p.X << "," << p.Y;
  }
  // A particle at X = W paints only the columns left of it.
  auto image = MakeImage(width, height);
  PaintedAt(*image, width, 15, 0x00FFFFFF);
  EXPECT_NE(PixelAt(image->Picture.Bitmap, width - 1, 15), 0u);
  EXPECT_EQ(PixelAt(image->Picture.Bitmap, 0, 16), 0u);  // no wrap into the next row
}

TEST_F(ParticleTest, LeavingStrictlyOutsideRePlacesButTheEdgeItselfStays) {
  auto image = MakeImage(100, 80);
  const struct {
    int X, DX, Y, DY;
    bool RePlaced;
  } cases[] = {
      {98, 3, 40, 1, true},   // ends at W + 1
      {97, 3, 40, 1, false},  // ends at exactly W
      {2, -3, 40, 1, true},   // ends at -1
      {3, -3, 40, 1, false},  // ends at 0
      {50, 1, 78, 3, true},   // ends at H + 1
      {50, 1, 77, 3, false},  // ends at exactly H
      {50, 1, 1, -2, true},   // ends at -1
  };
  for (const auto& c : cases) {
    TParticle particle(image.get(), Falloff);
    particle.X = c.X;
    particle.DX = c.DX;
    particle.Y = c.Y;
    particle.DY = c.DY;
    RandSeed = 777;
    particle.Move();
    if (c.RePlaced) {
      RandSeed = 777;
      const int x = static_cast<int>(Random(100));
      const int y = static_cast<int>(Random(80));
      EXPECT_EQ(particle.X, x);
      EXPECT_EQ(particle.Y, y);
    } else {
      EXPECT_EQ(particle.X, c.X + c.DX);
      EXPECT_EQ(particle.Y, c.Y + c.DY);
      EXPECT_EQ(RandSeed, 777u) << "no random draw when the particle stays";
    }
    EXPECT_EQ(particle.DX, c.DX);
    EXPECT_EQ(particle.DY, c.DY);
  }
}

// Expected values worked out once by a separate program (Python) running the generator and
// Reset's nine draws: x, y, a sign and a size for DX, then for DY, then blue, green, red.
TEST_F(ParticleTest, ResetDrawsPositionVelocityAndColourInOrder) {
  auto image = MakeImage(640, 480);
  RandSeed = 42;
  TParticle particle(image.get(), Falloff);
  EXPECT_EQ(particle.X, 203);
  EXPECT_EQ(particle.Y, 421);
  EXPECT_EQ(particle.DX, -1);
  EXPECT_EQ(particle.DY, -5);
  EXPECT_EQ(particle.GetColor(), 0x00BA009Du);
  EXPECT_EQ(RandSeed, 2647956971u);
}

TEST_F(ParticleTest, VelocityIsNeverZeroAndPositionsStayInside) {
  auto image = MakeImage(50, 40);
  TParticle particle(image.get(), Falloff);
  for (int i = 0; i < 2000; ++i) {
    particle.Reset();
    EXPECT_TRUE(particle.DX >= -5 && particle.DX <= 5 && particle.DX != 0);
    EXPECT_TRUE(particle.DY >= -5 && particle.DY <= 5 && particle.DY != 0);
    for (int s = 0; s < 20; ++s) {
      particle.Move();
      ASSERT_TRUE(particle.X >= 0 && particle.X <= 50 && particle.Y >= 0 && particle.Y <= 40);
    }
  }
}

TEST_F(ParticleTest, AnEmptySurfaceDrawsNothingAndPlacesAtZero) {
  auto image = MakeImage(0, 0);
  TParticle particle(image.get(), Falloff);
  EXPECT_EQ(particle.X, 0);
  EXPECT_EQ(particle.Y, 0);
  particle.Step(0x00FFFFFF);  // must not touch memory
  EXPECT_EQ(particle.X, 0);
  EXPECT_EQ(particle.Y, 0);
}

}  // namespace
