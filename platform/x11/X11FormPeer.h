// A form: a top-level X window, or a child of another program's window when the form has a
// ParentWindow. The window is made when the form first shows, so that a form given a host
// before then is born inside it: a top-level window would be the window manager's to move and
// resize, at whatever moment it chooses. Reports close requests, sizes, places and keys back
// to the core. A form that covers the screen holds the keyboard and the pointer while it shows,
// and keeps the rest of the screen covered (TX11Covers).
#pragma once

#include <X11/Xlib.h>
#include <glib.h>

#include <memory>

#include "platform/Forms.h"
#include "platform/x11/X11Backend.h"
#include "platform/x11/X11Covers.h"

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
  // The screen's size or monitors changed: what the form does not cover is covered anew.
  void ScreenChanged();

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
  void UpdateCovers();
  // Takes the keyboard and the pointer, and keeps trying until it has both.
  void HoldInput();
  // True once both are held.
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
  bool FKeyboardGrabbed = false;
  bool FPointerGrabbed = false;
  guint FGrabRetry = 0;
  // While the form covers the screen and shows.
  std::unique_ptr<TX11Covers> FCovers;
};
