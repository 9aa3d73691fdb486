// The X connection on GLib's main loop: when it has events (read already by Xlib, or waiting on
// the socket), dispatch runs; what is still buffered is sent before the loop sleeps.
#pragma once

#include <X11/Xlib.h>
#include <glib.h>

#include <functional>

// Attached to the default context; g_source_destroy and g_source_unref end it.
GSource* WatchX11Connection(Display* display, std::function<void()> dispatch);
