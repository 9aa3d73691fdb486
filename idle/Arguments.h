// The command line: glimmerdust-idle [SECONDS], --enable [SECONDS], --disable, --help.
#pragma once

#include <string>
#include <vector>

enum class TIdleAction { Run, Enable, Disable, Help, Bad };

struct TIdleArguments {
  TIdleAction Action = TIdleAction::Run;
  unsigned Seconds = 600;
  // With Bad: the one line that says what is wrong.
  std::string Problem;
};

// The idle time a user may ask for: a second to a day.
constexpr unsigned MinIdleSeconds = 1;
constexpr unsigned MaxIdleSeconds = 86400;

// arguments: without the program's name.
TIdleArguments ParseIdleArguments(const std::vector<std::string>& arguments);

// What --help prints.
std::string IdleUsage();
