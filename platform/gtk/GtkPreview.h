// A form shown inside another program's window, as a screen-saver host's preview area wants
// it: a child of the host's window, filling it, taking no input and no focus. The X server
// destroys it together with the host's window; that is reported once, and from then on no
// call on the dead windows may end the program with an X error.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <memory>

class TGtkHostedWindow {
 public:
  // Moves the not yet shown toplevel into host's window at 0,0 and returns the hosting, or
  // nullptr when host names no window. lost runs once when the host destroys the window.
  static std::unique_ptr<TGtkHostedWindow> Embed(GtkWindow* toplevel, std::uintptr_t host, std::function<void()> lost);
  ~TGtkHostedWindow();
  TGtkHostedWindow(const TGtkHostedWindow&) = delete;
  TGtkHostedWindow& operator=(const TGtkHostedWindow&) = delete;

 private:
  TGtkHostedWindow(GdkWindow* window, std::function<void()> lost);
  static GdkFilterReturn OnXEvent(GdkXEvent* xevent, GdkEvent* event, gpointer self);
  bool IsOurs(GdkWindow* window) const;

  GdkWindow* const FWindow;
  std::function<void()> FLost;
  bool FGone = false;
};
