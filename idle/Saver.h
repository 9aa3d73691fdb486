// The screen saver that the idle host starts: one process at a time.
#pragma once

#include <functional>
#include <string>

class TSaver {
 public:
  virtual ~TSaver() = default;
  // Starts it; false with the reason in error.
  virtual bool Start(std::string& error) = 0;
  virtual bool Running() const = 0;
  // Ends it, and waits a bounded time for it to go.
  virtual void Stop() = 0;

  // It ended by itself: problem says how where that was not the user ending it ("" when it was).
  std::function<void(const std::string& problem)> Ended;
};
