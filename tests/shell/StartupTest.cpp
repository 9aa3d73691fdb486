/*
 * Tests the program from its command line to its exit code on the headless backend. Most tests set
 * the command line and the backend's flags, run ProgramMain() and then look at the exit code, the
 * main form, standard error and the error boxes; the rest call SelectSaverMode() or the error
 * display directly. Flags and script steps have to be set before ProgramMain(), which returns only
 * when the program has ended.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/SysUtils.h"
#include "platform/Entry.h"
#include "shell/Glimmerdust.h"
#include "shell/GlimmerdustU1.h"

namespace {

using StartupTest = HeadlessTest;

// Only the whole first argument counts, in either case: "/s" and "/p" pick their modes, while
// "/s:5", "/p1234" and " /s" fall back to the settings, as does an empty command line.
TEST_F(StartupTest, FirstArgumentPicksTheMode) {
  const struct {
    std::vector<std::string> Arguments;
    TSaverMode Mode;
  } cases[] = {
      {{}, smSettings},          {{"/s"}, smScreenSaver},     {{"/S"}, smScreenSaver},
      {{"/s", "extra"}, smScreenSaver}, {{"/p", "1234"}, smPreview}, {{"/P", "1234"}, smPreview},
      {{"/c"}, smSettings},      {{"/c:5432"}, smSettings},   {{"/C"}, smSettings},
      {{"/x"}, smSettings},      {{"-s"}, smSettings},        {{"/s:5"}, smSettings},
      {{"word"}, smSettings},    {{" /s"}, smSettings},       {{"/p1234"}, smSettings},
  };
  for (const auto& c : cases) {
    std::vector<std::string> commandLine{"glimmerdust"};
    commandLine.insert(commandLine.end(), c.Arguments.begin(), c.Arguments.end());
    SetCommandLine(commandLine);
    EXPECT_EQ(SelectSaverMode(), c.Mode) << (c.Arguments.empty() ? "(none)" : c.Arguments[0]);
  }
}

TEST_F(StartupTest, RunsTheSaverUntilItClosesAndReturnsZero) {
  SetCommandLine({"glimmerdust", "/s"});
  Headless().Script.push_back([] { Headless().AdvanceTime(200); });
  // Form1 is looked up when the step runs, not when it is queued, as the saver's form is created
  // by ProgramMain().
  Headless().Script.push_back([] { Form1->InputKey('A', 0); });
  EXPECT_EQ(ProgramMain(), 0);
  EXPECT_EQ(Application->Title, "Glimmerdust XE");
  EXPECT_EQ(Application->MainForm(), Form1);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_TRUE(Headless().ErrorBoxes.empty());
}

// A second saver on a display that has one ends at once, and quietly; the other modes do not
// care.
TEST_F(StartupTest, OnlyTheFirstSaverOfADisplayRuns) {
  Headless().AnotherScreenSaverRuns = true;
  SetCommandLine({"glimmerdust", "/s"});
  testing::internal::CaptureStderr();
  EXPECT_EQ(ProgramMain(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Application->MainForm(), nullptr);
  EXPECT_TRUE(Headless().ErrorBoxes.empty());

  // The flag for the other saver is still set here, so this run shows that the settings mode
  // ignores it.
  SetCommandLine({"glimmerdust", "/c"});
  Headless().Script.push_back([] { Headless().PressKey(*Application->MainForm(), 0x1B /* Esc */); });
  EXPECT_EQ(ProgramMain(), 0);
  EXPECT_NE(Application->MainForm(), nullptr);
}

TEST_F(StartupTest, NoDisplayFailsWithoutAMessageBox) {
  SetCommandLine({"glimmerdust", "/s"});
  Headless().InitializeFails = true;
  testing::internal::CaptureStderr();
  EXPECT_NE(ProgramMain(), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Cannot open display"), std::string::npos);
  EXPECT_TRUE(Headless().ErrorBoxes.empty());
}

TEST_F(StartupTest, UnsuitableDisplayFailsWithAMessageBoxToo) {
  SetCommandLine({"glimmerdust", "/s"});
  Headless().DisplayUnsuitable = true;
  testing::internal::CaptureStderr();
  EXPECT_EQ(ProgramMain(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Glimmerdust XE: Display has no TrueColor visual.\n");
  ASSERT_EQ(Headless().ErrorBoxes.size(), 1u);
  EXPECT_EQ(Headless().ErrorBoxes[0].Caption, "Glimmerdust XE");
  EXPECT_EQ(Headless().ErrorBoxes[0].Text, "Display has no TrueColor visual.");
}

// The last byte is compared with '.', 0x2E: '!' (0x21), ')' (0x29) and '-' (0x2D) lie below it and
// get no stop, '/' (0x2F), '2' (0x32) and '?' (0x3F) do. The byte 0xA9 has to count as unsigned;
// as a negative char it would get none. An empty message stays empty.
TEST_F(StartupTest, ErrorDisplayAddsAFullStopOnlyAfterCharactersAboveIt) {
  const struct {
    const char* Message;
    const char* Shown;
  } cases[] = {{"", ""},           {"Broken", "Broken."}, {"Done.", "Done."}, {"Why?", "Why?."},
               {"Stop!", "Stop!"}, {"a-", "a-"},          {"12", "12."},      {"x/", "x/."},
               {"(x)", "(x)"},     {"\xC3\xA9", "\xC3\xA9."}};
  for (const auto& c : cases) EXPECT_EQ(ErrorDisplayText(c.Message), c.Shown) << c.Message;

  // The box's line goes to standard error too, where it is read when no box can be.
  Application->Title = "Glimmerdust XE";
  testing::internal::CaptureStderr();
  Application->ShowException(Exception("Cannot create file \"x\". Permission denied"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Glimmerdust XE: Cannot create file \"x\". Permission denied.\n");
  ASSERT_EQ(Headless().ErrorBoxes.size(), 1u);
  EXPECT_EQ(Headless().ErrorBoxes[0].Caption, "Glimmerdust XE");
  EXPECT_EQ(Headless().ErrorBoxes[0].Text, "Cannot create file \"x\". Permission denied.");
}

}  // namespace
