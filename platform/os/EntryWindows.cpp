// The Windows entry point: the command line arrives as UTF-16 and is kept as UTF-8.
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/CommandLine.h"
#include "platform/Entry.h"
#include "platform/Random.h"
#include "platform/os/Utf16.h"

#include "platform/os/WinHeaders.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> commandLine;
  for (int i = 0; i < count; ++i) commandLine.push_back(Os::Utf8(arguments[i]));
  LocalFree(arguments);
  SetCommandLine(std::move(commandLine));
  Randomize();
  const int exitCode = ProgramMain();
  Application->Shutdown();
  return exitCode;
}
