// What the program does with the idle time: at every idle period it starts the saver once,
// unless the saver runs already or an application inhibits idling; an idle period that an
// inhibition held back starts counting again when the inhibition ends. A saver that cannot
// start, or ends badly, is reported once for its idle period; the next try waits for the next
// period, so a broken saver never spins.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "idle/IdleSource.h"
#include "idle/Inhibitor.h"
#include "idle/Saver.h"

class TIdleHost {
 public:
  struct THooks {
    // One line for the user (standard error).
    std::function<void(const std::string&)> Log;
    // Asked before each start: "" when no other screen-saver host runs, else one line saying
    // which does; the host then steps aside (StepAside).
    std::function<std::string()> OtherHost;
    std::function<void()> StepAside;
  };

  TIdleHost(TIdleSource& source, TSaver& saver, std::vector<TInhibitor*> inhibitors, THooks hooks);

  void Start(unsigned seconds);

 private:
  void Idle();
  void Active();
  void InhibitionEnded();
  void UserThere();
  bool Inhibited() const;

  TIdleSource& FSource;
  TSaver& FSaver;
  const std::vector<TInhibitor*> FInhibitors;
  const THooks FHooks;
  // The idle period now was held back by an inhibition.
  bool FHeldBack = false;
};
