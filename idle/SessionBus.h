// The session bus, where the session has one.
#pragma once

#include <gio/gio.h>

// The session's bus; nullptr where the session has none. Never one started for the asking (GIO
// would launch one tied to the X display, which outlives nothing and serves no one else).
GDBusConnection* OpenSessionBus();

// Whether name has an owner on bus now.
bool BusNameHasOwner(GDBusConnection* bus, const char* name);
