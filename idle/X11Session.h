// The program's connection to the X server, where the session is an X11 one: its events are
// read on GLib's loop and handed to whoever asked for them.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <memory>

class TX11Session {
 public:
  // nullptr when DISPLAY names no X server that answers.
  static std::unique_ptr<TX11Session> Open();
  ~TX11Session();
  TX11Session(const TX11Session&) = delete;
  TX11Session& operator=(const TX11Session&) = delete;

  ::Display* XDisplay() const { return FDisplay; }

  // Reads events on GLib's default loop from now on, each to handle; lost when the server goes
  // away (Xlib then lets the program do nothing but end: lost must not return).
  void Attach(std::function<void(const XEvent&)> handle, std::function<void()> lost);
  // Reads no more events; a lost server from now on just ends the program, quietly.
  void Detach();

  // Whether XScreenSaver runs on this display: it marks its windows with its version.
  bool XScreenSaverRuns() const;

 private:
  explicit TX11Session(::Display* display) : FDisplay(display) {}
  static int Readable(int fd, unsigned condition, void* data);
  void Drain();

  ::Display* const FDisplay;
  unsigned FWatch = 0;
  std::function<void(const XEvent&)> FHandle;
};
