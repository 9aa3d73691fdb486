// The rest of the screen, for a form that covers it: plain windows of the form's colour over
// every part of the root window outside the form (the other monitors, and whatever a monitor
// layout leaves between them). In the user's eyes they are part of the form: they stay above
// other windows, hide the pointer, and a key, a button or motion over them reaches the form
// as over itself.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "platform/Forms.h"
#include "platform/x11/X11Backend.h"

class TX11Covers : public TX11EventTarget {
 public:
  explicit TX11Covers(TForm& form);
  ~TX11Covers() override;
  TX11Covers(const TX11Covers&) = delete;
  TX11Covers& operator=(const TX11Covers&) = delete;

  // Covers the root window but the form's bounds, as they are now.
  void Update();
  void HandleEvent(const XEvent& event) override;

 private:
  void Resize(std::size_t count);

  TForm& FForm;
  TX11Backend& FBackend;
  Display* const FDisplay;
  std::vector<Window> FWindows;
};
