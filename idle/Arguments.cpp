/*
 * Turns the argument list into one TIdleArguments value, and every refusal into a Bad result with
 * a line to print. Only the first argument can be an option. ParseIdleArguments moves one index
 * past what it has understood, so whatever is left at the end is an error. Nothing is printed or
 * started here.
 */
#include "idle/Arguments.h"

#include <cstdint>

namespace {

// Digits only: no sign, no spaces, no other base; false past the largest time.
bool ParseSeconds(const std::string& text, unsigned& seconds) {
  // Nine digits at most, leading zeros included, keep value below 1000000000, so the sum cannot
  // overflow; "0000000600" has ten and is refused.
  if (text.empty() || text.size() > 9) return false;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  // seconds is written only after this check, so a refused text leaves the caller's value as it
  // was.
  if (value < MinIdleSeconds || value > MaxIdleSeconds) return false;
  seconds = static_cast<unsigned>(value);
  return true;
}

TIdleArguments Bad(std::string problem) {
  TIdleArguments arguments;
  arguments.Action = TIdleAction::Bad;
  arguments.Problem = std::move(problem) + " (see glimmerdust-idle --help)";
  return arguments;
}

std::string NotSeconds(const std::string& text) {
  return "'" + text + "' is not a number of seconds from " + std::to_string(MinIdleSeconds) + " to " +
         std::to_string(MaxIdleSeconds);
}

}  // namespace

TIdleArguments ParseIdleArguments(const std::vector<std::string>& arguments) {
  TIdleArguments result;
  std::size_t next = 0;
  if (!arguments.empty()) {
    const std::string& first = arguments[0];
    if (first == "--help" || first == "-h") {
      result.Action = TIdleAction::Help;
      next = 1;
    } else if (first == "--enable") {
      result.Action = TIdleAction::Enable;
      next = 1;
    } else if (first == "--disable") {
      result.Action = TIdleAction::Disable;
      // A dash before a digit is not taken for an option: "-5" goes on to ParseSeconds and is
      // refused there as a number of seconds, which tells the user more. A lone "-" and an empty
      // argument take the same way.
      next = 1;
    } else if (first.size() > 1 && first[0] == '-' && (first[1] < '0' || first[1] > '9')) {
      return Bad("unknown option '" + first + "'");
    }
  }
  // Help and Disable take no time, so "--disable 60" ends below as an unexpected argument.
  const bool takesSeconds = result.Action == TIdleAction::Run || result.Action == TIdleAction::Enable;
  if (takesSeconds && next < arguments.size()) {
    // With "--enable 60" next goes from 1 to 2 and Seconds becomes 60; a third argument would then
    // be refused. Without a time Seconds keeps its default of 600.
    if (!ParseSeconds(arguments[next], result.Seconds)) return Bad(NotSeconds(arguments[next]));
    ++next;
  }
  if (next < arguments.size()) return Bad("unexpected argument '" + arguments[next] + "'");
  return result;
}

std::string IdleUsage() {
  return "Usage: glimmerdust-idle [SECONDS]\n"
         "       glimmerdust-idle --enable [SECONDS]\n"
         "       glimmerdust-idle --disable\n"
         "\n"
         "Starts the Glimmerdust screen saver (glimmerdust /s, from this program's folder) once\n"
         "the session has had no input for SECONDS seconds (600 unless given; 1 to 86400), and\n"
         "waits for the next idle period after the saver ends. It runs in the foreground until\n"
         "the session ends or it is sent SIGTERM, which ends the saver too.\n"
         "\n"
         "  --enable [SECONDS]  write ~/.config/autostart/glimmerdust-idle.desktop, so that the\n"
         "                      desktop starts it with every session, and start it now\n"
         "  --disable           remove that entry and end the one that runs in this session\n"
         "  --help              show this text\n"
         "\n"
         "Idle time comes from the first the session offers: the Wayland protocols\n"
         "ext-idle-notify-v1 (KDE Plasma 5.27 and later, sway 1.8 and later, Hyprland, labwc,\n"
         "niri) or org_kde_kwin_idle (sway 1.7, older Plasma), GNOME's idle monitor, or the X\n"
         "server's idle time. While an application inhibits idling (a video playing, a\n"
         "presentation), the saver does not start. Where a screen-saver host already runs\n"
         "(XScreenSaver, mate-, xfce4- or cinnamon-screensaver, or another glimmerdust-idle),\n"
         "it says so and ends.\n";
}
