#include "platform/x11/X11Backend.h"

#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/Application.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/SysUtils.h"
#include "platform/x11/X11Display.h"
#include "platform/x11/X11EventSource.h"
#include "platform/x11/X11FormPeer.h"
#include "platform/x11/X11ImagePeer.h"
#include "platform/x11/X11PixelStore.h"
#include "platform/x11/X11Visual.h"
#include "platform/x11/X11Windows.h"

namespace {

// A window may go at any moment (a host destroys its window, and ours with it): what is still
// sent to it fails, and that must never end the program.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

TX11Backend::TX11Backend(std::string withoutDisplay)
    : TLinuxBackend(false), FWithoutDisplay(std::move(withoutDisplay)) {}

TX11Backend::~TX11Backend() {
  StopWatchingTerminateSignals();
  if (FEventSource != nullptr) {
    g_source_destroy(FEventSource);
    g_source_unref(FEventSource);
  }
  if (FDisplay == nullptr) return;
  if (FBlankCursor != 0) XFreeCursor(FDisplay, FBlankCursor);
  if (FSaverSelectionOwner != 0) XDestroyWindow(FDisplay, FSaverSelectionOwner);
  // The program goes on with another backend: losing this connection is no loss of the display.
  XSetIOErrorHandler(nullptr);
  XCloseDisplay(FDisplay);
}

void TX11Backend::Initialize() {
  if (FDisplay != nullptr) return;
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') throw ENoDisplay(FWithoutDisplay);
  FDisplay = OpenDisplay();
  ExitWhenDisplayLost(FDisplay);
  XSetErrorHandler(IgnoreError);

  // Frames go to the screen through a TrueColor visual: as they are in memory where it holds
  // 0x00RRGGBB words, converted where its channels differ.
  const int screen = DefaultScreen(FDisplay);
  XVisualInfo wanted{};
  wanted.screen = screen;
  int count = 0;
  XVisualInfo* visuals = XGetVisualInfo(FDisplay, VisualScreenMask, &wanted, &count);
  std::vector<XVisualInfo> writable;
  for (int i = 0; i < count; ++i) {
    if (TX11PixelFormat::Supports(BitsPerPixel(FDisplay, visuals[i].depth))) writable.push_back(visuals[i]);
  }
  if (visuals != nullptr) XFree(visuals);
  const XVisualInfo* chosen = ChooseVisual(writable.data(), static_cast<int>(writable.size()),
                                           XVisualIDFromVisual(DefaultVisual(FDisplay, screen)));
  if (chosen == nullptr) throw EUnsuitableDisplay(std::string("display \"") + name + "\" has no TrueColor visual");
  FVisual = chosen->visual;
  FDepth = chosen->depth;
  FPixelFormat.emplace(FVisual->red_mask, FVisual->green_mask, FVisual->blue_mask, BitsPerPixel(FDisplay, FDepth));
  FColormap = FVisual == DefaultVisual(FDisplay, screen)
                  ? DefaultColormap(FDisplay, screen)
                  : XCreateColormap(FDisplay, RootWindow(FDisplay, screen), FVisual, AllocNone);

  FEventSource = WatchX11Connection(FDisplay, [this] { DispatchPending(); });

  WatchTerminateSignals();

  // A saver covers the screen as it is: it hears when the screen's size or monitors change.
  // Monitors made or removed by hand (xrandr --setmonitor) bring no RandR event, only a new
  // configuration of the root window.
  XSelectInput(FDisplay, DefaultRootWindow(FDisplay), StructureNotifyMask);
  int randrError = 0;
  if (XRRQueryExtension(FDisplay, &FRandrEventBase, &randrError) != 0)
    XRRSelectInput(FDisplay, DefaultRootWindow(FDisplay),
                   RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
  else
    FRandrEventBase = -1;
}

void TX11Backend::DispatchPending() {
  // One change of the screen comes as several events: the forms hear of it once, at the end.
  bool screenResized = false;
  bool monitorsChanged = false;
  while (XPending(FDisplay) > 0) {
    XEvent event;
    XNextEvent(FDisplay, &event);
    if (FRandrEventBase >= 0 && event.type == FRandrEventBase + RRScreenChangeNotify) {
      XRRUpdateConfiguration(&event);  // Xlib's own idea of the screen's size
      screenResized = true;
      continue;
    }
    if (FRandrEventBase >= 0 && event.type == FRandrEventBase + RRNotify) {
      monitorsChanged = true;
      continue;
    }
    if (event.type == ConfigureNotify && event.xconfigure.window == DefaultRootWindow(FDisplay)) {
      XRRUpdateConfiguration(&event);
      monitorsChanged = true;
      continue;
    }
    const auto target = FTargets.find(event.xany.window);
    if (target != FTargets.end()) target->second->HandleEvent(event);
  }
  // A server may bring its monitors up to date with a new screen size only once someone asks
  // for its outputs (a nested server resized by its host window does): ask, and hear of the
  // monitors as they then are.
  if (screenResized) XRRFreeScreenResources(XRRGetScreenResources(FDisplay, DefaultRootWindow(FDisplay)));
  if (!screenResized && !monitorsChanged) return;
  Application->InputScreenChanged();
  for (const auto& [window, target] : std::unordered_map(FTargets)) {
    if (auto* form = dynamic_cast<TX11FormPeer*>(target)) form->ScreenChanged();
  }
}

std::unique_ptr<TFormPeer> TX11Backend::CreateFormPeer(TForm& form) { return std::make_unique<TX11FormPeer>(form); }

std::unique_ptr<TImagePeer> TX11Backend::CreateImagePeer(TImage& image) {
  return std::make_unique<TX11ImagePeer>(image);
}

std::unique_ptr<TPixelStore> TX11Backend::CreatePixelStore(int width, int height) {
  return std::make_unique<TX11PixelStore>(width, height, std::max(width, 0) * 4, FDisplay);
}

TRect TX11Backend::PrimaryMonitorRect() {
  if (FDisplay == nullptr) return {};
  const Window root = DefaultRootWindow(FDisplay);
  TRect area = Bounds(0, 0, DisplayWidth(FDisplay, DefaultScreen(FDisplay)),
                      DisplayHeight(FDisplay, DefaultScreen(FDisplay)));
  int event = 0;
  int error = 0;
  if (XRRQueryExtension(FDisplay, &event, &error) == 0) return area;
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(FDisplay, root, True, &count);
  // The primary monitor; the first one when none is marked primary.
  int chosen = 0;
  while (chosen < count && monitors[chosen].primary == 0) ++chosen;
  if (chosen == count) chosen = 0;
  if (count > 0) area = Bounds(monitors[chosen].x, monitors[chosen].y, monitors[chosen].width, monitors[chosen].height);
  if (monitors != nullptr) XRRFreeMonitors(monitors);
  return area;
}

// As window managers and compositing managers claim a screen: a selection named for it, owned
// for as long as the saver runs and let go with its connection however it ends. The server is
// held while it is looked at and taken, so that of two savers starting at once one wins.
bool TX11Backend::ClaimScreenSaver() {
  const std::string name = "_GLIMMERDUST_SAVER_S" + std::to_string(DefaultScreen(FDisplay));
  const Atom selection = XInternAtom(FDisplay, name.c_str(), False);
  if (FSaverSelectionOwner == 0)
    FSaverSelectionOwner = XCreateWindow(FDisplay, DefaultRootWindow(FDisplay), -1, -1, 1, 1, 0, CopyFromParent,
                                         InputOnly, CopyFromParent, 0, nullptr);
  XGrabServer(FDisplay);
  const bool free = XGetSelectionOwner(FDisplay, selection) == None;
  if (free) XSetSelectionOwner(FDisplay, selection, FSaverSelectionOwner, CurrentTime);
  XUngrabServer(FDisplay);
  XSync(FDisplay, False);
  return free && XGetSelectionOwner(FDisplay, selection) == FSaverSelectionOwner;
}

void TX11Backend::ShowApplicationWindow(bool show) {
  FSkipTaskbar = !show;
  for (const auto& [window, target] : FTargets) {
    if (auto* form = dynamic_cast<TX11FormPeer*>(target)) form->ApplyStates();
  }
}

THandle TX11Backend::GetForegroundWindow() { return FDisplay != nullptr ? ActiveWindowId(FDisplay) : 0; }

void TX11Backend::SetForegroundWindow(THandle window) {
  if (FDisplay != nullptr) RequestActivation(FDisplay, window);
}

bool TX11Backend::GetWindowRect(THandle window, TRect& rect) {
  return FDisplay != nullptr && ForeignWindowRect(FDisplay, window, rect);
}

Atom TX11Backend::AtomOf(const char* name) {
  Atom& atom = FAtoms[name];
  if (atom == None) atom = XInternAtom(FDisplay, name, False);
  return atom;
}

Cursor TX11Backend::BlankCursor() {
  if (FBlankCursor != 0) return FBlankCursor;
  const char nothing = 0;
  const Pixmap pixmap = XCreateBitmapFromData(FDisplay, DefaultRootWindow(FDisplay), &nothing, 1, 1);
  XColor black{};
  FBlankCursor = XCreatePixmapCursor(FDisplay, pixmap, pixmap, &black, &black, 0, 0);
  XFreePixmap(FDisplay, pixmap);
  return FBlankCursor;
}

std::unique_ptr<TBackend> CreateX11Backend(std::string withoutDisplay) {
  return std::make_unique<TX11Backend>(std::move(withoutDisplay));
}

TX11Backend& X11Backend() { return static_cast<TX11Backend&>(Backend()); }
