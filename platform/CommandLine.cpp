/*
 * Keeps the arguments in one list for the whole program, element 0 being the program itself;
 * SetCommandLine must run before the readers.
 */
#include "platform/CommandLine.h"

namespace {

std::vector<std::string> Arguments;

}  // namespace

// An empty list counts as 0, not -1.
int ParamCount() { return Arguments.empty() ? 0 : static_cast<int>(Arguments.size()) - 1; }

std::string ParamStr(int index) {
  if (index < 0 || index >= static_cast<int>(Arguments.size())) return {};
  return Arguments[static_cast<std::size_t>(index)];
}

void SetCommandLine(std::vector<std::string> arguments) { Arguments = std::move(arguments); }
