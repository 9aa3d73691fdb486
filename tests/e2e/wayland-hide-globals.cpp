// A Wayland compositor without some of its globals, as a program sees it through this proxy:
// it listens at SOCKET and relays each connection to the compositor at WAYLAND_DISPLAY, file
// descriptors included, leaving out the registry's announcements of the interfaces named. The
// program under test then runs as on a compositor that lacks them. Runs until it is killed.
//
// Usage: wayland-hide-globals SOCKET INTERFACE...
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <set>
#include <string>
#include <vector>

namespace {

// The wire: a header of the object's id, then the message's size (upper 16 bits) and opcode.
constexpr std::uint32_t DisplayId = 1;
constexpr std::uint32_t GetRegistryOpcode = 1;
constexpr std::uint32_t GlobalOpcode = 0;
constexpr std::size_t HeaderSize = 8;
// libwayland sends at most this many descriptors in one go.
constexpr std::size_t MaxFds = 28;

std::set<std::string> Hidden;

std::uint32_t WordAt(const std::string& bytes, std::size_t offset) {
  std::uint32_t word = 0;
  std::memcpy(&word, bytes.data() + offset, sizeof(word));
  return word;
}

// One direction of a connection: what has arrived and not yet gone on.
struct TStream {
  int From = -1;
  int To = -1;
  std::string Bytes;
  std::vector<int> Fds;
};

struct TRelay {
  TStream Up;    // program to compositor
  TStream Down;  // compositor to program
  std::set<std::uint32_t> Registries;
};

// Reads what has arrived; false when the sender is gone.
bool Receive(TStream& stream) {
  char data[4096];
  char control[CMSG_SPACE(sizeof(int) * MaxFds)];
  iovec io{data, sizeof(data)};
  msghdr message{};
  message.msg_iov = &io;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof(control);
  const ssize_t count = recvmsg(stream.From, &message, MSG_CMSG_CLOEXEC);
  if (count <= 0) return false;
  stream.Bytes.append(data, static_cast<std::size_t>(count));
  for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr; header = CMSG_NXTHDR(&message, header)) {
    if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS) continue;
    const std::size_t fds = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (std::size_t i = 0; i < fds; ++i) {
      int fd = -1;
      std::memcpy(&fd, CMSG_DATA(header) + i * sizeof(int), sizeof(int));
      stream.Fds.push_back(fd);
    }
  }
  return true;
}

// Sends bytes on, with every descriptor that arrived so far: a receiver keeps descriptors that
// come early until the message that carries them.
bool Send(TStream& stream, const std::string& bytes) {
  if (bytes.empty()) return true;
  char control[CMSG_SPACE(sizeof(int) * MaxFds)] = {};
  iovec io{const_cast<char*>(bytes.data()), bytes.size()};
  msghdr message{};
  message.msg_iov = &io;
  message.msg_iovlen = 1;
  const std::size_t fds = std::min(stream.Fds.size(), MaxFds);
  if (fds > 0) {
    message.msg_control = control;
    message.msg_controllen = CMSG_SPACE(sizeof(int) * fds);
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int) * fds);
    std::memcpy(CMSG_DATA(header), stream.Fds.data(), sizeof(int) * fds);
  }
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    io = {const_cast<char*>(bytes.data()) + sent, bytes.size() - sent};
    const ssize_t count = sendmsg(stream.To, &message, MSG_NOSIGNAL);
    if (count <= 0) return false;
    sent += static_cast<std::size_t>(count);
    message.msg_control = nullptr;
    message.msg_controllen = 0;
  }
  for (std::size_t i = 0; i < fds; ++i) close(stream.Fds[i]);
  stream.Fds.erase(stream.Fds.begin(), stream.Fds.begin() + static_cast<std::ptrdiff_t>(fds));
  return true;
}

// Passes on the whole messages that have arrived, but the hidden globals' announcements.
bool Relay(TStream& stream, TRelay& relay, bool up) {
  std::string out;
  std::size_t offset = 0;
  while (stream.Bytes.size() - offset >= HeaderSize) {
    const std::uint32_t id = WordAt(stream.Bytes, offset);
    const std::uint32_t sizeAndOpcode = WordAt(stream.Bytes, offset + 4);
    const std::size_t size = sizeAndOpcode >> 16;
    const std::uint32_t opcode = sizeAndOpcode & 0xFFFF;
    if (size < HeaderSize || stream.Bytes.size() - offset < size) break;
    bool pass = true;
    if (up && id == DisplayId && opcode == GetRegistryOpcode) {
      relay.Registries.insert(WordAt(stream.Bytes, offset + HeaderSize));
    } else if (!up && opcode == GlobalOpcode && relay.Registries.count(id) != 0) {
      // global(name, interface, version); the interface's length counts its terminating zero.
      const std::uint32_t length = WordAt(stream.Bytes, offset + HeaderSize + 4);
      const std::string interface(stream.Bytes.data() + offset + HeaderSize + 8, length > 0 ? length - 1 : 0);
      pass = Hidden.count(interface) == 0;
    }
    if (pass) out.append(stream.Bytes, offset, size);
    offset += size;
  }
  stream.Bytes.erase(0, offset);
  return Send(stream, out);
}

int Listen(const char* path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path);
  unlink(path);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 8) != 0) {
    std::perror("wayland-hide-globals: cannot listen");
    std::exit(1);
  }
  return fd;
}

int ConnectUpstream() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string path = name != nullptr ? name : "wayland-0";
  if (path[0] != '/') path = std::string(runtime != nullptr ? runtime : "") + "/" + path;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) return fd;
  if (fd >= 0) close(fd);
  return -1;
}

void Close(TRelay& relay) {
  close(relay.Up.From);
  close(relay.Down.From);
  for (int fd : relay.Up.Fds) close(fd);
  for (int fd : relay.Down.Fds) close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: wayland-hide-globals SOCKET INTERFACE...\n");
    return 2;
  }
  for (int i = 2; i < argc; ++i) Hidden.insert(argv[i]);
  const int listener = Listen(argv[1]);
  std::list<TRelay> relays;
  for (;;) {
    std::vector<pollfd> watched{{listener, POLLIN, 0}};
    for (TRelay& relay : relays) {
      watched.push_back({relay.Up.From, POLLIN, 0});
      watched.push_back({relay.Down.From, POLLIN, 0});
    }
    if (poll(watched.data(), watched.size(), -1) < 0) continue;
    std::size_t index = 1;
    for (auto relay = relays.begin(); relay != relays.end(); index += 2) {
      const bool upReady = (watched[index].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
      const bool downReady = (watched[index + 1].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
      bool alive = true;
      if (upReady) alive = Receive(relay->Up) && Relay(relay->Up, *relay, true);
      if (alive && downReady) alive = Receive(relay->Down) && Relay(relay->Down, *relay, false);
      if (alive) {
        ++relay;
      } else {
        Close(*relay);
        relay = relays.erase(relay);
      }
    }
    // After the relays polled: a new one joins the next poll.
    if ((watched[0].revents & POLLIN) != 0) {
      const int program = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      const int compositor = program >= 0 ? ConnectUpstream() : -1;
      if (compositor >= 0) {
        TRelay& relay = relays.emplace_back();
        relay.Up.From = relay.Down.To = program;
        relay.Down.From = relay.Up.To = compositor;
      } else if (program >= 0) {
        close(program);
      }
    }
  }
}
