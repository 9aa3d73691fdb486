/*
 * Gives each test a fresh, repeatable world: its own program folder, a reset headless back end,
 * known settings folders and a fixed random seed. SetUp builds that state on the shared
 * Application and TearDown takes it down again, with the folders lying inside one temporary folder
 * per process. The remaining helpers write and read settings files as raw bytes and read pixels
 * from bitmaps.
 */
#include "TestSupport.h"

#include <fstream>
#include <iterator>
#include <random>

#include "engine/TParticles.h"
#include "platform/Random.h"
#include "platform/SysUtils.h"

TTempFolder::TTempFolder(const std::string& prefix) {
  std::random_device entropy;
  // Both bounds are included, so 0 to 35 covers the 36 characters indexed below.
  std::uniform_int_distribution<unsigned> digit(0, 35);
  const std::filesystem::path parent = std::filesystem::temp_directory_path();
  for (;;) {
    std::string name = prefix;
    for (int i = 0; i < 10; ++i) name += "0123456789abcdefghijklmnopqrstuvwxyz"[digit(entropy)];
    // Creating is the test and the claim in one step: false when the name is taken.
    if (std::filesystem::create_directory(parent / name)) {
      FPath = parent / name;
      return;
    }
  }
}

TTempFolder::~TTempFolder() {
  std::error_code ignored;
  // The error code overload reports failure without a filesystem exception, which must not leave a
  // destructor; a folder that cannot be removed simply stays.
  std::filesystem::remove_all(FPath, ignored);
}

const std::filesystem::path& ProcessTempFolder() {
  // Made at the first call and removed when the process exits normally. A child that ends through
  // _exit skips this destructor, so it leaves the parent's folder alone.
  static const TTempFolder folder("glimmerdust-tests-");
  return folder.Path();
}

void HeadlessTest::SetUp() {
  Application->Shutdown();
  Headless().Reset();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  ProgramFolder = ProcessTempFolder() / (std::string(info->test_suite_name()) + "." + info->name());
  // The name repeats when a test is run again in the same process, so leftovers go first.
  std::filesystem::remove_all(ProgramFolder);
  std::filesystem::create_directories(ProgramFolder);
  Application->SetExeName((ProgramFolder / "glimmerdust").string());
  // Settings beside the program only, as on Windows; never the user's or the machine's own.
  Application->SetConfigFolders(Os::ConfigFolders{});
  Application->Title = "Glimmerdust XE";
  // The same seed before each test keeps its random sequence independent of the tests that ran
  // earlier.
  RandSeed = 12345;
}

void HeadlessTest::TearDown() {
  Application->Shutdown();
  Application->SetExeName({});
  // nullopt withdraws the value SetUp gave; an empty ConfigFolders would itself be a value, one
  // without folders.
  Application->SetConfigFolders(std::nullopt);
  std::filesystem::remove_all(ProgramFolder);
}

std::unique_ptr<TImage> HeadlessTest::MakeImage(int width, int height) {
  auto image = std::make_unique<TImage>(nullptr, nullptr);
  image->SetBounds(0, 0, width, height);
  image->Picture.Bitmap.SetHeight(height);
  image->Picture.Bitmap.SetWidth(width);
  return image;
}

void HeadlessTest::WriteSettingsBytes(const std::vector<unsigned char>& bytes) const {
  std::ofstream file(SettingsPath(), std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<unsigned char> HeadlessTest::ReadSettingsBytes() const {
  std::ifstream file(SettingsPath(), std::ios::binary);
  // A file that cannot be opened yields an empty vector, just as an empty file does.
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void SettingsPlacesTest::SetUp() {
  // Must come first: it sets ProgramFolder, which the paths below build on, and the empty
  // ConfigFolders that the last line replaces.
  HeadlessTest::SetUp();
  User = ProgramFolder / "home" / ".config";
  MachineA = ProgramFolder / "xdg-a";
  MachineB = ProgramFolder / "xdg-b";
  Application->SetConfigFolders(Os::ConfigFolders{User.string(), {MachineA.string(), MachineB.string()}});
}

std::filesystem::path SettingsPlacesTest::FileIn(const std::filesystem::path& folder) {
  return folder / "glimmerdust" / "Glimmerdust.ini";
}

void SettingsPlacesTest::Write(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
  // The folders SetUp names are not created there, so the first write makes them.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<unsigned char> SettingsPlacesTest::Read(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

std::string SaveResult(TParticles& particles) {
  try {
    particles.SaveSettings();
    return "saved";
  } catch (const EFCreateError& error) {
    return error.what();
  }
}

// Nothing checks the range: x and y must lie inside the bitmap.
std::uint32_t PixelAt(TBitmap& bitmap, int x, int y) { return bitmap.ScanLine(y)[x]; }

// Rows follow one another from the top, so pixel (x, y) is at y * Width() + x: in a bitmap 4 wide,
// (1, 2) is element 9.
std::vector<std::uint32_t> Snapshot(TBitmap& bitmap) {
  std::vector<std::uint32_t> pixels;
  for (int row = 0; row < bitmap.Height(); ++row)
    pixels.insert(pixels.end(), bitmap.ScanLine(row), bitmap.ScanLine(row) + bitmap.Width());
  return pixels;
}
