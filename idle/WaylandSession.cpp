/*
 * Holds the connection to the compositor and the global objects the program uses. Open connects
 * and collects the globals in one round trip; Attach then hands the connection to GLib's loop,
 * where Readable dispatches events until the connection is lost. A global the compositor does not
 * offer stays null. Objects made from this session, such as an idle timeout, must be released
 * before it, since its destructor disconnects the display.
 */
#include "idle/WaylandSession.h"

#include <glib-unix.h>

#include <cstring>

#include "ext-idle-notify-v1-client-protocol.h"
#include "kde-idle-client-protocol.h"
#include "xdg-activation-v1-client-protocol.h"

namespace {

// libwayland's own lines would stand beside the program's: it says what went wrong itself.
void Silent(const char*, va_list) {}

// data is the local string in ActivationToken, filled while that waits in its round trip.
void TokenDone(void* data, xdg_activation_token_v1*, const char* token) { *static_cast<std::string*>(data) = token; }
const xdg_activation_token_v1_listener TokenListener = {TokenDone};

}  // namespace

std::unique_ptr<TWaylandSession> TWaylandSession::Open() {
  // Asked first, because wl_display_connect would try wayland-0 where the variable is not set.
  if (g_getenv("WAYLAND_DISPLAY") == nullptr) return nullptr;
  wl_log_set_handler_client(Silent);
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return nullptr;
  // Owns the display from here on, so a failed round trip below also disconnects it.
  std::unique_ptr<TWaylandSession> session(new TWaylandSession(display));
  static const wl_registry_listener RegistryListener = {Global, GlobalRemove};
  session->FRegistry = wl_display_get_registry(display);
  wl_registry_add_listener(session->FRegistry, &RegistryListener, session.get());
  // The registry announces the present globals before this returns, so the fields are filled once
  // Open succeeds.
  if (wl_display_roundtrip(display) < 0) return nullptr;
  return session;
}

TWaylandSession::TWaylandSession(wl_display* display) : FDisplay(display) {}

TWaylandSession::~TWaylandSession() {
  // The source goes before the display whose descriptor it watches, and the proxies before the
  // connection they belong to.
  if (FWatch != 0) g_source_remove(FWatch);
  if (FActivation != nullptr) xdg_activation_v1_destroy(FActivation);
  if (FKdeIdle != nullptr) org_kde_kwin_idle_destroy(FKdeIdle);
  if (FExtIdleNotifier != nullptr) ext_idle_notifier_v1_destroy(FExtIdleNotifier);
  if (FSeat != nullptr) wl_seat_destroy(FSeat);
  if (FRegistry != nullptr) wl_registry_destroy(FRegistry);
  wl_display_disconnect(FDisplay);
}

void TWaylandSession::Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                             std::uint32_t) {
  auto* session = static_cast<TWaylandSession*>(data);
  // Binds version 1, whatever higher one is offered, so only requests and events of that version
  // may be used on these objects.
  auto bind = [&](const wl_interface* type) { return wl_registry_bind(registry, name, type, 1); };
  // The first global of a kind is kept; a second seat, for example, is passed over.
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && session->FSeat == nullptr)
    session->FSeat = static_cast<wl_seat*>(bind(&wl_seat_interface));
  else if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0 && session->FExtIdleNotifier == nullptr)
    session->FExtIdleNotifier = static_cast<ext_idle_notifier_v1*>(bind(&ext_idle_notifier_v1_interface));
  else if (std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0 && session->FKdeIdle == nullptr)
    session->FKdeIdle = static_cast<org_kde_kwin_idle*>(bind(&org_kde_kwin_idle_interface));
  else if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0 && session->FActivation == nullptr)
    session->FActivation = static_cast<xdg_activation_v1*>(bind(&xdg_activation_v1_interface));
}

std::string TWaylandSession::ActivationToken() {
  if (FActivation == nullptr) return "";
  // The listener writes to this local, so the request must be destroyed before the function
  // returns. The token stays empty when no answer comes.
  std::string token;
  xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(FActivation);
  xdg_activation_token_v1_add_listener(request, &TokenListener, &token);
  xdg_activation_token_v1_set_app_id(request, "glimmerdust");
  xdg_activation_token_v1_commit(request);
  // The compositor answers the commit at once.
  wl_display_roundtrip(FDisplay);
  xdg_activation_token_v1_destroy(request);
  Flush();
  return token;
}

void TWaylandSession::Attach(std::function<void()> lost) {
  FLost = std::move(lost);
  // Readable takes the condition as unsigned rather than GIOCondition, hence the cast.
  FWatch = g_unix_fd_add(wl_display_get_fd(FDisplay), static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                         reinterpret_cast<GUnixFDSourceFunc>(Readable), this);
  // Events that came with the first round trips.
  wl_display_dispatch_pending(FDisplay);
  // Sends what the callbacks just run may have asked for.
  Flush();
}

void TWaylandSession::Flush() const { wl_display_flush(FDisplay); }

int TWaylandSession::Readable(int, unsigned condition, void* data) {
  auto* session = static_cast<TWaylandSession*>(data);
  // Dispatch would block with nothing to read, but the loop calls here only when the descriptor
  // has something to report. A hang-up or error counts as lost without a further read.
  const bool gone = (condition & (G_IO_HUP | G_IO_ERR)) != 0 || wl_display_dispatch(session->FDisplay) < 0;
  if (!gone) {
    session->Flush();
    return G_SOURCE_CONTINUE;
  }
  // Returning G_SOURCE_REMOVE ends the source; cleared so that the destructor does not remove it a
  // second time.
  session->FWatch = 0;
  session->FLost();
  return G_SOURCE_REMOVE;
}
