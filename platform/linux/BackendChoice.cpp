// Which backend the Linux program runs on, chosen once, when the application initializes
// (after the shell said whether it needs other programs' windows): Wayland's own where
// WAYLAND_DISPLAY names a compositor that offers what it needs, X11 everywhere else, and
// always for a preview, which lives in another program's window: Wayland gives no program
// another's window.
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Application.h"
#include "platform/wayland/WaylandBackend.h"
#include "platform/x11/X11Backend.h"

namespace {

const char* Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

// Why nothing can be shown, where DISPLAY names no X display: what the compositor said, if any.
std::string WithoutDisplay(bool preview, const char* wayland, const TWaylandConnection* connection, bool silent) {
  if (wayland == nullptr) return "no display: neither WAYLAND_DISPLAY nor DISPLAY is set";
  const std::string where = std::string("\"") + wayland + "\"";
  if (silent)
    return "no display: the Wayland compositor at " + where + " did not answer within " +
           std::to_string(TWaylandConnection::AnswerTimeoutMs / 1000) + " s, and DISPLAY is not set";
  if (connection == nullptr) return "no display: no Wayland compositor answers at " + where + ", and DISPLAY is not set";
  if (preview)
    return "the preview needs an X display, since Wayland lets no program show a window inside another's, "
           "and DISPLAY is not set";
  return "no display: the Wayland compositor at " + where + " lacks " + connection->Lacks() +
         ", and DISPLAY is not set";
}

}  // namespace

std::unique_ptr<TBackend> CreateBackend() {
  const bool preview = Application->NeedsForeignWindows;
  const char* wayland = Variable("WAYLAND_DISPLAY");
  const bool x11 = Variable("DISPLAY") != nullptr;
  // The compositor is asked when it may be the one, or to say why there is none.
  std::unique_ptr<TWaylandConnection> connection;
  bool silent = false;
  if (wayland != nullptr && (!preview || !x11)) connection = TWaylandConnection::Open(wayland, silent);
  if (!preview && connection != nullptr && connection->Lacks().empty())
    return std::make_unique<TWaylandBackend>(std::move(connection));
  return CreateX11Backend(x11 ? std::string() : WithoutDisplay(preview, wayland, connection.get(), silent));
}
