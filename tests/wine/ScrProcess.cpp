/*
 * Starts a private copy of the screen saver, finds its windows and collects its exit code. Both
 * waits go through PumpUntil, which polls a condition and dispatches this thread's messages
 * between polls. The window search passes a TSearch on the stack to an enumeration callback, and
 * the result stays null if nothing matched. The constructor makes a folder for each run; the
 * destructor ends a process that still runs before it removes that folder.
 */
#include "ScrProcess.h"

#include <fstream>
#include <iterator>

namespace {

// Generous: a cold Wine start takes seconds. Only a hung program ever waits this long.
constexpr ULONGLONG PatienceMs = 60000;

struct TSearch {
  DWORD ProcessId;
  const std::function<bool(HWND)>* Match;
  HWND Found = nullptr;
};

BOOL CALLBACK Visit(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<TSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // The process id is tested first, so Match is asked only about windows of the started program.
  if (owner == search->ProcessId && (*search->Match)(window)) {
    search->Found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

std::filesystem::path WinePath(const char* buildPath) {
  std::string path = buildPath;
  // "/build/a.scr" becomes "Z:/build/a.scr"; an empty path or one without a leading slash stays as
  // it is.
  if (!path.empty() && path.front() == '/') path = "Z:" + path;
  return std::filesystem::path(path);
}

std::filesystem::path ScrPath() { return WinePath(GLIMMERDUST_SCR_PATH); }

bool PumpUntil(const std::function<bool()>& ready) {
  const ULONGLONG giveUp = GetTickCount64() + PatienceMs;
  while (!ready()) {
    if (GetTickCount64() > giveUp) return false;
    // With no handles this is a sleep of at most 20 ms that new input cuts short. The loop below
    // must empty the queue, because messages already seen do not wake the next wait.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return true;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

TScrProcess::TScrProcess(const std::wstring& arguments, const std::vector<unsigned char>& settings,
                         const std::filesystem::path& program) {
  static int runs = 0;
  FFolder = std::filesystem::temp_directory_path() / "glimmerdust-scr-tests" /
            (std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++runs));
  // Process ids are reused, so an old folder may bear this name, and copy_file fails on an
  // existing target.
  std::filesystem::remove_all(FFolder);
  std::filesystem::create_directories(FFolder);
  const std::filesystem::path copy = FFolder / "Glimmerdust.scr";
  std::filesystem::copy_file(program, copy);
  if (!settings.empty()) {
    std::ofstream file(SettingsPath(), std::ios::binary);
    file.write(reinterpret_cast<const char*>(settings.data()), static_cast<std::streamsize>(settings.size()));
  }
  std::wstring commandLine = L"\"" + copy.wstring() + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  // The command line must be a writable buffer, hence data(). On failure the handles are zeroed,
  // which is what Started() tests.
  if (!CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      FFolder.c_str(), &startup, &FProcess))
    FProcess = {};
}

TScrProcess::~TScrProcess() {
  if (Started()) {
    if (Running()) {
      TerminateProcess(FProcess.hProcess, 99);
      // Termination is asynchronous, and the copy cannot be deleted while its process still runs.
      WaitForSingleObject(FProcess.hProcess, 10000);
    }
    CloseHandle(FProcess.hThread);
    CloseHandle(FProcess.hProcess);
  }
  std::error_code ignored;
  std::filesystem::remove_all(FFolder, ignored);
}

bool TScrProcess::Running() const {
  return Started() && WaitForSingleObject(FProcess.hProcess, 0) == WAIT_TIMEOUT;
}

HWND TScrProcess::WaitForWindow(const std::function<bool(HWND)>& match, HWND parent) {
  TSearch search{FProcess.dwProcessId, &match};
  PumpUntil([&] {
    if (parent != nullptr) EnumChildWindows(parent, Visit, reinterpret_cast<LPARAM>(&search));
    else EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
    // A program that has ended, or never started, stops the search at once instead of after the
    // full patience.
    return search.Found != nullptr || !Running();
  });
  return search.Found;
}

int TScrProcess::WaitForExit() {
  if (!Started() || !PumpUntil([this] { return !Running(); })) return -1;
  DWORD code = 0;
  GetExitCodeProcess(FProcess.hProcess, &code);
  return static_cast<int>(code);
}

std::vector<unsigned char> TScrProcess::SettingsBytes() const {
  std::ifstream file(SettingsPath(), std::ios::binary);
  // A missing file reads as an empty vector, just like an empty file.
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
