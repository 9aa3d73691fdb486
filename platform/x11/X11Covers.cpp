/*
 * Keeps plain windows over the parts of the root window that the form leaves free. Update works
 * out those parts, has Resize match the number of windows to them, then places and raises each
 * one. Resize registers every window with the backend, which sends its events to HandleEvent, and
 * that passes keys, buttons and motion on to the form.
 */
#include "platform/x11/X11Covers.h"

#include "platform/x11/X11Keys.h"

TX11Covers::TX11Covers(TForm& form) : FForm(form), FBackend(X11Backend()), FDisplay(FBackend.XDisplay()) {}

TX11Covers::~TX11Covers() {
  Resize(0);
  XFlush(FDisplay);
}

void TX11Covers::Update() {
  const TRect screen = Bounds(0, 0, DisplayWidth(FDisplay, DefaultScreen(FDisplay)),
                              DisplayHeight(FDisplay, DefaultScreen(FDisplay)));
  const std::vector<TRect> parts = Subtract(screen, FForm.BoundsRect());
  // Comes before the loop, which needs one window for each part; an empty list destroys every
  // cover.
  Resize(parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Placed before it is mapped, since a new window is still 1 by 1 at the origin.
    XMoveResizeWindow(FDisplay, FWindows[i], parts[i].Left, parts[i].Top, static_cast<unsigned>(parts[i].Width()),
                      static_cast<unsigned>(parts[i].Height()));
    XMapRaised(FDisplay, FWindows[i]);
  }
  XFlush(FDisplay);
}

void TX11Covers::Resize(std::size_t count) {
  while (FWindows.size() > count) {
    // Forgotten first, so the backend's table keeps no pointer to this object for a dead window.
    FBackend.Forget(FWindows.back());
    XDestroyWindow(FDisplay, FWindows.back());
    FWindows.pop_back();
  }
  while (FWindows.size() < count) {
    XSetWindowAttributes attributes{};
    // Out of the window manager's hands: it would place, frame or stack a window of its own
    // choosing over a part of the screen it does not know to be ours.
    attributes.override_redirect = True;
    attributes.background_pixel = FBackend.PixelOf(FForm.Color());
    // With a depth other than the root's, X fails the creation with BadMatch unless border and
    // colormap are given.
    attributes.border_pixel = 0;
    attributes.colormap = FBackend.XColormap();
    attributes.cursor = FBackend.BlankCursor();
    attributes.event_mask = KeyPressMask | ButtonPressMask | PointerMotionMask | VisibilityChangeMask;
    const Window window = XCreateWindow(
        FDisplay, DefaultRootWindow(FDisplay), 0, 0, 1, 1, 0, FBackend.Depth(), InputOutput, FBackend.XVisual(),
        CWOverrideRedirect | CWBackPixel | CWBorderPixel | CWColormap | CWCursor | CWEventMask, &attributes);
    FBackend.Listen(window, this);
    FWindows.push_back(window);
  }
}

void TX11Covers::HandleEvent(const XEvent& event) {
  switch (event.type) {
    case VisibilityNotify:
      // A window that came later (a notification, a menu) went over a cover: back on top.
      if (event.xvisibility.state != VisibilityUnobscured) XRaiseWindow(FDisplay, event.xvisibility.window);
      break;
    case ButtonPress: {
      TMouseButton button;
      // A button with no TMouseButton equivalent leaves button unset, so it is dropped.
      if (MouseButtonOf(event.xbutton.button, button)) FForm.InputCoverMouseDown(button, ShiftStateOf(event.xbutton.state));
      break;
    }
    case MotionNotify:
      FForm.InputCoverMouseMove(ShiftStateOf(LatestMotion(FDisplay, event).state));
      break;
    case KeyPress:
      FForm.InputKey(VirtualKeyOf(FDisplay, event.xkey), ShiftStateOf(event.xkey.state));
      break;
    default:
      break;
  }
}
