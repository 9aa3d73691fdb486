#include <fstream>

#include "TestSupport.h"
#include "platform/os/WinHeaders.h"

// Held open with share mode 0: every other open or replacement of the file fails with a
// sharing violation until the holder lets go.
TUnopenableFile::TUnopenableFile(const std::filesystem::path& path) {
  std::ofstream(path, std::ios::binary) << "held";
  Holder = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (Holder == INVALID_HANDLE_VALUE) ADD_FAILURE() << "cannot hold " << path.string();
}

TUnopenableFile::~TUnopenableFile() {
  if (Holder != INVALID_HANDLE_VALUE) CloseHandle(Holder);
}
