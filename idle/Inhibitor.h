// An application's wish that the session not go idle (a video playing, a presentation), as
// one place of the desktop keeps them. On Wayland the compositor applies its own inhibitors to
// the idle time it reports; these are the others.
#pragma once

#include <functional>

class TInhibitor {
 public:
  virtual ~TInhibitor() = default;
  // Whether some application inhibits idling now.
  virtual bool Inhibited() = 0;

  // The last inhibition ended.
  std::function<void()> Released;
  // An application says the user is there (counts as input).
  std::function<void()> Activity;
};
