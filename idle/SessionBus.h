// The session bus, where the session has one.
#pragma once

#include <gio/gio.h>

// Whether name has an owner on bus now.
bool BusNameHasOwner(GDBusConnection* bus, const char* name);
