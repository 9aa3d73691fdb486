/*
 * Composes the autostart entry's text and writes or removes its file. Writing and removing both
 * ask AutostartEntryPath for the place, so they act on the same file as long as the user's
 * configuration folder stays the same. Failures come back as false with a sentence in error, and
 * nothing is printed here.
 */
#include "idle/Autostart.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <cstring>

namespace {

// Exec's quoting: an argument with a reserved character goes in double quotes, where ", `, $
// and \ take a backslash; then the value's own escape doubles every backslash, and a field
// code's % is doubled.
std::string ExecArgument(const std::string& argument) {
  // % is not in this list: it needs no quotes, only the doubling in the second pass.
  const bool plain = argument.find_first_of(" \t\n\"'\\><~|&;$*?#()`") == std::string::npos;
  std::string quoted;
  if (plain) {
    quoted = argument;
  } else {
    quoted = "\"";
    for (char c : argument) {
      if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
      quoted += c;
    }
    quoted += '"';
  }
  // The second pass works on the quoted text, so it also doubles the backslashes the first one
  // added: a$b becomes "a\$b" and then "a\\$b", and a single backslash ends as four.
  std::string value;
  for (char c : quoted) {
    if (c == '\\') value += '\\';
    if (c == '%') value += '%';
    value += c;
  }
  return value;
}

}  // namespace

std::string AutostartEntryText(const std::string& program, unsigned seconds) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Glimmerdust when idle\n"
         "Comment=Starts the Glimmerdust screen saver when the session is idle\n"
         "Exec=" +
         ExecArgument(program) + " " + std::to_string(seconds) +
         "\n"
         "Icon=glimmerdust\n"
         "NoDisplay=true\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}

std::string AutostartEntryPath() {
  gchar* path = g_build_filename(g_get_user_config_dir(), "autostart", "glimmerdust-idle.desktop", nullptr);
  std::string result = path;
  g_free(path);
  return result;
}

bool WriteAutostartEntry(const std::string& text, std::string& error) {
  const std::string path = AutostartEntryPath();
  gchar* folder = g_path_get_dirname(path.c_str());
  // A folder that is there already counts as made; new ones are open to the user alone.
  const bool made = g_mkdir_with_parents(folder, 0700) == 0;
  // Kept before g_free and the string work below, which may change errno.
  const int madeError = errno;
  g_free(folder);
  if (!made) {
    error = "Cannot make the folder of " + path + ": " + std::strerror(madeError);
    return false;
  }
  GError* failure = nullptr;
  // A file beside it, renamed over it once complete: an entry is whole or not there.
  if (!g_file_set_contents_full(path.c_str(), text.data(), static_cast<gssize>(text.size()),
                                G_FILE_SET_CONTENTS_CONSISTENT, 0644, &failure)) {
    error = "Cannot write " + path + ": " + failure->message;
    g_error_free(failure);
    return false;
  }
  return true;
}

bool RemoveAutostartEntry(bool& existed, std::string& error) {
  const std::string path = AutostartEntryPath();
  existed = false;
  if (g_remove(path.c_str()) == 0) {
    existed = true;
    return true;
  }
  // No entry is success too, with existed left false, so removing twice does no harm.
  if (errno == ENOENT) return true;
  error = "Cannot remove " + path + ": " + std::strerror(errno);
  return false;
}
