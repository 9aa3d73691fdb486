// org.freedesktop.ScreenSaver on the session bus, served on an X11 desktop where no one else
// owns the name: applications inhibit idling through it (Inhibit, UnInhibit) or say the user is
// there (SimulateUserActivity). An inhibition ends when its caller leaves the bus.
#pragma once

#include <gio/gio.h>

#include <map>
#include <string>

#include "idle/Inhibitor.h"

class TScreenSaverService : public TInhibitor {
 public:
  explicit TScreenSaverService(GDBusConnection* bus);
  ~TScreenSaverService() override;
  TScreenSaverService(const TScreenSaverService&) = delete;
  TScreenSaverService& operator=(const TScreenSaverService&) = delete;

  bool Inhibited() override { return !FInhibitions.empty(); }

 private:
  struct TInhibition {
    std::string Caller;
    std::string Application;
    std::string Reason;
  };

  static void Call(GDBusConnection*, const char* sender, const char*, const char*, const char* method,
                   GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data);
  static void CallerVanished(GDBusConnection*, const char* name, gpointer data);
  void Inhibit(const char* caller, const char* application, const char* reason, GDBusMethodInvocation* invocation);
  void Uninhibit(guint cookie, GDBusMethodInvocation* invocation);
  void Forget(const std::string& caller);
  void Watch(const std::string& caller);

  GDBusConnection* const FBus;
  guint FOwnership = 0;
  guint FObjects[2] = {0, 0};
  guint32 FNextCookie = 1;
  std::map<guint32, TInhibition> FInhibitions;
  // One watch of the bus per caller that holds an inhibition.
  std::map<std::string, guint> FCallers;
};
