// The GTK backend, built as a module of its own (glimmerdust-gtk.so) so that a program that
// shows no dialog never loads GTK: the program's backend (X11 or Wayland) loads it the first
// time it is needed.
#pragma once

#include <memory>

#include "platform/Backend.h"

// What the module makes: a backend for a program that hands over to it, or a guest that
// shows error boxes while the program's backend keeps running the loop and handling signals.
class TToolkit : public TBackend {
 public:
  // The program ends while a box or dialog waits for the user: it closes at once.
  virtual void TerminateRequested() = 0;
};

// Loads the module and makes its backend, initialized; throws Exception (ENoDisplay where GTK
// cannot open the display) when it cannot. On Wayland GTK uses Wayland first and X11 as the
// fall-back; otherwise X11 only.
std::unique_ptr<TToolkit> LoadToolkit(bool guest, bool onWayland);

// The module's one entry point.
extern "C" TToolkit* GlimmerdustCreateToolkit(bool guest, bool onWayland);
