#include "platform/x11/X11FormPeer.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/x11/X11ImagePeer.h"
#include "platform/x11/X11Keys.h"
#include "platform/x11/X11WindowIcon.h"
#include "platform/x11/X11Windows.h"

namespace {

// The images of a form are windows inside the form's: they are made once it is.
void RealizeImages(const TControl& control, Window formWindow) {
  for (TControl* child : control.Controls()) {
    if (auto* image = dynamic_cast<TX11ImagePeer*>(child->Peer())) image->Realize(formWindow);
    RealizeImages(*child, formWindow);
  }
}

// The grab fails while another client holds one (an open menu, the program that started us):
// it is tried again once a frame for as long as the form shows, since a key typed once that
// client lets go would otherwise reach the window under the form.
constexpr guint GrabRetryMs = 40;

}  // namespace

TX11FormPeer::TX11FormPeer(TForm& form)
    : FForm(form), FBackend(X11Backend()), FDisplay(FBackend.XDisplay()) {}

TX11FormPeer::~TX11FormPeer() {
  StopGrabbing();
  if (FHost != 0) {
    FBackend.Forget(FHost);
    XSelectInput(FDisplay, FHost, NoEventMask);
  }
  if (FWindow == 0) return;
  FBackend.Forget(FWindow);
  // Already gone with a host that destroyed it, maybe: the error is harmless.
  XDestroyWindow(FDisplay, FWindow);
  XFlush(FDisplay);
}

Window TX11FormPeer::XWindow() {
  Realize();
  return FWindow;
}

void TX11FormPeer::Realize() {
  if (FWindow != 0 || FLost) return;
  const auto host = static_cast<Window>(FForm.ParentWindow());
  const bool inHost = host != 0 && PlausibleWindowId(host);
  if (inHost) {
    TX11ErrorTrap trap(FDisplay);
    const Window window = CreateWindow(host);
    XSelectInput(FDisplay, host, StructureNotifyMask);
    if (trap.Failed()) {
      // The host went meanwhile: there is nowhere to show the form, and no stray window either.
      FLost = true;
      FForm.InputWindowLost();
      return;
    }
    FWindow = window;
  } else {
    FWindow = CreateWindow(DefaultRootWindow(FDisplay));
  }
  FBackend.Listen(FWindow, this);
  SetIdentity();
  if (inHost) {
    JoinHost(host);
  } else {
    SetInputHint(true);
    ApplyStates();
    // Made with its bounds already: a request now would be the window manager's to delay.
    if (Placed()) SetPlacementHints();
  }
  RealizeImages(FForm, FWindow);
}

Window TX11FormPeer::CreateWindow(Window parent) {
  const TRect bounds = FForm.BoundsRect();
  const bool inHost = parent != DefaultRootWindow(FDisplay);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = FBackend.PixelOf(FForm.Color());
  attributes.border_pixel = 0;
  attributes.colormap = FBackend.XColormap();
  attributes.event_mask = KeyPressMask | StructureNotifyMask;
  return XCreateWindow(FDisplay, parent, inHost ? 0 : bounds.Left, inHost ? 0 : bounds.Top,
                       static_cast<unsigned>(std::max(bounds.Width(), 1)),
                       static_cast<unsigned>(std::max(bounds.Height(), 1)), 0, FBackend.Depth(), InputOutput,
                       FBackend.XVisual(), CWBackPixel | CWBorderPixel | CWColormap | CWEventMask, &attributes);
}

// Who we are, for window managers, pagers and tests: the class, our process, a close box that
// asks rather than kills.
void TX11FormPeer::SetIdentity() {
  XClassHint hint{const_cast<char*>("glimmerdust"), const_cast<char*>("Glimmerdust")};
  XSetClassHint(FDisplay, FWindow, &hint);
  const auto pid = static_cast<long>(getpid());
  XChangeProperty(FDisplay, FWindow, FBackend.AtomOf("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  Atom deleteWindow = FBackend.AtomOf("WM_DELETE_WINDOW");
  XSetWMProtocols(FDisplay, FWindow, &deleteWindow, 1);
  if (FForm.BorderStyle() == bsNone) {
    // Motif hints: flags 2 (decorations given), decorations 0 (none).
    const long motif[5] = {2, 0, 0, 0, 0};
    const Atom atom = FBackend.AtomOf("_MOTIF_WM_HINTS");
    XChangeProperty(FDisplay, FWindow, atom, atom, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(motif),
                    5);
  }
  SetWindowIcon(FDisplay, FWindow);
  ApplyCaption();
}

void TX11FormPeer::Changed(TPeerChange what) {
  if (FWindow == 0) return;  // made with the form's state when it first shows
  switch (what) {
    case pcBounds:
      ApplyBounds();
      break;
    case pcCaption:
      ApplyCaption();
      break;
    case pcColor:
      XSetWindowBackground(FDisplay, FWindow, FBackend.PixelOf(FForm.Color()));
      XClearWindow(FDisplay, FWindow);
      break;
    case pcParentWindow:
      ApplyParentWindow();
      break;
    default:
      break;
  }
}

void TX11FormPeer::Show() {
  Realize();
  if (FWindow == 0) return;
  ApplyStates();
  XMapRaised(FDisplay, FWindow);
  if (FForm.CoversScreen() && FHost == 0) {
    if (FCovers == nullptr) FCovers = std::make_unique<TX11Covers>(FForm);
    FCovers->Update();
  }
  XFlush(FDisplay);
}

void TX11FormPeer::Hide() {
  StopGrabbing();
  FCovers.reset();
  if (FWindow == 0) return;
  XUnmapWindow(FDisplay, FWindow);
  XFlush(FDisplay);
}

void TX11FormPeer::ScreenChanged() { UpdateCovers(); }

void TX11FormPeer::UpdateCovers() {
  if (FCovers != nullptr) FCovers->Update();
}

void TX11FormPeer::ApplyCaption() {
  const std::string& caption = FForm.Caption();
  XStoreName(FDisplay, FWindow, caption.c_str());
  XChangeProperty(FDisplay, FWindow, FBackend.AtomOf("_NET_WM_NAME"), FBackend.AtomOf("UTF8_STRING"), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(caption.data()),
                  static_cast<int>(caption.size()));
}

void TX11FormPeer::ApplyStates() {
  if (FWindow == 0 || FHost != 0) return;  // inside another window no window manager ever sees us
  std::vector<Atom> states;
  if (FForm.FormStyle() == fsStayOnTop) states.push_back(FBackend.AtomOf("_NET_WM_STATE_ABOVE"));
  if (FForm.CoversScreen()) states.push_back(FBackend.AtomOf("_NET_WM_STATE_FULLSCREEN"));
  if (FBackend.SkipTaskbar()) {
    states.push_back(FBackend.AtomOf("_NET_WM_STATE_SKIP_TASKBAR"));
    states.push_back(FBackend.AtomOf("_NET_WM_STATE_SKIP_PAGER"));
  }
  XChangeProperty(FDisplay, FWindow, FBackend.AtomOf("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(states.data()), static_cast<int>(states.size()));
}

void TX11FormPeer::SetInputHint(bool input) {
  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = input ? True : False;
  hints.initial_state = NormalState;
  XSetWMHints(FDisplay, FWindow, &hints);
}

// poDefault leaves the place to the window manager, or, inside a host, its top-left corner.
bool TX11FormPeer::Placed() const { return FForm.Position() != poDefault || FForm.CoversScreen(); }

void TX11FormPeer::SetPlacementHints() {
  XSizeHints hints{};
  hints.flags = USPosition | USSize;
  XSetWMNormalHints(FDisplay, FWindow, &hints);
}

void TX11FormPeer::ApplyBounds() {
  const TRect bounds = FForm.BoundsRect();
  const auto width = static_cast<unsigned>(std::max(bounds.Width(), 1));
  const auto height = static_cast<unsigned>(std::max(bounds.Height(), 1));
  if (FHost != 0) {
    XMoveResizeWindow(FDisplay, FWindow, 0, 0, width, height);
  } else if (Placed()) {
    SetPlacementHints();
    XMoveResizeWindow(FDisplay, FWindow, bounds.Left, bounds.Top, width, height);
  } else {
    XResizeWindow(FDisplay, FWindow, width, height);
  }
  UpdateCovers();
}

// A form shown already joins a host it is given later, once; a host that names no window
// leaves it a window of its own.
void TX11FormPeer::ApplyParentWindow() {
  const auto host = static_cast<Window>(FForm.ParentWindow());
  if (FHost != 0 || host == 0 || !PlausibleWindowId(host)) return;
  {
    TX11ErrorTrap trap(FDisplay);
    XReparentWindow(FDisplay, FWindow, host, 0, 0);
    XSelectInput(FDisplay, host, StructureNotifyMask);
    if (trap.Failed()) return;  // the host went meanwhile
  }
  XDeleteProperty(FDisplay, FWindow, FBackend.AtomOf("_NET_WM_STATE"));
  JoinHost(host);
}

// Living in a host, the form fills it, follows its size and takes no input: clicks go through
// to the host, as over a picture.
void TX11FormPeer::JoinHost(Window host) {
  FHost = host;
  FBackend.Listen(FHost, this);
  XShapeCombineRectangles(FDisplay, FWindow, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
  SetInputHint(false);
  ApplyBounds();
}

void TX11FormPeer::HoldInput() {
  if (TryGrab() || FGrabRetry != 0) return;
  FGrabRetry = g_timeout_add(GrabRetryMs, RetryGrab, this);
}

bool TX11FormPeer::TryGrab() {
  if (!FKeyboardGrabbed) {
    // The focus first: a key reaches the form even while another client keeps the grab from
    // it, once that client lets go, and it is asked again until the grab holds, since a window
    // manager may hand the focus elsewhere meanwhile.
    XSetInputFocus(FDisplay, FWindow, RevertToParent, CurrentTime);
    FKeyboardGrabbed =
        XGrabKeyboard(FDisplay, FWindow, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
  }
  // Owner events: our own windows (the image, the covers, an error box) still get their input.
  if (!FPointerGrabbed)
    FPointerGrabbed = XGrabPointer(FDisplay, FWindow, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                   GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
  return FKeyboardGrabbed && FPointerGrabbed;
}

gboolean TX11FormPeer::RetryGrab(gpointer self) {
  auto* peer = static_cast<TX11FormPeer*>(self);
  if (!peer->TryGrab()) return G_SOURCE_CONTINUE;
  peer->FGrabRetry = 0;
  return G_SOURCE_REMOVE;
}

void TX11FormPeer::StopGrabbing() {
  if (FGrabRetry != 0) g_source_remove(FGrabRetry);
  FGrabRetry = 0;
  if (FPointerGrabbed) XUngrabPointer(FDisplay, CurrentTime);
  if (FKeyboardGrabbed) XUngrabKeyboard(FDisplay, CurrentTime);
  if (FPointerGrabbed || FKeyboardGrabbed) XFlush(FDisplay);
  FPointerGrabbed = false;
  FKeyboardGrabbed = false;
}

void TX11FormPeer::HandleEvent(const XEvent& event) {
  switch (event.type) {
    case ConfigureNotify:
      if (event.xconfigure.window == FHost) {
        FForm.InputParentWindowResized(event.xconfigure.width, event.xconfigure.height);
        break;
      }
      // A window manager's frame makes our own coordinates relative to it; its synthetic
      // reports give the place on the screen.
      if (event.xconfigure.send_event || !FFramed) FForm.InputMoved(event.xconfigure.x, event.xconfigure.y);
      FForm.InputResize(event.xconfigure.width, event.xconfigure.height);
      // A window manager may have given the form more or less than it asked for.
      UpdateCovers();
      break;
    case ReparentNotify:
      FFramed = FHost == 0 && event.xreparent.parent != DefaultRootWindow(FDisplay);
      break;
    case MapNotify:
      if (FForm.CoversScreen()) HoldInput();
      break;
    case UnmapNotify:
      StopGrabbing();
      break;
    case DestroyNotify:
      // The host destroyed its window, and ours with it.
      if (!FLost) {
        FLost = true;
        FForm.InputWindowLost();
      }
      break;
    case ClientMessage:
      if (static_cast<Atom>(event.xclient.data.l[0]) == FBackend.AtomOf("WM_DELETE_WINDOW")) {
        // The core decides: the form's window procedure may close it, or not.
        TMessage message;
        message.Msg = WM_CLOSE;
        FForm.Perform(message);
      }
      break;
    case KeyPress:
      FForm.InputKey(VirtualKeyOf(FDisplay, event.xkey), ShiftStateOf(event.xkey.state));
      break;
    default:
      break;
  }
}
