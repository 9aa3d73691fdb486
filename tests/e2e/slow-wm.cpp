// A window manager for the end-to-end tests that is slow on purpose: it maps a window as soon
// as it asks, but carries out each request to move or resize a top-level window only 300 ms
// later, when the program may have done other things with that window meanwhile. Real window
// managers are sometimes that late; the preview must never be shaped by such a request.
// Once it manages the screen it says so as window managers do (_NET_SUPPORTING_WM_CHECK on the
// root window), and runs until it is killed.
//
// Usage: slow-wm
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <deque>

namespace {

using TClock = std::chrono::steady_clock;

constexpr auto Delay = std::chrono::milliseconds(300);

struct TLateRequest {
  TClock::time_point Due;
  XConfigureRequestEvent Request;
};

bool OtherManager = false;

int NoteOtherManager(Display*, XErrorEvent*) {
  OtherManager = true;
  return 0;
}

// Requests may name windows that are gone by the time they are carried out.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

void CarryOut(Display* display, const XConfigureRequestEvent& request) {
  XWindowChanges changes{};
  changes.x = request.x;
  changes.y = request.y;
  changes.width = request.width;
  changes.height = request.height;
  changes.border_width = request.border_width;
  changes.sibling = request.above;
  changes.stack_mode = request.detail;
  XConfigureWindow(display, request.window, static_cast<unsigned>(request.value_mask), &changes);
  XFlush(display);
}

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("slow-wm: cannot open the display\n", stderr);
    return 1;
  }
  XSetErrorHandler(NoteOtherManager);
  XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask | SubstructureNotifyMask);
  XSync(display, False);
  if (OtherManager) {
    std::fputs("slow-wm: another window manager runs\n", stderr);
    return 1;
  }
  XSetErrorHandler(IgnoreError);
  const Window root = DefaultRootWindow(display);
  const Window check = XCreateSimpleWindow(display, root, -1, -1, 1, 1, 0, 0, 0);
  const Atom supporting = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  for (const Window window : {root, check})
    XChangeProperty(display, window, supporting, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
  XFlush(display);

  std::deque<TLateRequest> late;
  for (;;) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapRequest) {
        XMapWindow(display, event.xmaprequest.window);
        XFlush(display);
      } else if (event.type == ConfigureRequest) {
        late.push_back({TClock::now() + Delay, event.xconfigurerequest});
      }
    }
    while (!late.empty() && late.front().Due <= TClock::now()) {
      CarryOut(display, late.front().Request);
      late.pop_front();
    }
    int timeout = -1;
    if (!late.empty())
      timeout = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(late.front().Due - TClock::now()).count() + 1);
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, timeout);
  }
}
