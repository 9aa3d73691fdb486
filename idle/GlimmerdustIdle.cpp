// glimmerdust-idle: starts the Glimmerdust screen saver when the session is idle, on desktops
// that have no screen-saver host of their own.
#include <cstdio>
#include <string>
#include <vector>

#include "idle/Arguments.h"
#include "idle/AutostartControl.h"
#include "idle/IdleWatch.h"
#include "idle/Say.h"

int main(int argc, char** argv) {
  const TIdleArguments arguments = ParseIdleArguments(std::vector<std::string>(argv + 1, argv + argc));
  switch (arguments.Action) {
    case TIdleAction::Help:
      std::fputs(IdleUsage().c_str(), stdout);
      return 0;
    case TIdleAction::Bad:
      Say(arguments.Problem);
      return 2;
    case TIdleAction::Enable:
      return EnableAutostart(arguments.Seconds);
    case TIdleAction::Disable:
      return DisableAutostart();
    case TIdleAction::Run:
      break;
  }
  return RunIdleWatch(arguments.Seconds);
}
