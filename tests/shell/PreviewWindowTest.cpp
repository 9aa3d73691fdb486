#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "shell/GlimmerdustU2.h"

namespace {

class PreviewWindowTest : public HeadlessTest {
 protected:
  static constexpr THandle Host = 1234;
  void SetUp() override {
    HeadlessTest::SetUp();
    Headless().ForeignWindows[Host] = {100, 50, 252, 162};  // 152 x 112
  }
  // The command line must be set before the form is created and shown. The handle is an argument
  // of its own, so leading spaces or an empty text stay part of it.
  void Open(const std::string& handle) {
    SetCommandLine({"glimmerdust", "/p", handle});
    Application->CreateForm(Form2);
    Form2->Show();
  }
};

TEST_F(PreviewWindowTest, BecomesAChildOfTheHostWithItsSize) {
  // All spellings give the same number: hexadecimal 4D2 is 4 * 256 + 13 * 16 + 2 = 1234, which is
  // Host.
  for (const char* handle : {"1234", "  1234", "$4D2", "0x4D2", "0X4d2", "+1234"}) {
    Application->Shutdown();
    Open(handle);
    EXPECT_EQ(Form2->ParentWindow(), Host) << handle;
    EXPECT_EQ(Form2->ClientWidth(), 152);
    EXPECT_EQ(Form2->ClientHeight(), 112);
    EXPECT_EQ(Form2->Image1->Picture.Bitmap.Width(), 152);
    EXPECT_EQ(Form2->Image1->Picture.Bitmap.Height(), 112);
    EXPECT_TRUE(Headless().ErrorBoxes.empty()) << handle;
    EXPECT_FALSE(Headless().ScreenSaverRunning);
  }
  Headless().AdvanceTime(40);
  const auto pixels = Snapshot(Form2->Image1->Picture.Bitmap);
  EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p != 0; }));
}

TEST_F(PreviewWindowTest, ANonNumberIsReportedAndTheWindowKeepsItsDesignSize) {
  // A huge argument is quoted by its first 40 characters only, so that the box stays readable.
  const std::string digits40(40, '7');
  const struct {
    std::string Handle;
    std::string Quoted;
  } cases[] = {{"", ""},
               {"12a", "12a"},
               {"0x", "0x"},
               {"99999999999", "99999999999"},
               {std::string(5000, '7'), digits40 + "\u2026"},
               {std::string(100000, '7'), digits40 + "\u2026"}};
  for (const auto& c : cases) {
    const std::string& handle = c.Handle;
    Application->Shutdown();
    // Emptied on each pass, so that the count of one below covers this opening alone.
    Headless().ErrorBoxes.clear();
    Open(handle);
    ASSERT_EQ(Headless().ErrorBoxes.size(), 1u) << handle;
    EXPECT_EQ(Headless().ErrorBoxes[0].Text, "''" + c.Quoted + "'' is not a valid integer value.");
    EXPECT_EQ(Form2->ParentWindow(), 0u);
    EXPECT_EQ(Form2->ClientWidth(), 193);
    EXPECT_EQ(Form2->ClientHeight(), 144);
    EXPECT_TRUE(Form2->Showing());
  }
}

TEST_F(PreviewWindowTest, ANumberThatNamesNoWindowIsReportedAndEndsTheProgram) {
  const struct {
    std::string Handle;
    std::string Quoted;
  } cases[] = {{"4321", "4321"},
               // A number may be long and still valid: leading zeros.
               {"0x" + std::string(5000, '0') + "10E1", "0x" + std::string(38, '0') + "\u2026"}};
  for (const auto& c : cases) {
    Application->Shutdown();
    Headless().ErrorBoxes.clear();
    Open(c.Handle);
    ASSERT_EQ(Headless().ErrorBoxes.size(), 1u);
    EXPECT_EQ(Headless().ErrorBoxes[0].Text, "There is no window " + c.Quoted + " to show the preview in.");
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(Form2->ParentWindow(), 0u);
  }
}

TEST_F(PreviewWindowTest, SystemCommandsAndCloseRequestsCloseOtherMessagesPass) {
  const struct {
    unsigned Msg;
    bool Closes;
  } cases[] = {{WM_SYSCOMMAND, true}, {WM_CLOSE, true}, {0x0001, false}, {0x0113, false}};
  for (const auto& c : cases) {
    Application->Shutdown();
    Open("1234");
    // The other fields are the same in each case, so the message number alone decides the result.
    TMessage message{c.Msg, 0xF060, 0, 0};
    Form2->Perform(message);
    EXPECT_EQ(!Form2->Showing(), c.Closes) << c.Msg;
    EXPECT_EQ(Application->Terminated(), c.Closes) << c.Msg;
  }
}

// However the host's window went (its process ended without destroying it, say), the preview
// ends soon after; while it is there, the preview stays.
TEST_F(PreviewWindowTest, EndsWhenTheHostWindowIsGone) {
  Open("1234");
  Headless().AdvanceTime(2000);
  EXPECT_FALSE(Application->Terminated());
  Headless().ForeignWindows.erase(Host);
  // The loss has to be noticed within these 250 ms, with no message sent to the form.
  Headless().AdvanceTime(250);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_FALSE(Form2->Showing());
}

TEST_F(PreviewWindowTest, UnreadableSettingsStillLiveInTheHostBlack) {
  const TUnopenableFile unopenable(SettingsPath());
  Open("1234");
  ASSERT_EQ(Headless().ErrorBoxes.size(), 1u);
  EXPECT_EQ(Form2->ParentWindow(), Host);
  EXPECT_EQ(Form2->ClientWidth(), 152);
  Headless().AdvanceTime(200);
  Form2->InputResize(100, 100);
  // Still the one box from opening: neither the elapsed time nor the resize reports the failure
  // again.
  EXPECT_EQ(Headless().ErrorBoxes.size(), 1u);
}

}  // namespace
