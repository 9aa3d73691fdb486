/*
 * Runs the program and shuts the application down before a noted stop signal ends the process in
 * place of the exit code.
 */
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/CommandLine.h"
#include "platform/Entry.h"
#include "platform/Random.h"
#include "platform/os/Os.h"

int main(int argc, char** argv) {
  SetCommandLine(std::vector<std::string>(argv, argv + argc));
  Randomize();
  const int exitCode = ProgramMain();
  Application->Shutdown();
  Os::EndByNotedStopSignal();
  return exitCode;
}
