// A Wayland compositor as a program sees it through this proxy, which listens at SOCKET and
// relays each connection to the compositor at WAYLAND_DISPLAY, file descriptors included, but
// for what its options take away:
//
//   --hide INTERFACE   the registry's announcements of that interface are left out
//   --drop-configure   layer surfaces and xdg surfaces never hear their configure events
//   --silent           no compositor at all: connections are taken and never answered
//
// A line "remove-output N" on standard input tells every program that the Nth output
// announced (from 1) is gone, as a compositor does when an output is disabled or unplugged,
// while the compositor itself goes on showing it. Runs until it is killed.
//
// Usage: wayland-proxy SOCKET [OPTION...]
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
constexpr std::uint32_t BindOpcode = 0;
constexpr std::uint32_t GlobalOpcode = 0;
constexpr std::uint32_t GlobalRemoveOpcode = 1;
constexpr std::uint32_t GetLayerSurfaceOpcode = 0;
constexpr std::uint32_t GetXdgSurfaceOpcode = 2;
constexpr std::uint32_t ConfigureOpcode = 0;
constexpr std::size_t HeaderSize = 8;
// libwayland sends at most this many descriptors in one go.
constexpr std::size_t MaxFds = 28;

std::set<std::string> Hidden;
bool DropConfigure = false;
// The outputs' global names, in the order the compositor announced them.
std::vector<std::uint32_t> Outputs;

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
  // The program's shells, and the surfaces they gave roles, whose configure events are dropped.
  std::set<std::uint32_t> Shells;
  std::set<std::uint32_t> Surfaces;
};

// A string argument at offset: its length (counting the terminating zero), then its bytes.
std::string StringAt(const std::string& bytes, std::size_t offset) {
  const std::uint32_t length = WordAt(bytes, offset);
  return std::string(bytes.data() + offset + 4, length > 0 ? length - 1 : 0);
}

std::size_t Padded(std::size_t length) { return (length + 3) & ~std::size_t{3}; }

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
    const std::size_t arguments = offset + HeaderSize;
    if (up && id == DisplayId && opcode == GetRegistryOpcode) {
      relay.Registries.insert(WordAt(stream.Bytes, arguments));
    } else if (up && opcode == BindOpcode && relay.Registries.count(id) != 0) {
      // bind(name, interface, version, id)
      const std::string interface = StringAt(stream.Bytes, arguments + 4);
      const std::size_t newId = arguments + 8 + Padded(interface.size() + 1) + 4;
      if (interface == "zwlr_layer_shell_v1" || interface == "xdg_wm_base")
        relay.Shells.insert(WordAt(stream.Bytes, newId));
    } else if (up && relay.Shells.count(id) != 0 &&
               (opcode == GetLayerSurfaceOpcode || opcode == GetXdgSurfaceOpcode)) {
      // Either request's first argument is the new surface role's id. (The layer shell has no
      // request 2, and xdg_wm_base's request 0 is destroy, which has no arguments.)
      if (size > HeaderSize) relay.Surfaces.insert(WordAt(stream.Bytes, arguments));
    } else if (!up && opcode == GlobalOpcode && relay.Registries.count(id) != 0) {
      // global(name, interface, version)
      const std::uint32_t name = WordAt(stream.Bytes, arguments);
      const std::string interface = StringAt(stream.Bytes, arguments + 4);
      pass = Hidden.count(interface) == 0;
      if (interface == "wl_output" && std::find(Outputs.begin(), Outputs.end(), name) == Outputs.end())
        Outputs.push_back(name);
    } else if (!up && DropConfigure && opcode == ConfigureOpcode && relay.Surfaces.count(id) != 0) {
      pass = false;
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

// Tells every program that a global is gone.
void RemoveGlobal(std::list<TRelay>& relays, std::uint32_t name) {
  for (TRelay& relay : relays) {
    for (const std::uint32_t registry : relay.Registries) {
      const std::uint32_t message[3] = {registry, (12u << 16) | GlobalRemoveOpcode, name};
      Send(relay.Down, std::string(reinterpret_cast<const char*>(message), sizeof(message)));
    }
  }
}

// A command from standard input; false at its end.
bool Command(std::list<TRelay>& relays) {
  std::string line;
  char c = 0;
  while (read(STDIN_FILENO, &c, 1) == 1 && c != '\n') line += c;
  if (line.empty()) return c == '\n';
  unsigned index = 0;
  if (std::sscanf(line.c_str(), "remove-output %u", &index) == 1 && index >= 1 && index <= Outputs.size())
    RemoveGlobal(relays, Outputs[index - 1]);
  return true;
}

void Close(TRelay& relay) {
  close(relay.Up.From);
  close(relay.Down.From);
  for (int fd : relay.Up.Fds) close(fd);
  for (int fd : relay.Down.Fds) close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  bool silent = false;
  for (int i = 2; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--hide" && i + 1 < argc) Hidden.insert(argv[++i]);
    else if (option == "--drop-configure") DropConfigure = true;
    else if (option == "--silent") silent = true;
    else argc = 0;
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: wayland-proxy SOCKET [--hide INTERFACE]... [--drop-configure] [--silent]\n");
    return 2;
  }
  const int listener = Listen(argv[1]);
  if (silent) {
    // Takes every connection and keeps it, unanswered.
    for (;;) accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  }
  std::list<TRelay> relays;
  bool commands = true;
  for (;;) {
    std::vector<pollfd> watched{{listener, POLLIN, 0}, {commands ? STDIN_FILENO : -1, POLLIN, 0}};
    for (TRelay& relay : relays) {
      watched.push_back({relay.Up.From, POLLIN, 0});
      watched.push_back({relay.Down.From, POLLIN, 0});
    }
    if (poll(watched.data(), watched.size(), -1) < 0) continue;
    if ((watched[1].revents & (POLLIN | POLLHUP)) != 0) commands = Command(relays);
    std::size_t index = 2;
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
