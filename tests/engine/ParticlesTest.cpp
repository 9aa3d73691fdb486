#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "TestSupport.h"
#include "engine/TParticles.h"
#include "platform/Random.h"

namespace {

using ParticlesTest = HeadlessTest;

struct State {
  int X, DX, Y, DY;
  TColor Color;
  friend bool operator==(const State&, const State&) = default;
};

std::vector<State> States(const TParticles& particles) {
  std::vector<State> states;
  for (const TParticle* p : particles.Particles()) states.push_back({p->X, p->DX, p->Y, p->DY, p->GetColor()});
  return states;
}

TEST_F(ParticlesTest, ConstructionLoadsCreatesThenResizesAgainstTheImage) {
  auto image = MakeImage(320, 200);
  image->Picture.Bitmap.SetWidth(1);
  image->Picture.Bitmap.SetHeight(1);
  RandSeed = 99;
  TParticles particles(image.get(), false);
  EXPECT_EQ(image->Picture.Bitmap.Width(), 320);
  EXPECT_EQ(image->Picture.Bitmap.Height(), 200);
  EXPECT_EQ(image->Picture.Bitmap.PixelFormat(), pf32bit);
  EXPECT_EQ(particles.GetCount(), 100);
  EXPECT_TRUE(particles.GetUseRandomColor());
  EXPECT_EQ(particles.GetColor(), 0x0000FF00u);

  // SetCount draws 100 states, then Resize draws 100 more: the particles hold the second round.
  RandSeed = 99;
  auto probe = MakeImage(320, 200);
  TParticle scratch(probe.get());
  for (int i = 0; i < 99; ++i) scratch.Reset();
  std::vector<State> expected;
  for (int i = 0; i < 100; ++i) {
    scratch.Reset();
    expected.push_back({scratch.X, scratch.DX, scratch.Y, scratch.DY, scratch.GetColor()});
  }
  EXPECT_EQ(States(particles), expected);
}

TEST_F(ParticlesTest, SetCountReplacesEveryParticleEvenWithTheSameCount) {
  auto image = MakeImage(320, 200);
  TParticles particles(image.get(), false);
  const auto before = States(particles);
  const std::set<const TParticle*> oldObjects(particles.Particles().begin(), particles.Particles().end());
  particles.SetCount(100);
  EXPECT_EQ(particles.GetCount(), 100);
  EXPECT_NE(States(particles), before);
  for (const TParticle* p : particles.Particles()) EXPECT_EQ(p->Image, image.get());

  for (const std::uint32_t count : {0u, 1u, 9u, 1000u, 2500u}) {
    particles.SetCount(count);
    EXPECT_EQ(particles.GetCount(), static_cast<int>(count));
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
  EXPECT_EQ(PixelAt(image->Picture.Bitmap, 100, 50), ColorToPixel(0x0000FF00 - ((255 * 16 / 25) << 8)));
}

TEST_F(ParticlesTest, OwnTimerDrawsFramesOnlyWhenEnabled) {
  for (const bool enabled : {true, false}) {
    auto image = MakeImage(100, 100);
    TParticles particles(image.get(), enabled);
    particles.SetCount(1);
    const State before = States(particles)[0];
    Headless().AdvanceTime(TParticles::FrameInterval);
    EXPECT_EQ(!(States(particles)[0] == before), enabled);
    Application->Shutdown();  // the timer belongs to the application
  }
}

}  // namespace
