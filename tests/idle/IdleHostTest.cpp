// What the host does at each event of the session, on stand-ins for the idle source, the saver
// and the inhibitors.
#include <gtest/gtest.h>

#include "idle/IdleHost.h"

namespace {

class TFakeSource : public TIdleSource {
 public:
  void Watch(unsigned seconds, TIdleEvents events) override {
    Seconds = seconds;
    Events = std::move(events);
  }
  void Restart() override { ++Restarts; }
  std::string Name() const override { return "fake"; }

  unsigned Seconds = 0;
  TIdleEvents Events;
  int Restarts = 0;
};

class TFakeSaver : public TSaver {
 public:
  bool Start(std::string& error) override {
    ++Starts;
    if (!Startable) {
      error = "cannot start";
      return false;
    }
    FRunning = true;
    return true;
  }
  bool Running() const override { return FRunning; }
  void Stop() override { FRunning = false; }
  void End(const std::string& problem) {
    FRunning = false;
    Ended(problem);
  }

  bool Startable = true;
  int Starts = 0;

 private:
  bool FRunning = false;
};

class TFakeInhibitor : public TInhibitor {
 public:
  bool Inhibited() override { return Holds; }
  void Release() {
    Holds = false;
    Released();
  }
  bool Holds = false;
};

class IdleHost : public ::testing::Test {
 protected:
  IdleHost()
      : Host(Source, Saver, {&Inhibitor},
             {[this](const std::string& line) { Lines.push_back(line); }, [this] { return OtherHost; },
              [this] { ++StepsAside; }}) {
    Host.Start(2);
  }

  TFakeSource Source;
  TFakeSaver Saver;
  TFakeInhibitor Inhibitor;
  std::vector<std::string> Lines;
  std::string OtherHost;
  int StepsAside = 0;
  TIdleHost Host;
};

TEST_F(IdleHost, OneSaverForEachIdlePeriod) {
  EXPECT_EQ(Source.Seconds, 2u);
  Source.Events.Idle();
  EXPECT_EQ(Saver.Starts, 1);
  // The user is back: the saver ended by itself, and nothing starts until the next period.
  Source.Events.Active();
  Saver.End("");
  EXPECT_EQ(Saver.Starts, 1);
  Source.Events.Idle();
  EXPECT_EQ(Saver.Starts, 2);
  // Idle again while it still shows (the saver's own start is no input): no second one.
  Source.Events.Idle();
  EXPECT_EQ(Saver.Starts, 2);
  EXPECT_TRUE(Lines.empty());
}

TEST_F(IdleHost, ASaverThatFailsIsToldOncePerPeriodAndNotRetriedWithin) {
  Saver.Startable = false;
  Source.Events.Idle();
  ASSERT_EQ(Lines.size(), 1u);
  EXPECT_EQ(Lines[0], "cannot start");
  // No loop: the next try is at the next idle period.
  EXPECT_EQ(Source.Restarts, 0);
  EXPECT_EQ(Saver.Starts, 1);
  Source.Events.Active();
  Source.Events.Idle();
  EXPECT_EQ(Saver.Starts, 2);
  EXPECT_EQ(Lines.size(), 2u);

  // One that starts and then ends badly is told too; one the user ends is not.
  Saver.Startable = true;
  Source.Events.Active();
  Source.Events.Idle();
  Saver.End("The screen saver ended with status 1");
  Source.Events.Active();
  Source.Events.Idle();
  Saver.End("");
  ASSERT_EQ(Lines.size(), 3u);
  EXPECT_EQ(Lines[2], "The screen saver ended with status 1");
}

TEST_F(IdleHost, AnInhibitionHoldsThePeriodBackUntilItEnds) {
  Inhibitor.Holds = true;
  Source.Events.Idle();
  EXPECT_EQ(Saver.Starts, 0);
  // Still idle when it ends: a whole period from now, then the saver.
  Inhibitor.Release();
  EXPECT_EQ(Source.Restarts, 1);
  Source.Events.Idle();
  EXPECT_EQ(Saver.Starts, 1);
}

TEST_F(IdleHost, AnInhibitionThatEndsAfterTheUserCameBackChangesNothing) {
  Inhibitor.Holds = true;
  Source.Events.Idle();
  Source.Events.Active();
  Inhibitor.Release();
  EXPECT_EQ(Source.Restarts, 0);
  // Nor does one that ends while no period was held back.
  Inhibitor.Holds = true;
  Inhibitor.Release();
  EXPECT_EQ(Source.Restarts, 0);
}

TEST_F(IdleHost, SimulatedActivityCountsAsInputWhileNoSaverShows) {
  Inhibitor.Activity();
  EXPECT_EQ(Source.Restarts, 1);
  Source.Events.Idle();
  Inhibitor.Activity();
  EXPECT_EQ(Source.Restarts, 1);
}

TEST_F(IdleHost, StepsAsideForAnotherHost) {
  OtherHost = "XScreenSaver runs in this session";
  Source.Events.Idle();
  EXPECT_EQ(Saver.Starts, 0);
  EXPECT_EQ(StepsAside, 1);
  ASSERT_EQ(Lines.size(), 1u);
  EXPECT_EQ(Lines[0], OtherHost);
}

}  // namespace
