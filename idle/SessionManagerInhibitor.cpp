#include "idle/SessionManagerInhibitor.h"

namespace {

constexpr const char* ManagerName = "org.gnome.SessionManager";
constexpr const char* ManagerPath = "/org/gnome/SessionManager";
// The session manager's flag for "do not mark the session idle".
constexpr guint InhibitIdle = 8;
// A session manager that does not answer in this time is taken as inhibiting nothing.
constexpr int AnswerMilliseconds = 2000;

}  // namespace

TSessionManagerInhibitor::TSessionManagerInhibitor(GDBusConnection* bus) : FBus(bus) {
  FSubscription = g_dbus_connection_signal_subscribe(FBus, ManagerName, ManagerName, "InhibitorRemoved", ManagerPath,
                                                     nullptr, G_DBUS_SIGNAL_FLAGS_NONE, InhibitorRemoved, this,
                                                     nullptr);
}

TSessionManagerInhibitor::~TSessionManagerInhibitor() { g_dbus_connection_signal_unsubscribe(FBus, FSubscription); }

bool TSessionManagerInhibitor::Inhibited() {
  // NO_AUTO_START: a session without a session manager must not get one started for a question.
  GVariant* reply = g_dbus_connection_call_sync(FBus, ManagerName, ManagerPath, ManagerName, "IsInhibited",
                                                g_variant_new("(u)", InhibitIdle), G_VARIANT_TYPE("(b)"),
                                                G_DBUS_CALL_FLAGS_NO_AUTO_START, AnswerMilliseconds, nullptr, nullptr);
  if (reply == nullptr) return false;
  gboolean inhibited = FALSE;
  g_variant_get(reply, "(b)", &inhibited);
  g_variant_unref(reply);
  return inhibited;
}

void TSessionManagerInhibitor::InhibitorRemoved(GDBusConnection*, const char*, const char*, const char*, const char*,
                                                GVariant*, gpointer data) {
  auto* inhibitor = static_cast<TSessionManagerInhibitor*>(data);
  if (inhibitor->Released) inhibitor->Released();
}
