// The settings file's failures as POSIX systems give them: error texts, a file-size limit,
// symbolic links, permissions, folders that take no replacement, files that are not regular
// files, a save killed half-way, and a program path too long for the system; and the settings
// folders as the environment names them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "ChildProcessPosix.h"
#include "TestSupport.h"
#include "engine/TParticles.h"
#include "platform/SysUtils.h"

namespace {

using SettingsFileTest = HeadlessTest;
using Bytes = std::vector<unsigned char>;

// Colour red, random colours off, 10 particles; saved again with 500.
const Bytes OldSettings = {0xFF, 0, 0, 0, 0, 0, 0, 0, 0x0A, 0, 0, 0};
const Bytes NewSettings = {0xFF, 0, 0, 0, 0, 0, 0, 0, 0xF4, 0x01, 0, 0};
// What a system without a settings file saves: green, random colours on, 100 particles.
const Bytes DefaultSettings = {0, 0xFF, 0, 0, 1, 0, 0, 0, 100, 0, 0, 0};

Bytes ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> Entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// What a shell command writes on standard output.
std::string CommandOutput(const std::string& command) {
  FILE* output = ::popen(command.c_str(), "r");
  std::string printed;
  char chunk[512];
  for (std::size_t got = 0; output != nullptr && (got = std::fread(chunk, 1, sizeof(chunk), output)) > 0;)
    printed.append(chunk, got);
  if (output != nullptr) ::pclose(output);
  return printed;
}

mode_t FileType(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

TEST_F(SettingsFileTest, AFileThatCannotBeOpenedNamesPathAndReason) {
  const TUnopenableFile unopenable(SettingsPath());
  auto image = MakeImage(10, 10);
  try {
    TParticles particles(image.get(), false);
    ADD_FAILURE() << "no error";
  } catch (const EFOpenError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Cannot open file \"" + SettingsPath().string() + "\". " + std::strerror(ENXIO));
  }
}

// A save that cannot store all its bytes (here: a file-size limit) is an error, and the
// previous settings stay whole.
TEST_F(SettingsFileTest, AShortWriteFailsAndLeavesTheOldFileIntact) {
  const Bytes old = OldSettings;
  WriteSettingsBytes(old);
  auto image = MakeImage(10, 10);
  TParticles particles(image.get(), false);
  particles.SetCount(500);

  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 6;
  ::setrlimit(RLIMIT_FSIZE, &small);
  EXPECT_THROW(particles.SaveSettings(), EFCreateError);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(ReadSettingsBytes(), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ProgramFolder), {}), 1) << "no temporary left";
}

// Links in the user's file's place: one that leads nowhere is a file not made yet (the
// machine's settings hold, and a save makes the file it leads to); a loop is there but can
// never be read, an error as for any file that cannot be read.
TEST_F(SettingsPlacesTest, ALinkInTheUsersPlaceThatLeadsNowhereIsNoFileALoopIsAnError) {
  Write(FileIn(MachineA), OldSettings);
  const auto link = FileIn(User);
  std::filesystem::create_directories(link.parent_path());
  const auto target = User / "elsewhere.ini";
  std::filesystem::create_symlink(target, link);
  {
    auto image = MakeImage(10, 10);
    TParticles particles(image.get(), false);
    EXPECT_EQ(particles.GetSettingsFile(), FileIn(MachineA).string());
    EXPECT_EQ(particles.GetCount(), 10);
    particles.SaveSettings();
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Read(target), OldSettings);
  }
  std::filesystem::remove(target);
  std::filesystem::create_symlink(link, target);
  auto image = MakeImage(10, 10);
  try {
    TParticles particles(image.get(), false);
    ADD_FAILURE() << "no error";
  } catch (const EFOpenError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot open file \"" + link.string() + "\". " + std::strerror(ELOOP));
  }
}

// The first save makes the user's settings folder and the folder above it where missing, open
// to the user alone; a folder that cannot be made (a file in its place) names the file and why.
TEST_F(SettingsPlacesTest, AFirstSaveMakesPrivateFoldersOrSaysWhyItCannot) {
  const mode_t mask = ::umask(022);
  auto image = MakeImage(10, 10);
  TParticles particles(image.get(), false);
  particles.SaveSettings();
  EXPECT_EQ(Read(FileIn(User)), DefaultSettings);
  for (const auto& folder : {User, FileIn(User).parent_path()}) {
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
    EXPECT_EQ(info.st_mode & 07777, 0700u) << folder;
  }
  EXPECT_EQ(std::filesystem::status(FileIn(User)).permissions(), std::filesystem::perms(0644));
  ::umask(mask);

  std::filesystem::remove_all(User);
  WriteBytes(User, {});
  EXPECT_EQ(SaveResult(particles),
            "Cannot create file \"" + FileIn(User).string() + "\". " + std::strerror(ENOTDIR));
  EXPECT_EQ(FileType(User), S_IFREG);
}

TEST_F(SettingsFileTest, SavingThroughALinkReplacesTheLinkedFile) {
  const auto real = ProgramFolder / "real.ini";
  std::filesystem::create_symlink(real, SettingsPath());
  auto image = MakeImage(10, 10);
  TParticles particles(image.get(), false);  // a dangling link counts as no file
  EXPECT_EQ(particles.GetCount(), 100);
  particles.SaveSettings();
  EXPECT_TRUE(std::filesystem::is_symlink(SettingsPath()));
  EXPECT_EQ(std::filesystem::file_size(real), 12u);
}

// A rename puts a new file in the old one's place: it is used only for a regular file that the
// user may write, in a folder that takes it, and keeps the file's mode and owner. A file he may
// not write is refused as a create would be; a writable file in a closed folder is written in
// place (the same file, emptied and written), and so is another user's writable file in a sticky
// folder, which refuses the rename over it.
TEST_F(SettingsFileTest, OnlyAWritableFileInAnOpenFolderIsReplacedAndItKeepsItsModeAndOwner) {
  const TOtherUser user;
  enum TUser { OtherUser, Root };
  enum TOutcome { Replaced, WrittenInPlace, Refused };
  const struct {
    const char* Case;
    TUser Saver;
    TUser Owner;  // of the folder and the file
    mode_t FolderMode;
    mode_t FileMode;  // 0: no file
    TOutcome Outcome;
  } cases[] = {
      {"a private file", OtherUser, OtherUser, 0755, 0600, Replaced},
      {"a shared file", OtherUser, OtherUser, 0755, 0664, Replaced},
      {"a read-only file", OtherUser, OtherUser, 0755, 0444, Refused},
      {"a writable file in a read-only folder", OtherUser, OtherUser, 0555, 0666, WrittenInPlace},
      {"no file in a read-only folder", OtherUser, OtherUser, 0555, 0, Refused},
      {"a read-only file in a read-only folder", OtherUser, OtherUser, 0555, 0444, Refused},
      {"another user's file saved by root", Root, OtherUser, 0755, 0640, Replaced},
      {"root's writable file in a sticky folder", OtherUser, Root, 01777, 0666, WrittenInPlace},
  };
  for (const auto& c : cases) {
    // Only root may give a file to another user.
    if ((c.Saver == Root || c.Owner == Root) && ::geteuid() != 0) continue;
    const auto folder = ProgramFolder / c.Case;
    const auto file = folder / TParticles::SettingsFileName;
    std::filesystem::create_directory(folder);
    if (c.FileMode != 0) {
      WriteBytes(file, OldSettings);
      ::chmod(file.c_str(), c.FileMode);
      if (c.Owner == OtherUser) user.Own(file);
    }
    if (c.Owner == OtherUser) user.Own(folder);
    ::chmod(folder.c_str(), c.FolderMode);
    struct stat before {};
    ::stat(file.c_str(), &before);
    Application->SetExeName((folder / "glimmerdust").string());
    auto image = MakeImage(10, 10);
    TParticles particles(image.get(), false);
    particles.SetCount(500);

    const std::string result =
        RunInChild([&] { return SaveResult(particles); }, c.Saver == OtherUser ? &user : nullptr);

    struct stat after {};
    const bool exists = ::stat(file.c_str(), &after) == 0;
    if (c.Outcome == Refused) {
      EXPECT_EQ(result, "Cannot create file \"" + file.string() + "\". " + std::strerror(EACCES)) << c.Case;
      EXPECT_EQ(exists, c.FileMode != 0) << c.Case;
      if (exists) {
        EXPECT_EQ(ReadBytes(file), OldSettings) << c.Case;
      }
    } else {
      EXPECT_EQ(result, "saved") << c.Case;
      EXPECT_EQ(ReadBytes(file), NewSettings) << c.Case;
      // Replaced: a new file took the old one's place in one step, so no reader saw half of it.
      EXPECT_EQ(after.st_ino == before.st_ino, c.Outcome == WrittenInPlace) << c.Case;
    }
    if (exists) {
      EXPECT_EQ(after.st_mode & 07777, c.FileMode) << c.Case;
      EXPECT_EQ(after.st_uid, c.Owner == OtherUser ? user.Uid : 0) << c.Case;
      EXPECT_EQ(after.st_gid, c.Owner == OtherUser ? user.Gid : 0) << c.Case;
    }
    EXPECT_EQ(Entries(folder),
              c.FileMode != 0 ? std::vector<std::string>{TParticles::SettingsFileName} : std::vector<std::string>{})
        << c.Case << ": nothing else is left";
    ::chmod(folder.c_str(), 0755);
  }
}

// Sets or clears the append-only flag (chattr +a), which only root may change.
bool SetAppendOnly(const std::filesystem::path& folder, bool on) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int flags = 0;
  bool set = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
  set = set && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  if (fd >= 0) ::close(fd);
  return set;
}

// Folders that take no replacement although the file in them may be written: one where names
// may be added but never taken away (append-only), and a file system with no inode left. The
// file is written in place, the same file, and nothing else is left; a new file goes into the
// append-only folder as it is, and the full file system refuses one. Each case runs in a child,
// which mounts its small file system where only it sees it.
TEST_F(SettingsFileTest, AFolderThatTakesNoReplacementGetsTheFileWrittenInPlace) {
  enum TFolder { AppendOnly, OutOfInodes };
  const struct {
    const char* Case;
    TFolder Folder;
    bool File;
    std::string Outcome;
  } cases[] = {
      {"an append-only folder", AppendOnly, true, "saved; the same file; new settings; nothing else left"},
      {"no file in an append-only folder", AppendOnly, false, "saved; a new file; new settings; nothing else left"},
      {"a file system out of inodes", OutOfInodes, true, "saved; the same file; new settings; nothing else left"},
      {"no file on a file system out of inodes", OutOfInodes, false,
       "Cannot create file \"{file}\". " + std::string(std::strerror(ENOSPC)) + "; no file; nothing else left"},
  };
  int run = 0;
  for (const auto& c : cases) {
    const auto folder = ProgramFolder / c.Case;
    const auto file = folder / TParticles::SettingsFileName;
    std::filesystem::create_directory(folder);
    const std::string outcome = RunInChild([&]() -> std::string {
      if (c.Folder == OutOfInodes &&
          (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
           ::mount("glimmerdust-test", folder.c_str(), "tmpfs", 0, "size=64k,nr_inodes=8") != 0))
        return std::string("skipped: cannot mount a small file system here: ") + std::strerror(errno);
      if (c.File) WriteBytes(file, OldSettings);
      for (int filler = 0; c.Folder == OutOfInodes; ++filler) {
        const int fd = ::open((folder / ("filler" + std::to_string(filler))).c_str(), O_CREAT | O_WRONLY, 0600);
        if (fd < 0) break;
        ::close(fd);
      }
      if (c.Folder == AppendOnly && !SetAppendOnly(folder, true))
        return std::string("skipped: the folder takes no append-only flag here: ") + std::strerror(errno);
      std::vector<std::string> expected = Entries(folder);
      if (!c.File) expected.push_back(TParticles::SettingsFileName);
      std::sort(expected.begin(), expected.end());
      struct stat before {};
      ::stat(file.c_str(), &before);
      Application->SetExeName((folder / "glimmerdust").string());
      auto image = MakeImage(10, 10);
      TParticles particles(image.get(), false);
      particles.SetColor(0x000000FF);  // the new settings, whatever was read
      particles.SetUseRandomColor(false);
      particles.SetCount(500);
      std::string report = SaveResult(particles);
      struct stat after {};
      if (::stat(file.c_str(), &after) != 0) {
        report += "; no file";
        expected.erase(std::find(expected.begin(), expected.end(), TParticles::SettingsFileName));
      } else {
        report += after.st_ino == before.st_ino ? "; the same file" : c.File ? "; replaced" : "; a new file";
        report += ReadBytes(file) == NewSettings ? "; new settings" : "; old settings";
      }
      report += Entries(folder) == expected ? "; nothing else left" : "; something else left";
      if (c.Folder == AppendOnly) SetAppendOnly(folder, false);
      return report;
    });
    if (c.Folder == AppendOnly) SetAppendOnly(folder, false);  // also when the child did not end well
    if (outcome.rfind("skipped", 0) == 0) {
      std::printf("%s %s\n", c.Case, outcome.c_str());
      continue;
    }
    ++run;
    std::string expected = c.Outcome;
    const auto at = expected.find("{file}");
    if (at != std::string::npos) expected.replace(at, 6, file.string());
    EXPECT_EQ(outcome, expected) << c.Case;
  }
  if (run == 0) GTEST_SKIP() << "neither an append-only folder nor a small file system can be made here";
}

// A device, a FIFO or a socket in the settings file's place, or behind a link there: written in
// place without waiting, or refused, and never replaced by a regular file. Device nodes are
// private ones with the null device's numbers (only root may make them).
TEST_F(SettingsFileTest, ADeviceFifoOrSocketIsWrittenInPlaceOrRefusedNeverReplaced) {
  auto image = MakeImage(10, 10);
  TParticles particles(image.get(), false);  // the defaults, before anything is in place
  const auto devices = ProgramFolder / "devices";
  std::filesystem::create_directory(devices);
  enum TKind { DeviceNode, LinkToDeviceNode, Fifo, FifoBeingRead, Socket };
  const struct {
    const char* Case;
    TKind Kind;
    mode_t Type;
    int Error;  // 0: saved
  } cases[] = {
      {"a device node", DeviceNode, S_IFCHR, 0},     {"a link to a device node", LinkToDeviceNode, S_IFCHR, 0},
      {"a FIFO nobody reads", Fifo, S_IFIFO, ENXIO}, {"a FIFO being read", FifoBeingRead, S_IFIFO, 0},
      {"a socket", Socket, S_IFSOCK, ENXIO},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(SettingsPath());
    std::filesystem::remove(devices / "null");
    int reader = -1;
    std::optional<TUnopenableFile> socket;
    bool made = true;
    if (c.Kind == DeviceNode) made = ::mknod(SettingsPath().c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (c.Kind == LinkToDeviceNode) {
      made = ::mknod((devices / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
      std::filesystem::create_symlink(devices / "null", SettingsPath());
    }
    if (c.Kind == Fifo || c.Kind == FifoBeingRead) ::mkfifo(SettingsPath().c_str(), 0666);
    if (c.Kind == FifoBeingRead) reader = ::open(SettingsPath().c_str(), O_RDONLY | O_NONBLOCK);
    if (c.Kind == Socket) socket.emplace(SettingsPath());
    if (!made) {
      std::printf("skipped %s: no device nodes without root\n", c.Case);
      continue;
    }

    const std::string result = RunInChild([&] { return SaveResult(particles); });

    EXPECT_EQ(result, c.Error == 0
                          ? "saved"
                          : "Cannot create file \"" + SettingsPath().string() + "\". " + std::strerror(c.Error))
        << c.Case;
    EXPECT_EQ(FileType(SettingsPath()), c.Type) << c.Case << " is still what it was";
    if (reader >= 0) {
      Bytes got(64);
      const ssize_t size = ::read(reader, got.data(), got.size());
      got.resize(static_cast<std::size_t>(std::max<ssize_t>(size, 0)));
      EXPECT_EQ(got, DefaultSettings) << c.Case;
      ::close(reader);
    }
    EXPECT_EQ(Entries(ProgramFolder), (std::vector<std::string>{TParticles::SettingsFileName, "devices"})) << c.Case;
    EXPECT_LE(Entries(devices).size(), 1u) << c.Case;
  }
}

// Killed between making the new file and moving it into place (here by the file-size limit's
// signal, in the middle of writing): the old file stays whole and nothing else is left, as the
// new file had no name yet.
TEST_F(SettingsFileTest, ASaveKilledHalfWayLeavesTheOldFileAndNothingElse) {
  const int unnamed = ::open(ProgramFolder.c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (unnamed < 0) GTEST_SKIP() << "the file system has no unnamed files";
  ::close(unnamed);
  WriteSettingsBytes(OldSettings);
  auto image = MakeImage(10, 10);
  TParticles particles(image.get(), false);
  particles.SetCount(500);

  const std::string end = RunInChild([&] {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    rlimit fileSize{};
    ::getrlimit(RLIMIT_FSIZE, &fileSize);
    fileSize.rlim_cur = 6;
    ::setrlimit(RLIMIT_FSIZE, &fileSize);
    std::signal(SIGXFSZ, SIG_DFL);
    return SaveResult(particles);
  });

  EXPECT_EQ(end, "signal " + std::to_string(SIGXFSZ));
  EXPECT_EQ(ReadSettingsBytes(), OldSettings);
  EXPECT_EQ(Entries(ProgramFolder), std::vector<std::string>{TParticles::SettingsFileName});
}

// Reading waits for nothing: a FIFO (which would wait for a writer) and a terminal with nothing
// typed (the test's own pseudo-terminal, behind a link; only read) are errors at once, with the
// reason.
TEST_F(SettingsFileTest, AFifoOrADeviceThatWouldWaitIsAnErrorAtOnce) {
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ::grantpt(terminal);
  ::unlockpt(terminal);
  const std::string terminalPath = ::ptsname(terminal);
  const struct {
    const char* Case;
    bool Fifo;
    int Error;
  } cases[] = {
      {"a FIFO", true, ESPIPE},
      {"a terminal with nothing typed", false, EAGAIN},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(SettingsPath());
    if (c.Fifo) ::mkfifo(SettingsPath().c_str(), 0666);
    else std::filesystem::create_symlink(terminalPath, SettingsPath());
    const std::string result = RunInChild(
        [&] {
          auto image = MakeImage(10, 10);
          TParticles particles(image.get(), false);
          return std::string("read");
        },
        nullptr, 5);
    EXPECT_EQ(result, "exception: Cannot open file \"" + SettingsPath().string() + "\". " + std::strerror(c.Error))
        << c.Case;
  }
  ::close(terminal);
}

// The settings folders as the environment gives them, read by a program started with only
// these variables, from the test's folder (where a relative path would lead): the user's folder,
// else ~/.config; the machine's in their order, else /etc/xdg; and the first file there is of
// them and the one beside the program. A relative or empty folder is ignored, as the XDG Base
// Directory standard says, so settings never land in whatever folder the program started from.
TEST_F(SettingsFileTest, TheEnvironmentNamesTheSettingsFoldersAndOnlyAbsoluteOnesCount) {
  const std::string folder = std::filesystem::canonical(ProgramFolder).string();
  std::filesystem::copy_file(SETTINGS_PLACES_PROBE, ProgramFolder / "probe");
  // Places by name, and what the probe prints for them.
  const std::map<std::string, std::string> files = {
      {"config", "config/glimmerdust/Glimmerdust.ini"},  {"home", "home/.config/glimmerdust/Glimmerdust.ini"},
      {"xdg-a", "xdg-a/glimmerdust/Glimmerdust.ini"},    {"xdg-b", "xdg-b/glimmerdust/Glimmerdust.ini"},
      {"beside", "Glimmerdust.ini"},                     {"rel", "rel/cfg/glimmerdust/Glimmerdust.ini"},
      {"tilde", "~/.config/glimmerdust/Glimmerdust.ini"}, {"relsys", "relsys/glimmerdust/Glimmerdust.ini"}};
  const auto places = [&](const std::string& user, const std::vector<std::string>& machine, const std::string& reads) {
    const auto at = [&](const std::string& path) { return path.starts_with("/") ? path : folder + "/" + path; };
    std::string printed = "user " + at(user) + "\n";
    for (const std::string& m : machine) printed += "machine " + at(m) + "\n";
    return printed + "reads " + at(files.count(reads) ? files.at(reads) : reads) + "\nsaves " + at(user) +
           "/glimmerdust/Glimmerdust.ini\n";
  };
  const std::string all = "XDG_CONFIG_HOME={W}/config XDG_CONFIG_DIRS={W}/xdg-a:{W}/xdg-b";
  const struct {
    const char* Case;
    std::vector<std::string> Present;
    std::string Environment;  // beside HOME={W}/home
    std::string Printed;
  } cases[] = {
      {"everywhere", {"config", "xdg-a", "xdg-b", "beside"}, all, places("config", {"xdg-a", "xdg-b"}, "config")},
      {"the home's default", {"home", "xdg-a", "beside"}, "XDG_CONFIG_DIRS={W}/xdg-a",
       places("home/.config", {"xdg-a"}, "home")},
      {"the machine's first", {"xdg-a", "xdg-b", "beside"}, all, places("config", {"xdg-a", "xdg-b"}, "xdg-a")},
      {"the machine's second", {"xdg-b", "beside"}, all, places("config", {"xdg-a", "xdg-b"}, "xdg-b")},
      {"beside the program", {"beside"}, all, places("config", {"xdg-a", "xdg-b"}, "beside")},
      {"nowhere", {}, all, places("config", {"xdg-a", "xdg-b"}, "config")},
      {"a relative user folder", {"rel"}, "XDG_CONFIG_HOME=rel/cfg XDG_CONFIG_DIRS={W}/xdg-a",
       places("home/.config", {"xdg-a"}, "home")},
      {"a user folder under a literal ~", {"tilde"}, "XDG_CONFIG_HOME='~/.config' XDG_CONFIG_DIRS={W}/xdg-a",
       places("home/.config", {"xdg-a"}, "home")},
      {"an empty user folder", {}, "XDG_CONFIG_HOME= XDG_CONFIG_DIRS={W}/xdg-a", places("home/.config", {"xdg-a"}, "home")},
      {"empty and relative machine folders", {"relsys", "xdg-b"}, "XDG_CONFIG_DIRS=::relsys:{W}/xdg-b:",
       places("home/.config", {"xdg-b"}, "xdg-b")},
      {"no absolute machine folder", {"home", "relsys"}, "XDG_CONFIG_DIRS=::relsys:", places("home/.config", {"/etc/xdg"}, "home")},
  };
  for (const auto& c : cases) {
    for (const char* made : {"config", "home", "xdg-a", "xdg-b", "Glimmerdust.ini", "rel", "~", "relsys"})
      std::filesystem::remove_all(ProgramFolder / made);
    std::filesystem::create_directory(ProgramFolder / "home");
    for (const std::string& place : c.Present) {
      std::filesystem::create_directories((ProgramFolder / files.at(place)).parent_path());
      WriteBytes(ProgramFolder / files.at(place), OldSettings);
    }
    std::string environment = "HOME={W}/home " + c.Environment;
    for (auto at = environment.find("{W}"); at != std::string::npos; at = environment.find("{W}"))
      environment.replace(at, 3, folder);
    EXPECT_EQ(CommandOutput("cd '" + folder + "' && env -u XDG_CONFIG_HOME -u XDG_CONFIG_DIRS " + environment + " ./probe"),
              c.Printed)
        << c.Case;
  }
}

// The system tells no program path longer than PATH_MAX. A copy of a small program run from
// that deep (reached by relative steps) reports it, where the settings folder is looked for,
// instead of falling back to the root folder; from a folder of ordinary depth it finds its own.
TEST_F(SettingsFileTest, AProgramPathTooLongForTheSystemIsReportedNeverTheRootFolder) {
  const std::string step(200, 'd');
  const struct {
    int Depth;
    bool TooLong;
  } cases[] = {{1, false}, {25, true}};
  for (const auto& c : cases) {
    std::string folder = std::filesystem::canonical(ProgramFolder).string();
    for (int i = 0; i < c.Depth; ++i) folder += "/" + step;
    ASSERT_EQ(folder.size() >= PATH_MAX, c.TooLong);
    const std::string output = RunInChild([&] {
      if (::chdir(ProgramFolder.c_str()) != 0) return std::string("no test folder");
      for (int i = 0; i < c.Depth; ++i) {
        if ((::mkdir(step.c_str(), 0755) != 0 && errno != EEXIST) || ::chdir(step.c_str()) != 0)
          return std::string("cannot nest folders");
      }
      std::filesystem::copy_file(PROGRAM_FOLDER_PROBE, "probe", std::filesystem::copy_options::overwrite_existing);
      return CommandOutput("./probe");
    });
    EXPECT_EQ(output, c.TooLong
                          ? "Cannot find the program's own path. " + std::string(std::strerror(ENAMETOOLONG)) + "\n"
                          : folder + "/\n")
        << c.Depth;
  }
  // Deeper than any one path may name: removed by a tool that walks it step by step.
  EXPECT_EQ(std::system(("rm -rf '" + (ProgramFolder / step).string() + "'").c_str()), 0);
}

}  // namespace
