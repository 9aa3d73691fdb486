#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "TestSupport.h"

// Socket paths are short (108 bytes), so the socket lives in a short folder and a link at
// path leads to it: opening through the link fails just the same.
TUnopenableFile::TUnopenableFile(const std::filesystem::path& path) : Socket(::socket(AF_UNIX, SOCK_STREAM, 0)) {
  char folder[] = "/tmp/gdsockXXXXXX";
  ShortFolder = ::mkdtemp(folder);
  const std::string socketPath = ShortFolder + "/s";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
  if (::bind(Socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) ADD_FAILURE() << "bind " << socketPath;
  std::filesystem::create_symlink(socketPath, path);
}

TUnopenableFile::~TUnopenableFile() {
  ::close(Socket);
  std::filesystem::remove_all(ShortFolder);
}
