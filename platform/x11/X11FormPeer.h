// A form: a top-level X window, or a child of another program's window when the form has a
// ParentWindow. The window is made when the form first shows, so that a form given a host
// before then is born inside it: a top-level window would be the window manager's to move and
// resize, at whatever moment it chooses. Reports close requests, sizes, places and keys back
// to the core; a form that covers the screen takes the keyboard and the pointer while it shows.
#pragma once

#include <X11/Xlib.h>
#include <glib.h>

#include "platform/Forms.h"
#include "platform/x11/X11Backend.h"

class TX11FormPeer : public TFormPeer, public TX11EventTarget {
 public:
  explicit TX11FormPeer(TForm& form);
  ~TX11FormPeer() override;
  TX11FormPeer(const TX11FormPeer&) = delete;
  TX11FormPeer& operator=(const TX11FormPeer&) = delete;

  void Changed(TPeerChange what) override;
  void Show() override;
  void Hide() override;
  // 0 until the form first shows.
  THandle NativeHandle() const override { return FWindow; }
  // None: the forms this backend shows have no frame, and a window manager places the client
  // area where it is asked to.
  TRect FrameMargins() const override { return {}; }
  void HandleEvent(const XEvent& event) override;

  // The window, made now if it was not yet (0: it could not be made, and the form is closing).
  Window XWindow();
  bool Realized() const { return FWindow != 0; }
  // Re-reads the window states the window manager is asked for: above, full screen, no
  // task-bar button.
  void ApplyStates();

 private:
  void Realize();
  Window CreateWindow(Window parent);
  void SetIdentity();
  void JoinHost(Window host);
  bool Placed() const;
  void SetPlacementHints();
  void ApplyBounds();
  void ApplyCaption();
  void ApplyParentWindow();
  void SetInputHint(bool input);
  bool TryGrab();
  void StopGrabbing();
  static gboolean RetryGrab(gpointer self);

  TForm& FForm;
  TX11Backend& FBackend;
  Display* const FDisplay;
  Window FWindow = 0;
  // The other program's window this form lives in (0: none), and whether our window was lost.
  Window FHost = 0;
  bool FLost = false;
  // The window manager's frame, when one took the window in: positions are then its own.
  bool FFramed = false;
  bool FGrabbed = false;
  guint FGrabRetry = 0;
  int FGrabAttempts = 0;
};
