/*
 * Reads the link in /proc; g_free accepts a failed read's null.
 */
#include "idle/ProgramFile.h"

#include <glib.h>

std::string ProgramFile() {
  gchar* self = g_file_read_link("/proc/self/exe", nullptr);
  std::string result = self != nullptr ? self : "";
  g_free(self);
  return result;
}
