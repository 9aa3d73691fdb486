/*
 * Writes the program's prefixed lines. Tell flushes, since standard output is held back when it is
 * not a terminal.
 */
#include "idle/Say.h"

#include <cstdio>

void Say(const std::string& line) { std::fprintf(stderr, "glimmerdust-idle: %s\n", line.c_str()); }

void Tell(const std::string& line) {
  std::printf("glimmerdust-idle: %s\n", line.c_str());
  std::fflush(stdout);
}

std::string ProcessInBrackets(long pid) {
  char text[32];
  std::snprintf(text, sizeof text, "(process %ld)", pid);
  return text;
}
