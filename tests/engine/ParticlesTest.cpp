/*
 * Checks a whole particle system against a headless image: how it sets up, replaces its particles,
 * paints a frame and runs from its timer. Except in the last test the systems are built with their
 * timer off, so nothing moves until a test calls DrawFrame. Painting is compared with the plain
 * formula in LiteralGlow or with single pixels worked out by hand. The random generator's seed is
 * global; only the construction test fixes it, and the others check ranges or place their
 * particles themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <utility>

#include "LiteralGlow.h"
#include "TestSupport.h"
#include "engine/TParticles.h"
#include "platform/Random.h"

namespace {

using ParticlesTest = HeadlessTest;

// Brace initialisers must follow this order, X, DX, Y, DY, which is not the order in which Reset
// draws them (x, y, DX, DY).
struct State {
  int X, DX, Y, DY;
  TColor Color;
  friend bool operator==(const State&, const State&) = default;
};

// Copies the values out, so a result stays usable after SetCount or Resize has replaced the
// particles it came from.
std::vector<State> States(const TParticles& particles) {
  std::vector<State> states;
  for (const TParticle* p : particles.Particles()) states.push_back({p->X, p->DX, p->Y, p->DY, p->GetColor()});
  return states;
}

TEST_F(ParticlesTest, ConstructionLoadsCreatesThenResizesAgainstTheImage) {
  auto image = MakeImage(320, 200);
  // A 1 x 1 bitmap first, so that finding 320 x 200 below shows that construction sized it from
  // the image's bounds.
  image->Picture.Bitmap.SetWidth(1);
  image->Picture.Bitmap.SetHeight(1);
  // Must come before the constructor, which already draws from the generator.
  RandSeed = 99;
  TParticles particles(image.get(), false);
  EXPECT_EQ(image->Picture.Bitmap.Width(), 320);
  EXPECT_EQ(image->Picture.Bitmap.Height(), 200);
  EXPECT_EQ(image->Picture.Bitmap.PixelFormat(), pf32bit);
  EXPECT_EQ(particles.GetCount(), 100);
  EXPECT_TRUE(particles.GetUseRandomColor());
  EXPECT_EQ(particles.GetColor(), 0x0000FF00u);

  // SetCount draws 100 states against 320 x 200, then Resize draws 100 more: the particles hold
  // the second round, and the seed has moved by 200 x 9 draws. Worked out once by a separate
  // program (Python) running the generator and Reset's draws.
  const std::vector<State> states = States(particles);
  EXPECT_EQ(states[0], (State{120, 5, 12, -3, 0x003761DB}));
  EXPECT_EQ(states[1], (State{114, -5, 135, 2, 0x00D4A50F}));
  EXPECT_EQ(states[2], (State{75, 3, 32, 3, 0x00B66C7A}));
  EXPECT_EQ(states[99], (State{7, -4, 131, -4, 0x004C2952}));
  EXPECT_EQ(RandSeed, 1390463099u);
}

// Every particle is freshly drawn against the image, none left over, at every count.
TEST_F(ParticlesTest, SetCountReplacesEveryParticleEvenWithTheSameCount) {
  auto image = MakeImage(320, 200);
  TParticles particles(image.get(), false);
  for (const std::uint32_t count : {100u, 100u, 0u, 1u, 9u, 2500u}) {
    // A state Reset never draws, so that a particle kept from before shows.
    for (TParticle* p : particles.Particles()) {
      p->X = -1;
      p->DX = 0;
      p->Color = 0xFF000000;
    }
    particles.SetCount(count);
    // An ASSERT, since the loop below indexes up to count.
    ASSERT_EQ(particles.GetCount(), static_cast<int>(count));
    for (std::size_t i = 0; i < count; ++i) {
      const TParticle& p = *particles.Particles()[i];
      EXPECT_EQ(p.Image, image.get());
      // The upper bounds are strict because a fresh draw gives 0 to 319 and 0 to 199; a particle
      // that has moved may also stand on 320 or 200.
      EXPECT_TRUE(p.X >= 0 && p.X < 320 && p.Y >= 0 && p.Y < 200 && p.DX != 0 && p.DY != 0 && p.Color <= 0xFFFFFF)
          << "particle " << i << " of " << count;
    }
  }
}

// Two systems share nothing hidden: one of radius 5 and one of radius 40 paint their discs at
// the same time, each in a thread of its own, and both pictures still match the formula.
TEST_F(ParticlesTest, TwoSystemsOfDifferentSizesPaintAtTheSameTime) {
  auto small = MakeImage(300, 500);
  // The radius is a hundredth of the height but at least 5: 500 gives 5, 4000 gives 40.
  auto large = MakeImage(300, 4000);
  TParticles smallSystem(small.get(), false);
  TParticles largeSystem(large.get(), false);
  const auto paint = [](const TParticles& system, int height) {
    // DrawGlowRows paints without moving, so each round repeats the same picture and the positions
    // still hold for the comparison below.
    for (int round = 0; round < 200; ++round)
      for (const TParticle* p : system.Particles()) p->DrawGlowRows(p->GetColor(), 0, height);
  };
  std::thread other(paint, std::cref(smallSystem), small->Height());
  paint(largeSystem, large->Height());
  // Joined before any pixel is read, so the snapshots do not race with the painting.
  other.join();
  for (const auto& [system, image] : {std::pair{&smallSystem, small.get()}, std::pair{&largeSystem, large.get()}}) {
    auto literal = MakeImage(image->Width(), image->Height());
    for (const TParticle* p : system->Particles()) LiteralGlow(literal->Picture.Bitmap, p->X, p->Y, p->GetColor());
    EXPECT_EQ(Snapshot(image->Picture.Bitmap), Snapshot(literal->Picture.Bitmap)) << "height " << image->Height();
  }
}

TEST_F(ParticlesTest, ResizeKeepsCountAndModeButReRandomisesAgainstTheNewSize) {
  auto image = MakeImage(320, 200);
  TParticles particles(image.get(), false);
  particles.SetCount(50);
  particles.SetUseRandomColor(false);
  const auto before = States(particles);
  image->SetBounds(0, 0, 1000, 30);
  particles.Resize();
  EXPECT_EQ(image->Picture.Bitmap.Width(), 1000);
  EXPECT_EQ(image->Picture.Bitmap.Height(), 30);
  EXPECT_EQ(particles.GetCount(), 50);
  EXPECT_FALSE(particles.GetUseRandomColor());
  const auto after = States(particles);
  EXPECT_NE(after, before);
  // Before the resize Y could be up to 199, so a particle kept from then would most likely show
  // here.
  EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](const State& s) { return s.Y < 30; }));
}

TEST_F(ParticlesTest, EachFrameStartsBlackAndNoParticlesMeansBlack) {
  auto image = MakeImage(120, 90);
  TParticles particles(image.get(), false);
  particles.SetCount(0);
  image->Canvas()->Brush.Color = clWhite;
  image->Canvas()->FillRect(image->ClientRect());
  particles.DrawFrame();
  const auto pixels = Snapshot(image->Picture.Bitmap);
  EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p == 0; }));
}

TEST_F(ParticlesTest, SharedColourShowsOnlyWhileRandomColoursAreOff) {
  auto image = MakeImage(200, 150);
  TParticles particles(image.get(), false);
  particles.SetCount(1);
  TParticle& p = *particles.Particles()[0];
  // Puts the particle back each time, because DrawFrame moves it on to (101, 76) after painting it
  // at (100, 75). At the centre the distance is 0, so the pixel has the full colour.
  auto paintedCentre = [&] {
    p.X = 100;
    p.Y = 75;
    p.DX = p.DY = 1;
    particles.DrawFrame();
    return PixelAt(image->Picture.Bitmap, 100, 75);
  };
  particles.SetColor(0x000000FF);
  EXPECT_EQ(paintedCentre(), ColorToPixel(p.GetColor()));
  particles.SetUseRandomColor(false);
  // The shared red 0x000000FF becomes pixel 0x00FF0000, as a TColor keeps red in its lowest byte
  // and a pixel in its third.
  EXPECT_EQ(paintedCentre(), 0x00FF0000u);
}

TEST_F(ParticlesTest, LaterParticlesCoverEarlierOnesIncludingTheirDimRim) {
  auto image = MakeImage(200, 150);  // r = 5
  TParticles particles(image.get(), false);
  particles.SetCount(2);
  particles.SetUseRandomColor(false);
  auto& first = *particles.Particles()[0];
  auto& second = *particles.Particles()[1];
  first.X = 100, first.Y = 50, first.DX = first.DY = 1;
  second.X = 104, second.Y = 50, second.DX = second.DY = 1;  // its rim covers first's centre
  particles.DrawFrame();
  // The centres are 4 apart, so d2 = 16 and r2 = 25: 255 * 16 / 25 = 163, leaving green at 255 -
  // 163 = 92. The first disc alone would give 255 here, so the later one overwrites even with a
  // darker value.
  EXPECT_EQ(PixelAt(image->Picture.Bitmap, 100, 50), ColorToPixel(0x0000FF00 - ((255 * 16 / 25) << 8)));
}

TEST_F(ParticlesTest, OwnTimerDrawsFramesOnlyWhenEnabled) {
  for (const bool enabled : {true, false}) {
    auto image = MakeImage(100, 100);
    TParticles particles(image.get(), enabled);
    particles.SetCount(1);
    // Taken after SetCount, which draws a new particle.
    const State before = States(particles)[0];
    Headless().AdvanceTime(TParticles::FrameInterval);
    // One tick is enough to see a change, since DX is never zero.
    EXPECT_EQ(!(States(particles)[0] == before), enabled);
    Application->Shutdown();  // the timer belongs to the application
  }
}

}  // namespace
