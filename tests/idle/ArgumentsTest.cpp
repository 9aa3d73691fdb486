// The command line: what each form asks for, and the one line a wrong one gets.
#include <gtest/gtest.h>

#include "idle/Arguments.h"

namespace {

// An accepted command line with the action and the time it must parse to.
struct TCase {
  std::vector<std::string> Arguments;
  TIdleAction Action;
  unsigned Seconds;
};

// Without a number the time is 600, even for the actions that take none. Leading zeros are
// accepted, and 86400 is itself still allowed.
TEST(IdleArguments, EachFormAsksForItsAction) {
  const TCase cases[] = {
      {{}, TIdleAction::Run, 600},
      {{"2"}, TIdleAction::Run, 2},
      {{"86400"}, TIdleAction::Run, 86400},
      {{"007"}, TIdleAction::Run, 7},
      {{"--enable"}, TIdleAction::Enable, 600},
      {{"--enable", "5"}, TIdleAction::Enable, 5},
      {{"--disable"}, TIdleAction::Disable, 600},
      {{"--help"}, TIdleAction::Help, 600},
      {{"-h"}, TIdleAction::Help, 600},
  };
  for (const TCase& c : cases) {
    const TIdleArguments parsed = ParseIdleArguments(c.Arguments);
    const std::string shown = ::testing::PrintToString(c.Arguments);
    EXPECT_EQ(parsed.Action, c.Action) << shown << ": " << parsed.Problem;
    EXPECT_EQ(parsed.Seconds, c.Seconds) << shown;
  }
}

TEST(IdleArguments, WrongOnesSayWhatIsWrongInOneLine) {
  // Each text is a fragment that the problem must contain; the first row alone spells out the
  // range. The twenty nines exceed what 64 bits hold, so an overflowing number has to be refused,
  // not wrapped into range. A sign, a leading space or a trailing letter also spoils a number, and
  // "-5" is reported as a bad number, not as an unknown option. An argument after "--disable" or
  // "--help" is unexpected even when it is a valid time.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"0"}, "'0' is not a number of seconds from 1 to 86400"},
      {{"86401"}, "'86401' is not a number of seconds"},
      {{"99999999999999999999"}, "'99999999999999999999' is not a number"},
      {{"-5"}, "'-5' is not a number"},
      {{"+5"}, "'+5' is not a number"},
      {{"5s"}, "'5s' is not a number"},
      {{" 5"}, "' 5' is not a number"},
      {{""}, "'' is not a number"},
      {{"--enable", "ten"}, "'ten' is not a number"},
      {{"--verbose"}, "unknown option '--verbose'"},
      {{"5", "6"}, "unexpected argument '6'"},
      {{"--disable", "5"}, "unexpected argument '5'"},
      {{"--help", "5"}, "unexpected argument '5'"},
      {{"--enable", "5", "--disable"}, "unexpected argument '--disable'"},
  };
  for (const auto& [arguments, expected] : cases) {
    const TIdleArguments parsed = ParseIdleArguments(arguments);
    const std::string shown = ::testing::PrintToString(arguments);
    EXPECT_EQ(parsed.Action, TIdleAction::Bad) << shown;
    EXPECT_NE(parsed.Problem.find(expected), std::string::npos) << shown << ": " << parsed.Problem;
    // The problem is meant to be shown as a single line, so it may not even end in a newline.
    EXPECT_EQ(parsed.Problem.find('\n'), std::string::npos) << shown;
  }
}

TEST(IdleArguments, HelpNamesEveryForm) {
  const std::string usage = IdleUsage();
  // Besides the forms themselves, the help must mention the default time, the autostart entry and
  // the signal.
  for (const char* form : {"glimmerdust-idle [SECONDS]", "--enable [SECONDS]", "--disable", "--help", "600",
                           "autostart/glimmerdust-idle.desktop", "SIGTERM"})
    EXPECT_NE(usage.find(form), std::string::npos) << form;
}

}  // namespace
