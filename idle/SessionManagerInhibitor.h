// Inhibitions kept by GNOME's session manager (org.gnome.SessionManager), where applications
// ask it not to let the session go idle: asked before each start of the saver, and heard
// when one ends.
#pragma once

#include <gio/gio.h>

#include "idle/Inhibitor.h"

class TSessionManagerInhibitor : public TInhibitor {
 public:
  explicit TSessionManagerInhibitor(GDBusConnection* bus);
  ~TSessionManagerInhibitor() override;
  TSessionManagerInhibitor(const TSessionManagerInhibitor&) = delete;
  TSessionManagerInhibitor& operator=(const TSessionManagerInhibitor&) = delete;

  // false where no session manager answers.
  bool Inhibited() override;

 private:
  static void InhibitorRemoved(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant*,
                               gpointer data);

  GDBusConnection* const FBus;
  guint FSubscription = 0;
};
