// Draws frames of the animation without a window and writes the last one as a binary PPM:
//
//   glimmerdust-render --size WxH --seed S --frames F [--settings FILE] --out FILE.ppm|-
//
// The settings are read the way the program reads its own: the engine looks for
// Glimmerdust.ini beside the program, so the program is placed in a private temporary folder
// and FILE, when it exists, is copied there under that name. The engine's own loading then
// decides every value; without FILE the folder stays empty and the defaults hold. The user's
// and the machine's settings folders are not looked at: only FILE decides.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/TParticles.h"
#include "platform/Application.h"
#include "platform/Classes.h"
#include "platform/ExtCtrls.h"
#include "platform/Random.h"
#include "platform/SysUtils.h"

namespace {

constexpr const char* ProgramName = "glimmerdust-render";
constexpr const char* Usage =
    "usage: glimmerdust-render --size WxH --seed S --frames F [--settings FILE] --out FILE.ppm|-\n"
    "Draws F frames of the animation and writes the last one as a binary PPM picture.\n"
    "  --size WxH       the picture's size, each side from 1 to 16384\n"
    "  --seed S         the random generator's starting value, 0 to 4294967295\n"
    "  --frames F       how many frames to draw, at least 1\n"
    "  --settings FILE  the settings file to use; without it, or when FILE does not exist,\n"
    "                   the defaults\n"
    "  --out FILE.ppm   where to write the picture; - writes it to standard output\n"
    "Exits with 2 on wrong arguments, with 1 when a file cannot be read or written.\n";
// The --out name that stands for standard output.
constexpr std::string_view StandardOutput = "-";
// The largest side accepted; a bigger picture is more likely a typing error than a wish.
constexpr std::uint64_t MaxSide = 16384;

struct TOptions {
  int Width = 0;
  int Height = 0;
  std::uint32_t Seed = 0;
  int Frames = 0;
  std::optional<std::string> Settings;
  std::string Out;
};

// Wrong arguments, as opposed to a failure while rendering or writing.
class EUsage : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Digits only (no sign, blank or trailing text), at most max.
std::optional<std::uint64_t> ParseNumber(std::string_view text, std::uint64_t max) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value > max) return std::nullopt;
  return value;
}

std::uint64_t ParseOption(std::string_view name, std::string_view text, std::uint64_t min, std::uint64_t max) {
  const auto value = ParseNumber(text, max);
  if (!value || *value < min)
    throw EUsage(std::string(name) + " must be a whole number from " + std::to_string(min) + " to " +
                 std::to_string(max) + ", not \"" + std::string(text) + "\"");
  return *value;
}

void ParseSize(std::string_view text, TOptions& options) {
  const auto x = text.find_first_of("xX");
  const auto width = x == std::string_view::npos ? std::nullopt : ParseNumber(text.substr(0, x), MaxSide);
  const auto height = x == std::string_view::npos ? std::nullopt : ParseNumber(text.substr(x + 1), MaxSide);
  if (!width || !height || *width == 0 || *height == 0)
    throw EUsage("--size must be WIDTHxHEIGHT, each from 1 to " + std::to_string(MaxSide) + ", not \"" +
                 std::string(text) + "\"");
  options.Width = static_cast<int>(*width);
  options.Height = static_cast<int>(*height);
}

TOptions ParseArguments(const std::vector<std::string_view>& arguments) {
  TOptions options;
  std::vector<std::string_view> seen;
  for (std::size_t i = 0; i < arguments.size(); i += 2) {
    const std::string_view name = arguments[i];
    if (name == "--help" || name == "-h")
      throw EUsage(std::string(name) + " takes no other arguments, not \"" + std::string(arguments[i == 0 ? 1 : 0]) + "\"");
    const bool known = name == "--size" || name == "--seed" || name == "--frames" || name == "--settings" ||
                       name == "--out";
    if (!known) throw EUsage("unknown argument \"" + std::string(name) + "\"");
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) throw EUsage(std::string(name) + " given twice");
    seen.push_back(name);
    if (i + 1 == arguments.size()) throw EUsage(std::string(name) + " needs a value");
    const std::string_view value = arguments[i + 1];
    if (name == "--size") ParseSize(value, options);
    if (name == "--seed")
      options.Seed = static_cast<std::uint32_t>(ParseOption(name, value, 0, std::numeric_limits<std::uint32_t>::max()));
    if (name == "--frames")
      options.Frames = static_cast<int>(ParseOption(name, value, 1, std::numeric_limits<int>::max()));
    if ((name == "--settings" || name == "--out") && value.empty()) throw EUsage(std::string(name) + " needs a file name");
    if (name == "--settings") options.Settings = std::string(value);
    if (name == "--out") options.Out = std::string(value);
  }
  for (const std::string_view required : {"--size", "--seed", "--frames", "--out"})
    if (std::find(seen.begin(), seen.end(), required) == seen.end()) throw EUsage("missing " + std::string(required));
  // Writing the picture would destroy the settings it is drawn with.
  std::error_code unknown;
  if (options.Settings && options.Out != StandardOutput && std::filesystem::equivalent(*options.Settings, options.Out, unknown))
    throw EUsage("--settings and --out name the same file, \"" + options.Out + "\"");
  return options;
}

// What a stopping signal must remove: the private folder and the settings copy in it. Kept as
// plain characters for the signal handler, which only unlinks and removes (both safe there).
struct TSignalCleanup {
  std::array<char, PATH_MAX> Settings{};
  std::array<char, PATH_MAX> Folder{};
  volatile sig_atomic_t Armed = 0;
};
TSignalCleanup SignalCleanup;

// Ctrl-C, a kill, a hang-up or a reader gone from a pipe: the folder goes, then the signal
// ends the renderer as it would have (its default action is back once the handler is entered).
// The picture needs nothing: it has no name until it is complete.
void OnStopSignal(int signal) {
  if (SignalCleanup.Armed != 0) {
    ::unlink(SignalCleanup.Settings.data());
    ::rmdir(SignalCleanup.Folder.data());
  }
  ::raise(signal);
}

void CleanUpOnStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  action.sa_flags = SA_RESETHAND;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::sigaction(signal, &action, nullptr);
}

// Copies text into buffer for the signal handler; false when it does not fit.
bool KeepForHandler(std::array<char, PATH_MAX>& buffer, const std::string& text) {
  if (text.size() >= buffer.size()) return false;
  std::copy(text.begin(), text.end(), buffer.begin());
  buffer[text.size()] = '\0';
  return true;
}

// A fresh temporary folder that stands for the program's folder; removed with everything in it,
// also when a stopping signal ends the renderer.
class TProgramFolder {
 public:
  TProgramFolder() {
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
      Path = std::filesystem::temp_directory_path() /
             (std::string(ProgramName) + "-" + std::to_string(entropy()) + std::to_string(entropy()));
      const bool kept = KeepForHandler(SignalCleanup.Folder, Path.string()) &&
                        KeepForHandler(SignalCleanup.Settings, SettingsPath().string());
      SignalCleanup.Armed = kept ? 1 : 0;
      if (std::filesystem::create_directory(Path)) return;
    }
    SignalCleanup.Armed = 0;
    throw std::runtime_error("cannot make a temporary folder in " + std::filesystem::temp_directory_path().string());
  }
  ~TProgramFolder() {
    SignalCleanup.Armed = 0;
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
  }
  TProgramFolder(const TProgramFolder&) = delete;
  TProgramFolder& operator=(const TProgramFolder&) = delete;

  std::filesystem::path SettingsPath() const { return Path / TParticles::SettingsFileName; }

  std::filesystem::path Path;
};

// With the file streams the engine reads settings with, so a file the program could not read
// fails here with the same message. No more than a settings file holds: the engine reads no
// further, and a device such as /dev/zero would never end.
void CopySettings(const std::string& from, const std::string& to) {
  TFileStream source(from, fmOpenRead);
  std::array<unsigned char, TParticles::SettingsFileSize> bytes{};
  const std::size_t got = source.Read(bytes.data(), bytes.size());
  TFileStream target(to, fmCreate);
  target.Write(bytes.data(), got);
  target.Close();
}

// Where the picture goes: a file (replaced only once the picture is complete, a device or FIFO
// written in place) or standard output.
class TPictureOut {
 public:
  // Opens the file at once, so that a bad path fails before any drawing.
  explicit TPictureOut(const std::string& name) {
    if (name != StandardOutput) File.emplace(name, fmCreate);
  }
  void Write(const void* bytes, std::size_t count) {
    if (File) return File->Write(bytes, count);
    if (std::fwrite(bytes, 1, count, stdout) != count) FailOnStandardOutput();
  }
  void Close() {
    if (File) return File->Close();
    if (std::fflush(stdout) != 0) FailOnStandardOutput();
  }

 private:
  [[noreturn]] static void FailOnStandardOutput() {
    throw std::runtime_error(std::string("Cannot write to standard output. ") + std::strerror(errno));
  }
  std::optional<TFileStream> File;
};

// P6 with maxval 255: pixels 0x00RRGGBB become the bytes R, G, B, top row first.
void WritePpm(TBitmap& bitmap, TPictureOut& out) {
  const std::string header =
      "P6\n" + std::to_string(bitmap.Width()) + " " + std::to_string(bitmap.Height()) + "\n255\n";
  out.Write(header.data(), header.size());
  std::vector<unsigned char> row(static_cast<std::size_t>(bitmap.Width()) * 3);
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint32_t* pixels = bitmap.ScanLine(y);
    for (std::size_t x = 0; x < static_cast<std::size_t>(bitmap.Width()); ++x) {
      row[3 * x] = static_cast<unsigned char>(pixels[x] >> 16);
      row[3 * x + 1] = static_cast<unsigned char>(pixels[x] >> 8);
      row[3 * x + 2] = static_cast<unsigned char>(pixels[x]);
    }
    out.Write(row.data(), row.size());
  }
}

void Render(const TOptions& options) {
  TPictureOut out(options.Out);

  const TProgramFolder folder;
  // Anything by that name is read, so that a folder fails as any unreadable file does; only
  // nothing there means the defaults.
  std::error_code unknown;
  if (options.Settings && std::filesystem::status(*options.Settings, unknown).type() != std::filesystem::file_type::not_found)
    CopySettings(*options.Settings, folder.SettingsPath().string());
  Application->SetExeName((folder.Path / ProgramName).string());
  Application->SetConfigFolders(Os::ConfigFolders{});

  RandSeed = options.Seed;
  TImage image(nullptr, nullptr);
  image.SetBounds(0, 0, options.Width, options.Height);
  {
    TParticles particles(&image, false);
    for (int frame = 0; frame < options.Frames; ++frame) particles.DrawFrame();
  }
  Application->Shutdown();  // the frame timer belongs to the application

  WritePpm(image.Picture.Bitmap, out);
  out.Close();
}

int Fail(const std::string& message, int exitCode) {
  std::fprintf(stderr, "%s: %s\n", ProgramName, message.c_str());
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::fputs(Usage, stdout);
    return 0;
  }
  CleanUpOnStopSignals();
  try {
    Render(ParseArguments(arguments));
    return 0;
  } catch (const EUsage& error) {
    return Fail(std::string(error.what()) + " (see --help)", 2);
  } catch (const std::bad_alloc&) {
    return Fail("not enough memory for the picture", 1);
  } catch (const std::exception& error) {
    return Fail(error.what(), 1);
  }
}
