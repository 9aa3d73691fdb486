// Runs the built Glimmerdust.scr as a separate process from a copy in a folder of its own,
// finds its windows and waits for it, pumping this thread's messages all the while (a host
// window of ours may be its parent).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/os/WinHeaders.h"

// A path the build gives as the build machine sees it, as a program under Wine reaches it:
// through the Z: drive.
std::filesystem::path WinePath(const char* buildPath);
// The built Glimmerdust.scr.
std::filesystem::path ScrPath();

class TScrProcess {
 public:
  // settings: the bytes of a settings file to place beside the program first (none if empty);
  // program: the .scr to copy and run.
  TScrProcess(const std::wstring& arguments, const std::vector<unsigned char>& settings = {},
              const std::filesystem::path& program = ScrPath());
  ~TScrProcess();
  TScrProcess(const TScrProcess&) = delete;
  TScrProcess& operator=(const TScrProcess&) = delete;

  bool Started() const { return FProcess.hProcess != nullptr; }
  // The first window of the program that match accepts, among the top-level windows and the
  // children of parent (when given); nullptr when none shows up within the test's patience.
  HWND WaitForWindow(const std::function<bool(HWND)>& match, HWND parent = nullptr);
  // The exit code; -1 when the program is still running after the test's patience.
  int WaitForExit();
  bool Running() const;
  std::filesystem::path SettingsPath() const { return FFolder / "Glimmerdust.ini"; }
  std::vector<unsigned char> SettingsBytes() const;
  DWORD ProcessId() const { return FProcess.dwProcessId; }

 private:
  std::filesystem::path FFolder;
  PROCESS_INFORMATION FProcess{};
};

// Dispatches this thread's messages until ready() or the patience runs out.
bool PumpUntil(const std::function<bool()>& ready);

std::wstring ClassOf(HWND window);
