// Where the session's idle time comes from. A source says when the user has had no input for
// the time asked, and when input comes back; each source waits for its system's events and
// never polls.
#pragma once

#include <functional>
#include <string>

struct TIdleEvents {
  // No input for the time asked.
  std::function<void()> Idle;
  // Input again, after Idle.
  std::function<void()> Active;
};

class TIdleSource {
 public:
  virtual ~TIdleSource() = default;

  // Starts watching: Idle once the session has had no input for seconds, Active at the next
  // input after that, and so on for every idle period.
  virtual void Watch(unsigned seconds, TIdleEvents events) = 0;
  // Counts the time from now, as if the user had just been active: an inhibition ended, or an
  // application said the user is there.
  virtual void Restart() = 0;
  // What it watches, for messages: "ext-idle-notify-v1", "org.gnome.Mutter.IdleMonitor", ...
  virtual std::string Name() const = 0;
};
