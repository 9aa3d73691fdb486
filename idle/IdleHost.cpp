/*
 * Ties idle events, inhibitors and the saver together through callbacks. FHeldBack is the only
 * state kept between them: Idle sets it when an inhibitor is in the way, and InhibitionEnded acts
 * only while it is set.
 */
#include "idle/IdleHost.h"

TIdleHost::TIdleHost(TIdleSource& source, TSaver& saver, std::vector<TInhibitor*> inhibitors, THooks hooks)
    : FSource(source), FSaver(saver), FInhibitors(std::move(inhibitors)), FHooks(std::move(hooks)) {
  // These callbacks hold this, so the host must stay in place for as long as they can be called.
  FSaver.Ended = [this](const std::string& problem) {
    if (!problem.empty()) FHooks.Log(problem);
  };
  for (TInhibitor* inhibitor : FInhibitors) {
    inhibitor->Released = [this] { InhibitionEnded(); };
    inhibitor->Activity = [this] { UserThere(); };
  }
}

void TIdleHost::Start(unsigned seconds) { FSource.Watch(seconds, {[this] { Idle(); }, [this] { Active(); }}); }

void TIdleHost::Idle() {
  if (FSaver.Running()) return;
  FHeldBack = Inhibited();
  if (FHeldBack) return;
  const std::string other = FHooks.OtherHost();
  if (!other.empty()) {
    FHooks.Log(other);
    FHooks.StepAside();
    return;
  }
  std::string error;
  if (!FSaver.Start(error)) FHooks.Log(error);
}

void TIdleHost::Active() { FHeldBack = false; }

void TIdleHost::InhibitionEnded() {
  // With two inhibitors active, the first release still finds the other one and changes nothing;
  // the last release restarts the count.
  if (!FHeldBack || Inhibited()) return;
  FHeldBack = false;
  // The user may have been away all along: a whole idle period from now, then the saver.
  FSource.Restart();
}

void TIdleHost::UserThere() {
  FHeldBack = false;
  // While the saver runs the count is left alone.
  if (!FSaver.Running()) FSource.Restart();
}

bool TIdleHost::Inhibited() const {
  for (TInhibitor* inhibitor : FInhibitors) {
    if (inhibitor->Inhibited()) return true;
  }
  return false;
}
