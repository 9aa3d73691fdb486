// The renderer run as a program: its pictures are the engine's frames, it refuses bad
// arguments with one line on stderr and a failing exit code, it reads and writes devices and
// FIFOs without end or harm, writes in place where its folder takes no replacement, and a
// stopping signal leaves nothing behind.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "engine/TParticles.h"
#include "platform/Random.h"

namespace {

struct TRun {
  bool Exited = false;  // false when it ended by a signal, that is crashed
  int ExitCode = 0;
  std::string Errors;
  std::string Output;  // what it wrote on standard output
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

class RenderToolTest : public HeadlessTest {
 protected:
  std::filesystem::path OutPath() const { return ProgramFolder / "out.ppm"; }

  // The user's and the machine's settings folders each run is given, inside the test's folder.
  std::filesystem::path UserConfig() const { return ProgramFolder / "home" / ".config"; }
  std::filesystem::path MachineConfig() const { return ProgramFolder / "xdg"; }

  // {folder} and {out} in arguments stand for the test's folder and its output file. It runs in
  // the test's folder. No run may write more than 4 MB into a file: a runaway one ends instead
  // of filling the disk. A launcher (setpriv, say) may start the renderer. What it writes on
  // standard output and error is kept in the test's folder until the next run.
  TRun Render(std::string arguments, const std::string& launcher = "") const {
    ReplaceAll(arguments, "{folder}", ProgramFolder.string());
    ReplaceAll(arguments, "{out}", OutPath().string());
    const auto errors = ProgramFolder / "stderr.txt";
    const auto output = ProgramFolder / "stdout.txt";
    const std::string command = "(cd '" + ProgramFolder.string() + "' && ulimit -f 8192 && HOME='" +
                                (ProgramFolder / "home").string() + "' XDG_CONFIG_HOME='" + UserConfig().string() +
                                "' XDG_CONFIG_DIRS='" + MachineConfig().string() + "' exec " + launcher + " '" +
                                GLIMMERDUST_RENDER "' " + arguments + ") 2>'" + errors.string() + "' >'" +
                                output.string() + "'";
    const int status = std::system(command.c_str());
    TRun run{WIFEXITED(status), WIFEXITED(status) ? WEXITSTATUS(status) : 0, ReadFile(errors), ReadFile(output)};
    std::filesystem::remove(errors);
    std::filesystem::remove(output);
    return run;
  }

  // The picture the engine itself draws with the settings in the program folder.
  std::string EnginePicture(int width, int height, std::uint32_t seed, int frames) {
    RandSeed = seed;
    auto image = MakeImage(width, height);
    {
      TParticles particles(image.get(), false);
      for (int frame = 0; frame < frames; ++frame) particles.DrawFrame();
    }
    std::string picture = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    for (const std::uint32_t pixel : Snapshot(image->Picture.Bitmap))
      picture += {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8), static_cast<char>(pixel)};
    return picture;
  }
};

TEST_F(RenderToolTest, WritesTheEnginesLastFrameAsBinaryPpm) {
  enum TSettings { NoSettings, MissingFile, SharedColourFile };
  // Colour 0x00C08040, random colours off, 40 particles.
  const std::vector<unsigned char> sharedColour = {0x40, 0x80, 0xC0, 0x00, 0, 0, 0, 0, 40, 0, 0, 0};
  const struct {
    int Width, Height;
    std::uint32_t Seed;
    int Frames;
    TSettings Settings;
  } cases[] = {{64, 48, 7, 3, NoSettings}, {333, 97, 4000000000u, 12, MissingFile}, {200, 600, 99, 5, SharedColourFile},
               {1, 1, 0, 1, NoSettings}};
  // Settings of a user and a machine that the renderer must not read: only --settings counts.
  for (const auto& folder : {UserConfig(), MachineConfig()}) {
    std::filesystem::create_directories(folder / "glimmerdust");
    std::ofstream(folder / "glimmerdust" / "Glimmerdust.ini", std::ios::binary) << std::string("\xFF\0\0\0\0\0\0\0\x05\0\0\0", 12);
  }
  for (const auto& c : cases) {
    std::string arguments = "--size " + std::to_string(c.Width) + "x" + std::to_string(c.Height) + " --seed " +
                            std::to_string(c.Seed) + " --frames " + std::to_string(c.Frames) + " --out {out}";
    std::filesystem::remove(SettingsPath());
    if (c.Settings == MissingFile) arguments += " --settings {folder}/none.ini";
    if (c.Settings == SharedColourFile) {
      // Any name will do; the engine in this process reads its own copy.
      std::ofstream(ProgramFolder / "shared.bin", std::ios::binary)
          .write(reinterpret_cast<const char*>(sharedColour.data()), static_cast<std::streamsize>(sharedColour.size()));
      WriteSettingsBytes(sharedColour);
      arguments += " --settings {folder}/shared.bin";
    }
    const TRun run = Render(arguments);
    ASSERT_TRUE(run.Exited);
    EXPECT_EQ(run.ExitCode, 0) << arguments << "\n" << run.Errors;
    EXPECT_EQ(run.Errors, "");
    const std::string picture = ReadFile(OutPath());
    EXPECT_EQ(picture.size(), std::to_string(c.Width).size() + std::to_string(c.Height).size() + 9 +
                                  3 * static_cast<std::size_t>(c.Width) * static_cast<std::size_t>(c.Height));
    EXPECT_TRUE(picture == EnginePicture(c.Width, c.Height, c.Seed, c.Frames)) << arguments;
  }
}

// Wrong arguments exit with 2, files that cannot be read or written with 1; either way one line
// on standard error that names the fault, nothing on standard output, no picture, and the
// settings file as it was.
TEST_F(RenderToolTest, RefusesBadInputsWithItsExitCodeAndOneLine) {
  const TUnopenableFile unopenable(ProgramFolder / "unopenable.ini");
  const std::string settings("\x40\x80\xC0\0\0\0\0\0\x28\0\0\0", 12);
  std::ofstream(ProgramFolder / "s.ini", std::ios::binary) << settings;
  std::filesystem::create_symlink("s.ini", ProgramFolder / "link.ini");
  std::filesystem::create_directory(ProgramFolder / "folder.ini");
  const std::string rest = " --seed 1 --frames 2 --out {out}";
  const std::string usage = " (see --help)\n";
  const struct {
    std::string Arguments;
    int ExitCode;
    std::string Message;  // after "glimmerdust-render: "
  } cases[] = {
      {"", 2, "missing --size" + usage},
      {"--size 64x48 --seed 1 --frames 2", 2, "missing --out" + usage},
      {"--size 0x48" + rest, 2, "--size must be WIDTHxHEIGHT, each from 1 to 16384, not \"0x48\"" + usage},
      {"--size 64" + rest, 2, "--size must be WIDTHxHEIGHT, each from 1 to 16384, not \"64\"" + usage},
      {"--size -64x48" + rest, 2, "--size must be WIDTHxHEIGHT, each from 1 to 16384, not \"-64x48\"" + usage},
      {"--size 64x48 --seed abc --frames 2 --out {out}", 2,
       "--seed must be a whole number from 0 to 4294967295, not \"abc\"" + usage},
      {"--size 64x48 --seed -1 --frames 2 --out {out}", 2,
       "--seed must be a whole number from 0 to 4294967295, not \"-1\"" + usage},
      {"--size 64x48 --seed 1 --frames 0 --out {out}", 2,
       "--frames must be a whole number from 1 to 2147483647, not \"0\"" + usage},
      {"--size 64x48 --seed 1 --frames 2 --out", 2, "--out needs a value" + usage},
      {"--size 64x48 --colour red" + rest, 2, "unknown argument \"--colour\"" + usage},
      {"--size 64x48 --size 64x48" + rest, 2, "--size given twice" + usage},
      {"--help extra", 2, "--help takes no other arguments, not \"extra\"" + usage},
      {"--size 64x48 -h" + rest, 2, "-h takes no other arguments, not \"--size\"" + usage},
      {"--size 64x48 --settings ''" + rest, 2, "--settings needs a file name" + usage},
      {"--size 64x48 --seed 1 --frames 2 --out ''", 2, "--out needs a file name" + usage},
      // Drawing over the settings it is drawn with, by any name of that file.
      {"--size 64x48 --seed 1 --frames 2 --settings s.ini --out s.ini", 2,
       "--settings and --out name the same file, \"s.ini\"" + usage},
      {"--size 64x48 --seed 1 --frames 2 --settings {folder}/s.ini --out ./s.ini", 2,
       "--settings and --out name the same file, \"./s.ini\"" + usage},
      {"--size 64x48 --seed 1 --frames 2 --settings s.ini --out link.ini", 2,
       "--settings and --out name the same file, \"link.ini\"" + usage},
      {"--size 64x48 --seed 1 --frames 2 --out {folder}/no-such-folder/out.ppm", 1,
       "Cannot create file \"{folder}/no-such-folder/out.ppm\". " + std::string(std::strerror(ENOENT)) + "\n"},
      {"--size 64x48 --settings {folder}/unopenable.ini" + rest, 1,
       "Cannot open file \"{folder}/unopenable.ini\". " + std::string(std::strerror(ENXIO)) + "\n"},
      {"--size 64x48 --settings folder.ini" + rest, 1,
       "Cannot open file \"folder.ini\". " + std::string(std::strerror(EISDIR)) + "\n"},
  };
  for (const auto& c : cases) {
    const TRun run = Render(c.Arguments);
    std::string message = "glimmerdust-render: " + c.Message;
    ReplaceAll(message, "{folder}", ProgramFolder.string());
    ASSERT_TRUE(run.Exited) << c.Arguments;
    EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Arguments;
    EXPECT_EQ(run.Errors, message) << c.Arguments;
    EXPECT_EQ(run.Output, "") << c.Arguments;
    EXPECT_FALSE(std::filesystem::exists(OutPath())) << c.Arguments;
    EXPECT_EQ(ReadFile(ProgramFolder / "s.ini"), settings) << c.Arguments;
  }
}

// --help alone prints the usage on standard output, which names every option and the way to
// standard output.
TEST_F(RenderToolTest, HelpPrintsTheUsage) {
  for (const char* help : {"--help", "-h"}) {
    const TRun run = Render(help);
    ASSERT_TRUE(run.Exited) << help;
    EXPECT_EQ(run.ExitCode, 0) << help;
    EXPECT_EQ(run.Errors, "") << help;
    EXPECT_EQ(run.Output.rfind("usage: glimmerdust-render ", 0), 0u) << run.Output;
    for (const char* option : {"--size WxH", "--seed S", "--frames F", "--settings FILE", "--out FILE.ppm", "- writes"})
      EXPECT_NE(run.Output.find(option), std::string::npos) << help << " says nothing of " << option;
  }
}

// --out - writes the picture to standard output and makes no file.
TEST_F(RenderToolTest, ADashOutWritesToStandardOutput) {
  const TRun run = Render("--size 40x30 --seed 5 --frames 3 --out -");
  ASSERT_TRUE(run.Exited);
  EXPECT_EQ(run.ExitCode, 0) << run.Errors;
  EXPECT_EQ(run.Errors, "");
  EXPECT_TRUE(run.Output == EnginePicture(40, 30, 5, 3));
  EXPECT_FALSE(std::filesystem::exists(ProgramFolder / "-"));
}

// A settings file that never ends (a private node with the zero device's numbers) is read no
// further than a settings file holds: all zero, no dots.
TEST_F(RenderToolTest, AnEndlessSettingsDeviceIsReadOnlyAsFarAsASettingsFile) {
  if (::mknod((ProgramFolder / "zero").c_str(), S_IFCHR | 0666, makedev(1, 5)) != 0)
    GTEST_SKIP() << "no device nodes without root";
  const TRun run = Render("--size 16x8 --seed 3 --frames 2 --settings {folder}/zero --out {out}");
  ASSERT_TRUE(run.Exited);
  EXPECT_EQ(run.ExitCode, 0) << run.Errors;
  WriteSettingsBytes(std::vector<unsigned char>(12, 0));
  EXPECT_TRUE(ReadFile(OutPath()) == EnginePicture(16, 8, 3, 2));
}

// A device (a private node with the null device's numbers) or a FIFO named as the picture is
// written in place, or refused at once when nobody reads the FIFO; never replaced by a file.
TEST_F(RenderToolTest, ADeviceOrFifoOutIsWrittenInPlaceOrRefused) {
  const auto out = ProgramFolder / "out";
  enum TKind { Device, Fifo, FifoBeingRead };
  const struct {
    const char* Case;
    TKind Kind;
    mode_t Type;
    int ExitCode;
  } cases[] = {
      {"a device", Device, S_IFCHR, 0},
      {"a FIFO nobody reads", Fifo, S_IFIFO, 1},
      {"a FIFO being read", FifoBeingRead, S_IFIFO, 0},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(out);
    if (c.Kind == Device && ::mknod(out.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
      std::printf("skipped %s: no device nodes without root\n", c.Case);
      continue;
    }
    if (c.Kind != Device) ::mkfifo(out.c_str(), 0666);
    const int reader = c.Kind == FifoBeingRead ? ::open(out.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    const TRun run = Render("--size 8x8 --seed 1 --frames 1 --out {folder}/out");
    ASSERT_TRUE(run.Exited) << c.Case;
    EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Case << "\n" << run.Errors;
    if (c.ExitCode != 0) {
      EXPECT_EQ(run.Errors,
                "glimmerdust-render: Cannot create file \"" + out.string() + "\". " + std::strerror(ENXIO) + "\n");
    }
    struct stat info {};
    ::stat(out.c_str(), &info);
    EXPECT_EQ(info.st_mode & S_IFMT, c.Type) << c.Case << " is still what it was";
    if (reader >= 0) {
      std::string picture(1024, '\0');
      const ssize_t got = ::read(reader, picture.data(), picture.size());
      EXPECT_EQ(got, 11 + 8 * 8 * 3) << c.Case;
      ::close(reader);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ProgramFolder), {}), 1) << c.Case << ": nothing else";
  }
}

// Over root's writable picture in a sticky folder, which refuses another user the rename over
// it, the renderer run as nobody (uid 65534) writes the picture in place, whole, and leaves
// nothing else. Nobody gets a temporary folder of his own: the caller's may be closed to him.
TEST_F(RenderToolTest, AnOutItsFolderWillNotReplaceIsWrittenInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may run the renderer as another user";
  const auto sticky = ProgramFolder / "sticky";
  const auto out = sticky / "out.ppm";
  const auto temporary = ProgramFolder / "tmp";
  std::filesystem::create_directory(sticky);
  ::chmod(sticky.c_str(), 01777);
  std::filesystem::create_directory(temporary);
  ASSERT_EQ(::chown(temporary.c_str(), 65534, 65534), 0);
  std::ofstream(out) << "old";
  ::chmod(out.c_str(), 0666);
  struct stat before {};
  ::stat(out.c_str(), &before);

  const TRun run = Render("--size 300x200 --seed 7 --frames 3 --out {folder}/sticky/out.ppm",
                          "setpriv --reuid=65534 --regid=65534 --clear-groups env TMPDIR='" + temporary.string() + "'");

  ASSERT_TRUE(run.Exited);
  EXPECT_EQ(run.ExitCode, 0) << run.Errors;
  EXPECT_EQ(run.Errors, "");
  EXPECT_TRUE(ReadFile(out) == EnginePicture(300, 200, 7, 3));
  struct stat after {};
  ::stat(out.c_str(), &after);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the same file";
  EXPECT_EQ(after.st_uid, 0u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sticky), {}), 1) << "nothing else";
}

// Stopped by a signal in the middle of drawing, the renderer ends by that signal and leaves
// neither its private folder nor a part of the picture behind.
TEST_F(RenderToolTest, AStopSignalLeavesNoTemporaryFiles) {
  const auto temporary = ProgramFolder / "tmp";
  std::filesystem::create_directory(temporary);
  WriteSettingsBytes({0x40, 0x80, 0xC0, 0, 1, 0, 0, 0, 0xE8, 0x03, 0, 0});  // 1000 dots
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    const pid_t renderer = ::fork();
    if (renderer == 0) {
      ::setenv("TMPDIR", temporary.c_str(), 1);
      ::execl(GLIMMERDUST_RENDER, GLIMMERDUST_RENDER, "--size", "2000x2000", "--seed", "1", "--frames", "1000000",
              "--settings", SettingsPath().c_str(), "--out", OutPath().c_str(), nullptr);
      ::_exit(127);
    }
    // Until its folder holds the settings copy: it is drawing then.
    const auto copied = [&] {
      for (const auto& entry : std::filesystem::directory_iterator(temporary))
        if (std::filesystem::exists(entry.path() / "Glimmerdust.ini")) return true;
      return false;
    };
    for (int wait = 0; wait < 1000 && !copied(); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(copied()) << strsignal(signal);
    ::kill(renderer, signal);
    int status = 0;
    ::waitpid(renderer, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << strsignal(signal) << " " << status;
    EXPECT_TRUE(std::filesystem::is_empty(temporary)) << strsignal(signal);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ProgramFolder), {}), 2)
        << strsignal(signal) << ": the settings and the empty temporary folder only";
  }
}

}  // namespace
