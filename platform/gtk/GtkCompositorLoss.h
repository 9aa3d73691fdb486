// The end of a program whose Wayland compositor went away under GTK.
#pragma once

#include <gdk/gdk.h>

// Once GDK has opened the Wayland display: when the compositor goes, the program ends with its
// own one line on standard error, as on a lost X display ("lost the connection to the Wayland
// compositor NAME"), before GDK ends it with a message whose wording varies with where GDK
// noticed. Nothing on an X11 display.
void ExitWhenCompositorLost(GdkDisplay* display);
