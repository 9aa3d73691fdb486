// The settings file's failures and paths as Windows gives them: files held without sharing,
// read-only files, folders closed to new files, refused renames, what killed saves left, pipes,
// system error texts, drive roots and non-ASCII folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "TestSupport.h"
#include "engine/TParticles.h"
#include "platform/SysUtils.h"

#include "platform/os/WinHeaders.h"

#include <sddl.h>

namespace {

using SettingsFileTest = HeadlessTest;
using Bytes = std::vector<unsigned char>;

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {reinterpret_cast<const char*>(text.data()), text.size()};
}

// The part of an error message after "Cannot ... file "path". ", checked for the shape the
// error display expects: the system's sentence, without its own full stop or line break.
std::string Reason(const std::string& message, const std::string& prefix) {
  EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
  const std::string reason = message.substr(std::min(prefix.size(), message.size()));
  EXPECT_FALSE(reason.empty());
  if (!reason.empty()) {
    EXPECT_NE(reason.back(), '.') << reason;
    EXPECT_NE(reason.back(), '\n') << reason;
    EXPECT_NE(reason.back(), '\r') << reason;
  }
  return reason;
}

TEST_F(SettingsFileTest, TheFolderOfAProgramOnADriveKeepsItsRoot) {
  const struct {
    const char* Program;
    const char* Folder;
    const char* File;
  } cases[] = {
      {"C:\\Glimmerdust.scr", "C:\\", "C:\\Glimmerdust.ini"},
      {"C:\\Tools\\Glimmerdust.scr", "C:\\Tools\\", "C:\\Tools\\Glimmerdust.ini"},
      {"D:\\Screen savers\\Glimmer\\Glimmerdust.scr", "D:\\Screen savers\\Glimmer\\",
       "D:\\Screen savers\\Glimmer\\Glimmerdust.ini"},
  };
  for (const auto& c : cases) {
    Application->SetExeName(c.Program);
    EXPECT_EQ(TParticles::SettingsFolder(), c.Folder) << c.Program;
    EXPECT_EQ(TParticles::SettingsFolder() + TParticles::SettingsFileName, c.File) << c.Program;
  }
}

TEST_F(SettingsFileTest, AFileHeldWithoutSharingCannotBeOpened) {
  const TUnopenableFile held(SettingsPath());
  auto image = MakeImage(10, 10);
  try {
    TParticles particles(image.get(), false);
    ADD_FAILURE() << "no error";
  } catch (const EFOpenError& error) {
    Reason(error.what(), "Cannot open file \"" + SettingsPath().string() + "\". ");
  }
}

// Another opener holds the file (a second instance reading it): the save is refused, the held
// file stays as it was, and no temporary file is left behind.
TEST_F(SettingsFileTest, AFileHeldWithoutSharingCannotBeReplaced) {
  auto image = MakeImage(10, 10);
  TParticles particles(image.get(), false);
  {
    const TUnopenableFile held(SettingsPath());
    try {
      particles.SaveSettings();
      ADD_FAILURE() << "no error";
    } catch (const EFCreateError& error) {
      Reason(error.what(), "Cannot create file \"" + SettingsPath().string() + "\". ");
    }
  }
  EXPECT_EQ(ReadSettingsBytes(), (Bytes{'h', 'e', 'l', 'd'}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ProgramFolder), {}), 1) << "no temporary left";
  particles.SaveSettings();  // once the holder has let go
  EXPECT_EQ(ReadSettingsBytes(), (Bytes{0, 0xFF, 0, 0, 1, 0, 0, 0, 100, 0, 0, 0}));
}

// What the program saves with the defaults: green, random colours on, 100 particles.
const Bytes DefaultSettings = {0, 0xFF, 0, 0, 1, 0, 0, 0, 100, 0, 0, 0};

std::wstring Wide(const std::filesystem::path& path) { return path.wstring(); }

// The file's identity on its volume: the same after writing in place, another after a
// replacement.
std::uint64_t FileIndex(const std::filesystem::path& path) {
  const HANDLE file = CreateFileW(Wide(path).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  BY_HANDLE_FILE_INFORMATION information{};
  GetFileInformationByHandle(file, &information);
  CloseHandle(file);
  return static_cast<std::uint64_t>(information.nFileIndexHigh) << 32 | information.nFileIndexLow;
}

std::wstring AccessList(const std::filesystem::path& path) {
  DWORD size = 0;
  GetFileSecurityW(Wide(path).c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
  std::string buffer(size, '\0');
  PSECURITY_DESCRIPTOR descriptor = buffer.data();
  if (!GetFileSecurityW(Wide(path).c_str(), DACL_SECURITY_INFORMATION, descriptor, size, &size)) return L"none";
  wchar_t* text = nullptr;
  ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text,
                                                       nullptr);
  const std::wstring list = text != nullptr ? text : L"none";
  LocalFree(text);
  return list;
}

bool SetAccessList(const std::filesystem::path& path, const wchar_t* list) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(list, SDDL_REVISION_1, &descriptor, nullptr)) return false;
  const bool set = SetFileSecurityW(Wide(path).c_str(), DACL_SECURITY_INFORMATION, descriptor);
  LocalFree(descriptor);
  return set;
}

// The system's own sentence for an error code, without the full stop and line break it ends with.
std::string SystemText(DWORD code) {
  char text[512] = {};
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, sizeof(text),
                 nullptr);
  std::string sentence = text;
  while (!sentence.empty() && std::string(". \r\n").find(sentence.back()) != std::string::npos) sentence.pop_back();
  return sentence;
}

// Windows refuses to write a read-only file, so the save refuses it too (Wine, run as root,
// would let the write through: the attribute is what counts).
TEST_F(SettingsFileTest, AReadOnlyFileIsRefusedNotReplaced) {
  auto image = MakeImage(10, 10);
  TParticles particles(image.get(), false);
  WriteSettingsBytes({'o', 'l', 'd'});
  ASSERT_TRUE(SetFileAttributesW(Wide(SettingsPath()).c_str(), FILE_ATTRIBUTE_READONLY));
  const std::string result = SaveResult(particles);
  EXPECT_EQ(Reason(result, "Cannot create file \"" + SettingsPath().string() + "\". "),
            SystemText(ERROR_ACCESS_DENIED));
  EXPECT_EQ(ReadSettingsBytes(), (Bytes{'o', 'l', 'd'}));
  EXPECT_NE(GetFileAttributesW(Wide(SettingsPath()).c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ProgramFolder), {}), 1) << "no temporary left";
  SetFileAttributesW(Wide(SettingsPath()).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A file whose access list lets the user write it, in a folder whose list lets him add no file:
// written in place, the same file emptied and written, as a plain create would.
TEST_F(SettingsFileTest, AWritableFileInAFolderClosedToNewFilesIsWrittenInPlace) {
  auto image = MakeImage(10, 10);
  TParticles particles(image.get(), false);
  WriteSettingsBytes(Bytes(40, 'x'));
  const std::uint64_t before = FileIndex(SettingsPath());
  ASSERT_TRUE(SetAccessList(ProgramFolder, L"D:P(A;;FRFX;;;WD)"));
  const std::string result = SaveResult(particles);
  SetAccessList(ProgramFolder, L"D:(A;OICI;FA;;;WD)");
  EXPECT_EQ(result, "saved");
  EXPECT_EQ(ReadSettingsBytes(), DefaultSettings);
  EXPECT_EQ(FileIndex(SettingsPath()), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ProgramFolder), {}), 1) << "nothing else";
}

// A replacement takes the old file's access list and hidden mark.
TEST_F(SettingsFileTest, AReplacedFileKeepsItsAccessListAndHiddenMark) {
  auto image = MakeImage(10, 10);
  TParticles particles(image.get(), false);
  WriteSettingsBytes(Bytes(40, 'x'));
  ASSERT_TRUE(SetAccessList(SettingsPath(), L"D:P(A;;FA;;;WD)"));
  ASSERT_TRUE(SetFileAttributesW(Wide(SettingsPath()).c_str(), FILE_ATTRIBUTE_HIDDEN));
  const std::wstring list = AccessList(SettingsPath());
  const std::uint64_t before = FileIndex(SettingsPath());
  EXPECT_EQ(SaveResult(particles), "saved");
  EXPECT_EQ(ReadSettingsBytes(), DefaultSettings);
  EXPECT_NE(FileIndex(SettingsPath()), before) << "replaced in one step";
  EXPECT_EQ(AccessList(SettingsPath()), list);
  EXPECT_NE(GetFileAttributesW(Wide(SettingsPath()).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// A device in the settings file's place (here a named pipe of the test's own, the program
// "installed" inside the pipe namespace) is written in place, never replaced.
TEST_F(SettingsFileTest, APipeIsWrittenInPlace) {
  const std::wstring folder = L"\\\\.\\pipe\\glimmerdust-" + std::to_wstring(GetCurrentProcessId());
  const HANDLE pipe = CreateNamedPipeW((folder + L"\\Glimmerdust.ini").c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE, 1,
                                       4096, 4096, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  Application->SetExeName(Utf8(folder + L"\\Glimmerdust.scr"));
  auto image = MakeImage(10, 10);
  TParticles particles(image.get(), false);
  EXPECT_EQ(SaveResult(particles), "saved");
  Bytes got(64);
  DWORD size = 0;
  EXPECT_TRUE(ReadFile(pipe, got.data(), static_cast<DWORD>(got.size()), &size, nullptr));
  got.resize(size);
  EXPECT_EQ(got, DefaultSettings);
  CloseHandle(pipe);
}

// Held by another opener that shares reading and writing but not deleting: the file may be
// written, so a replacement is made, but the rename is refused; the replacement's bytes then go
// over the file in place, and the replacement goes.
TEST_F(SettingsFileTest, AReplacementThatCannotBeMovedIntoPlaceIsWrittenInPlace) {
  auto image = MakeImage(10, 10);
  TParticles particles(image.get(), false);
  WriteSettingsBytes({'o', 'l', 'd'});
  const std::uint64_t before = FileIndex(SettingsPath());
  const HANDLE holder = CreateFileW(Wide(SettingsPath()).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  const std::string result = SaveResult(particles);
  CloseHandle(holder);
  EXPECT_EQ(result, "saved");
  EXPECT_EQ(ReadSettingsBytes(), DefaultSettings);
  EXPECT_EQ(FileIndex(SettingsPath()), before) << "the same file";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ProgramFolder), {}), 1) << "no temporary left";
}

// A save killed half-way leaves its replacement behind, as Windows files always have a name: the
// next save removes it, and leaves alone a replacement a running save holds and every file that
// only looks alike.
TEST_F(SettingsFileTest, ASaveRemovesWhatKilledSavesLeftAndNothingElse) {
  auto image = MakeImage(10, 10);
  TParticles particles(image.get(), false);
  WriteSettingsBytes({'o', 'l', 'd'});
  const std::vector<std::string> kept = {"Glimmerdust.ini", "Glimmerdust.ini.~12-3.bak", "Glimmerdust.ini.~notes",
                                         "Glimmerdust.ini.~4343-0", "Other.ini.~4242-0"};
  for (const char* name : {"Glimmerdust.ini.~4242-0", "Glimmerdust.ini.~12-3.bak", "Glimmerdust.ini.~notes",
                           "Glimmerdust.ini.~4343-0", "Other.ini.~4242-0"})
    std::ofstream(ProgramFolder / name) << "x";
  // Held as a running save holds its replacement.
  const HANDLE running = CreateFileW(Wide(ProgramFolder / "Glimmerdust.ini.~4343-0").c_str(),
                                     GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(running, INVALID_HANDLE_VALUE);
  const std::string result = SaveResult(particles);
  CloseHandle(running);
  EXPECT_EQ(result, "saved");
  EXPECT_EQ(ReadSettingsBytes(), DefaultSettings);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(ProgramFolder))
    left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected = kept;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
}

// Paths are UTF-8 inside the program and UTF-16 at the system: nothing is lost on the way.
TEST_F(SettingsFileTest, AFolderWithANonAsciiNameWorks) {
  const std::filesystem::path folder = ProgramFolder / std::filesystem::path(u8"Glimmer \u2728 \u00e9t\u00e9");
  std::filesystem::create_directories(folder);
  Application->SetExeName(Utf8(folder / "Glimmerdust.scr"));
  auto image = MakeImage(10, 10);
  {
    TParticles particles(image.get(), false);
    EXPECT_EQ(particles.GetSettingsFile(), Utf8(folder / "Glimmerdust.ini"));
    particles.SetColor(0x000000FF);
    particles.SetUseRandomColor(false);
    particles.SetCount(10);
    particles.SaveSettings();
  }
  {
    std::ifstream file(folder / "Glimmerdust.ini", std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(file), {}), (Bytes{0xFF, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0}));
  }  // closed: the program shares its settings file with nobody
  TParticles again(image.get(), false);
  EXPECT_EQ(again.GetColor(), 0x000000FFu);
  EXPECT_FALSE(again.GetUseRandomColor());
  EXPECT_EQ(again.GetCount(), 10);
}

}  // namespace
