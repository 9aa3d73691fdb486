#include <gtest/gtest.h>

#include "LiteralGlow.h"
#include "TestSupport.h"
#include "engine/TParticles.h"
#include "platform/Random.h"

namespace {

// Frames that erase only what is not black, and screens that are shown only where a frame
// changed, must both look exactly like a full clear and a full repaint.
class PartialFrameTest : public HeadlessTest {
 protected:
  // An image control on a form, so that its changes reach a (headless) screen.
  void SetUp() override {
    HeadlessTest::SetUp();
    Form = new TForm(Application);
    Image = new TImage(Form, Form);
    Image->SetAlign(alClient);
    Form->SetBounds(0, 0, 400, 300);
    Form->CreatePeers();
  }

  // A step between frames: what a user or the window system may do.
  void Disturb(TParticles& particles, int frame) {
    switch (Random(12)) {
      case 0:
        Form->SetBounds(0, 0, 50 + static_cast<int>(Random(700)), 30 + static_cast<int>(Random(700)));
        particles.Resize();
        break;
      case 1:
        particles.SetCount(Random(3) == 0 ? Random(2000) : Random(60));
        break;
      case 2:
        particles.SetUseRandomColor(!particles.GetUseRandomColor());
        break;
      case 3:
        particles.SetColor(Random(0x1000000));
        break;
      case 4: {  // somebody else draws over the frame, as the credits do
        TCanvas* canvas = Image->Canvas();
        canvas->Font.Color = clWhite;
        canvas->Font.Size = 6 + static_cast<int>(Random(10));
        canvas->TransparentText = Random(2) == 0;
        canvas->TextOut(static_cast<int>(Random(400)) - 50, static_cast<int>(Random(300)) - 10,
                        "frame " + std::to_string(frame));
        break;
      }
      default:
        break;
    }
  }

  // The first frames of a full-HD surface, drawn and on the screen: the next ones are steady.
  void ShowFirstFullHdFrames(TParticles& particles) {
    particles.Resize();
    Headless().AdvanceTime(2 * TParticles::FrameInterval);
    THeadlessBackend::Present(*Image);
  }

  // The pixels the next present sends to the screen.
  long long PendingArea() {
    long long shown = 0;
    for (const TRect& rect : THeadlessBackend::PendingRects(*Image)) shown += Area(rect);
    return shown;
  }

  TForm* Form = nullptr;
  TImage* Image = nullptr;
};

std::vector<std::uint32_t> LiteralFrame(TImage& image, const TParticles& particles) {
  auto reference = std::make_unique<TImage>(nullptr, nullptr);
  reference->SetBounds(0, 0, image.Width(), image.Height());
  reference->Picture.Bitmap.SetHeight(image.Height());
  reference->Picture.Bitmap.SetWidth(image.Width());
  for (const TParticle* p : particles.Particles())
    LiteralGlow(reference->Picture.Bitmap, p->X, p->Y, particles.GetUseRandomColor() ? p->GetColor() : particles.GetColor());
  return Snapshot(reference->Picture.Bitmap);
}

TEST_F(PartialFrameTest, EveryFrameEqualsAFullClearAndRedraw) {
  RandSeed = 31337;
  TParticles particles(Image, false);
  for (int frame = 0; frame < 400; ++frame) {
    Disturb(particles, frame);
    const auto expected = LiteralFrame(*Image, particles);
    particles.DrawFrame();
    ASSERT_EQ(Snapshot(Image->Picture.Bitmap), expected) << "frame " << frame;
  }
}

// On a surface so wide that its bands are a few rows high, every disc's erasing and painting is
// split across bands; a colour drawn over it is erased band by band too.
TEST_F(PartialFrameTest, FramesErasedInBandsOfAFewRowsEqualAFullClearAndRedraw) {
  RandSeed = 2718;
  Form->SetBounds(0, 0, 16000, 140);
  TParticles particles(Image, false);
  particles.SetCount(400);
  for (int frame = 0; frame < 30; ++frame) {
    if (frame == 15) {
      Image->Canvas()->Brush.Color = clWhite;
      Image->Canvas()->FillRect({100, 7, 15000, 61});
    }
    const auto expected = LiteralFrame(*Image, particles);
    particles.DrawFrame();
    ASSERT_EQ(Snapshot(Image->Picture.Bitmap), expected) << "frame " << frame;
  }
}

TEST_F(PartialFrameTest, WhatIsShownAddsUpToTheBitmapAfterEveryFrame) {
  RandSeed = 4242;
  TParticles particles(Image, true);
  std::size_t shownRects = 0;
  for (int frame = 0; frame < 400; ++frame) {
    Application->Dispatch([&] { Disturb(particles, frame); });
    Headless().AdvanceTime(TParticles::FrameInterval);  // a tick draws the frame and tells the screen
    shownRects += THeadlessBackend::PendingRects(*Image).size();
    THeadlessBackend::Present(*Image);
    ASSERT_EQ(THeadlessBackend::PresentedPixels(*Image), Snapshot(Image->Picture.Bitmap)) << "frame " << frame;
  }
  EXPECT_GT(shownRects, 0u);
}

// With few discs on a large surface, only the discs are shown again, not the whole surface.
TEST_F(PartialFrameTest, ASteadyFrameShowsOnlyTheDiscs) {
  Form->SetBounds(0, 0, 1920, 1080);
  TParticles particles(Image, true);
  ShowFirstFullHdFrames(particles);
  Headless().AdvanceTime(TParticles::FrameInterval);
  const long long shown = PendingArea();
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, 1920LL * 1080 / 10);  // 100 discs of 20 x 20, each erased and drawn: under 4 %
}

// Lines of text far apart (a title and a footer) are erased and shown line by line: the rows
// between them are neither cleared nor sent to the screen again.
TEST_F(PartialFrameTest, TextFarApartIsErasedAndShownLineByLine) {
  Form->SetBounds(0, 0, 1920, 1080);
  TParticles particles(Image, true);
  ShowFirstFullHdFrames(particles);
  TCanvas* canvas = Image->Canvas();
  canvas->Font.Color = clWhite;
  canvas->TransparentText = true;
  for (int y : {10, 1000}) canvas->TextOut(100, y, std::string(100, 'x'));
  THeadlessBackend::Present(*Image);
  const auto expected = LiteralFrame(*Image, particles);
  Headless().AdvanceTime(TParticles::FrameInterval);
  EXPECT_LT(PendingArea(), 1920LL * 1080 / 10);  // the discs and two lines, not the 1000 rows between
  THeadlessBackend::Present(*Image);
  EXPECT_EQ(THeadlessBackend::PresentedPixels(*Image), expected);
}

}  // namespace
