/*
 * Sets the icon as a window property, from a widened copy made at the first call and kept for
 * later windows.
 */
#include "platform/x11/X11WindowIcon.h"

#include <X11/Xatom.h>

#include <vector>

void SetWindowIcon(Display* display, Window window) {
  // Xlib takes 32-bit property items as longs.
  static const std::vector<long> property(WindowIconData, WindowIconData + WindowIconDataSize);
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(property.data()), static_cast<int>(property.size()));
}
