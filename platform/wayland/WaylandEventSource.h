// The Wayland connection on GLib's main loop: events are read when the connection has some
// and dispatched to their listeners; requests are sent before the loop sleeps. A lost
// connection ends the program with one line on standard error and status 1, as a lost X
// display does.
#pragma once

#include <glib.h>
#include <wayland-client.h>

#include <string>

// Attached to the default context; g_source_destroy and g_source_unref end it. name: the
// compositor's, for the message.
GSource* WatchWaylandConnection(wl_display* display, const std::string& name);
