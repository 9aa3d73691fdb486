#include <gtest/gtest.h>

#include <algorithm>

#include "TestSupport.h"
#include "shell/GlimmerdustU1.h"

namespace {

class SaverWindowTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    MouseMoveCount = 0;
  }
  void Open() {
    Application->CreateForm(Form1);
    Form1->Show();
  }
};

TEST_F(SaverWindowTest, CoversThePrimaryMonitorAndAnimatesByItsOwnTimer) {
  Headless().Screen = {0, 0, 1280, 1024};
  Open();
  EXPECT_TRUE(Headless().ScreenSaverRunning);
  EXPECT_FALSE(Headless().ApplicationWindowShown);
  EXPECT_EQ(Form1->BoundsRect(), (TRect{0, 0, 1280, 1024}));
  EXPECT_EQ(Form1->Image1->Picture.Bitmap.Width(), 1280);
  EXPECT_EQ(Form1->Image1->Picture.Bitmap.Height(), 1024);
  EXPECT_EQ(Form1->Image1->Cursor(), crNone);
  EXPECT_EQ(Form1->FormStyle(), fsStayOnTop);
  EXPECT_EQ(Form1->BorderStyle(), bsNone);

  Headless().AdvanceTime(40);
  const auto pixels = Snapshot(Form1->Image1->Picture.Bitmap);
  EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p != 0; }));

  Application->Shutdown();
  EXPECT_FALSE(Headless().ScreenSaverRunning);
  EXPECT_EQ(Headless().ActiveTimers(), 0);
}

TEST_F(SaverWindowTest, TheTwelfthMouseMoveCloses) {
  Open();
  for (int i = 0; i < 11; ++i) Form1->Image1->InputMouseMove(0, 5, 5);
  EXPECT_TRUE(Form1->Showing());
  Form1->Image1->InputMouseMove(0, 5, 5);
  EXPECT_FALSE(Form1->Showing());
  EXPECT_TRUE(Application->Terminated());
}

// The other monitors' covers are part of the saver: moves over them count towards the twelve,
// and a click on them closes it.
TEST_F(SaverWindowTest, InputOverTheCoversCountsAsOverTheAnimation) {
  Open();
  for (int i = 0; i < 6; ++i) {
    Form1->Image1->InputMouseMove(0, 5, 5);
    Form1->InputCoverMouseMove(0);
  }
  EXPECT_FALSE(Form1->Showing());

  for (const TMouseButton button : {mbLeft, mbRight, mbMiddle}) {
    Application->Shutdown();
    Open();
    Form1->InputCoverMouseDown(button, 0);
    EXPECT_FALSE(Form1->Showing());
  }
}

TEST_F(SaverWindowTest, AnyKeyAndEachButtonClose) {
  const std::function<void()> inputs[] = {
      [] { Form1->InputKey('Q', 0); },
      [] { Form1->InputKey(0x12 /* Alt */, 0); },
      [] { Form1->InputKey(0x79 /* F10 */, 0); },
      [] { Form1->Image1->InputMouseDown(mbLeft, 0, 1, 1); },
      [] { Form1->Image1->InputMouseDown(mbRight, 0, 1, 1); },
      [] { Form1->Image1->InputMouseDown(mbMiddle, 0, 1, 1); },
  };
  for (const auto& input : inputs) {
    Application->Shutdown();
    Open();
    input();
    EXPECT_FALSE(Form1->Showing());
  }
}

TEST_F(SaverWindowTest, UnreadableSettingsLeaveABlackWindowThatStillCloses) {
  const TUnopenableFile unopenable(SettingsPath());

  Open();
  ASSERT_EQ(Headless().ErrorBoxes.size(), 1u);
  EXPECT_EQ(Headless().ErrorBoxes[0].Text.rfind("Cannot open file \"" + SettingsPath().string() + "\". ", 0), 0u);
  EXPECT_TRUE(Form1->Showing());
  Form1->InputResize(800, 600);
  Headless().AdvanceTime(400);
  EXPECT_EQ(Headless().ErrorBoxes.size(), 1u);
  for (int i = 0; i < 12; ++i) Form1->Image1->InputMouseMove(0, 1, 1);
  EXPECT_FALSE(Form1->Showing());
  Application->Shutdown();
  EXPECT_FALSE(Headless().ScreenSaverRunning);
}

// No memory for the bigger bitmap a resize asks for: the error box says so once, the bitmap
// keeps the size it has memory for, and the frames after it stay inside that.
TEST_F(SaverWindowTest, ABitmapThatFindsNoMemoryKeepsItsSizeAndFramesStayInIt) {
  // The height is set first.
  const struct {
    int Width;
    int Height;
    const char* Message;
  } sizes[] = {{4000, 240, "Not enough memory for a 4000 x 240 bitmap."},
               {320, 3000, "Not enough memory for a 320 x 3000 bitmap."},
               {4000, 3000, "Not enough memory for a 320 x 3000 bitmap."}};
  for (const auto& size : sizes) {
    Application->Shutdown();
    Headless().Reset();
    Headless().Screen = {0, 0, 320, 240};
    Open();
    Headless().AdvanceTime(40);
    Headless().PixelStoreLimit = 320 * 240;
    Form1->InputResize(size.Width, size.Height);
    ASSERT_EQ(Headless().ErrorBoxes.size(), 1u) << size.Width << "x" << size.Height;
    EXPECT_EQ(Headless().ErrorBoxes[0].Text, size.Message);
    const TBitmap& bitmap = Form1->Image1->Picture.Bitmap;
    EXPECT_EQ(bitmap.Width(), 320) << size.Width << "x" << size.Height;
    EXPECT_EQ(bitmap.Height(), 240) << size.Width << "x" << size.Height;

    Headless().AdvanceTime(2000);
    const auto pixels = Snapshot(Form1->Image1->Picture.Bitmap);
    EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p != 0; }));
    EXPECT_EQ(Headless().ErrorBoxes.size(), 1u);
    EXPECT_TRUE(Form1->Showing());
  }
}

TEST_F(SaverWindowTest, ResizeReRandomisesAgainstTheNewSize) {
  Open();
  Form1->InputResize(300, 200);
  EXPECT_EQ(Form1->Image1->Width(), 300);
  EXPECT_EQ(Form1->Image1->Picture.Bitmap.Width(), 300);
  EXPECT_EQ(Form1->Image1->Picture.Bitmap.Height(), 200);
}

// The screen grows, shrinks or moves its primary monitor (a resolution change, a monitor
// plugged in): the saver covers the primary monitor as it is now, with a bitmap of its size
// and every dot re-randomised within it.
TEST_F(SaverWindowTest, FollowsThePrimaryMonitorWhenTheScreenChanges) {
  Headless().Screen = {0, 0, 800, 600};
  Open();
  for (const TRect screen : {TRect{0, 0, 1920, 1200}, TRect{1920, 0, 3200, 1024}, TRect{0, 0, 640, 480}}) {
    Headless().Screen = screen;
    Application->InputScreenChanged();
    Headless().DeliverWindowReports();
    EXPECT_EQ(Form1->BoundsRect(), screen);
    EXPECT_EQ(Form1->Image1->Picture.Bitmap.Width(), screen.Width());
    EXPECT_EQ(Form1->Image1->Picture.Bitmap.Height(), screen.Height());
    // A hundred dots spread over the new size: the next frame lights pixels beyond the old
    // 800 x 600 when the screen grew.
    Headless().AdvanceTime(40);
    if (screen.Width() > 800) {
      TBitmap& bitmap = Form1->Image1->Picture.Bitmap;
      int beyond = 0;
      for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = y < 600 ? 800 : 0; x < bitmap.Width(); ++x) beyond += bitmap.ScanLine(y)[x] != 0 ? 1 : 0;
      }
      EXPECT_GT(beyond, 0) << "nothing drawn beyond the old size on " << screen.Width() << " x " << screen.Height();
    }
  }
}

}  // namespace
