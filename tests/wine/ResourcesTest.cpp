// What Glimmerdust.scr carries: one 32 x 32 icon at 32 bits per pixel whose black is
// transparent, a manifest asking for the common controls version 6 and declaring no awareness
// of the screen resolution, the version and the name Windows shows, and in a release build no
// debugging information.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ScrProcess.h"

namespace {

#pragma pack(push, 2)
// The two-byte packing in force here keeps an entry at 14 bytes, as the resource stores it;
// default alignment would round it up to 16.
struct TGroupIconEntry {
  BYTE Width;
  BYTE Height;
  BYTE Colors;
  BYTE Reserved;
  WORD Planes;
  WORD BitCount;
  DWORD Bytes;
  WORD Id;
};
// With this packing Entries starts at byte 6, right after the three words. Default alignment would
// move it to byte 8 and every entry field would be read two bytes off.
struct TGroupIcon {
  WORD Reserved;
  WORD Type;
  WORD Count;
  TGroupIconEntry Entries[1];
};
#pragma pack(pop)

class ResourcesTest : public testing::Test {
 protected:
  void SetUp() override {
    // Loaded as data, the saver's own code does not run in the test process. The failed assertion
    // below skips the test body, but TearDown still runs, hence its null check.
    Module = LoadLibraryExW(ScrPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(Module, nullptr) << ScrPath().string();
  }
  void TearDown() override {
    if (Module != nullptr) FreeLibrary(Module);
  }

  // Copies the resource by its recorded size, since binary data may contain zero bytes. A missing
  // resource gives an empty string, which the callers' size or emptiness assertions stop before
  // any byte is read.
  std::string Resource(LPCWSTR name, LPCWSTR type) const {
    const HRSRC found = FindResourceW(Module, name, type);
    if (found == nullptr) return {};
    const auto* data = static_cast<const char*>(LockResource(LoadResource(Module, found)));
    return std::string(data, SizeofResource(Module, found));
  }

  HMODULE Module = nullptr;
};

TEST_F(ResourcesTest, OneIconOf32By32At32BitsWithAlpha) {
  const std::string group = Resource(L"MAINICON", MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  ASSERT_GE(group.size(), sizeof(TGroupIcon));
  const auto* icon = reinterpret_cast<const TGroupIcon*>(group.data());
  EXPECT_EQ(icon->Type, 1);
  // Fatal on a mismatch, because only Entries[0] is declared and read below.
  ASSERT_EQ(icon->Count, 1);
  EXPECT_EQ(icon->Entries[0].Width, 32);
  EXPECT_EQ(icon->Entries[0].Height, 32);
  EXPECT_EQ(icon->Entries[0].BitCount, 32);

  // The group holds only the directory; its entry's Id names the separate resource with the
  // pixels.
  const std::string image = Resource(MAKEINTRESOURCEW(icon->Entries[0].Id), MAKEINTRESOURCEW(3));  // RT_ICON
  // At least 40 + 4096 = 4136 bytes, so the last alpha read in the loop, at 40 + 4 * 1023 + 3 =
  // 4135, is still inside.
  ASSERT_GE(image.size(), sizeof(BITMAPINFOHEADER) + 32 * 32 * 4);
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(image.data());
  EXPECT_EQ(header->biWidth, 32);
  EXPECT_EQ(header->biHeight, 64);  // the colours and the mask
  EXPECT_EQ(header->biBitCount, 32);
  int transparent = 0;
  int opaque = 0;
  for (int i = 0; i < 32 * 32; ++i) {
    // Pixels are stored blue, green, red, alpha, so alpha is the fourth byte of each.
    const auto alpha = static_cast<unsigned char>(image[sizeof(BITMAPINFOHEADER) + 4 * i + 3]);
    transparent += alpha == 0 ? 1 : 0;
    // Alpha from 1 to 200 counts as neither, which leaves room for soft edges.
    opaque += alpha > 200 ? 1 : 0;
  }
  EXPECT_GT(transparent, 0) << "the black around the dots disappears";
  EXPECT_GT(opaque, 0) << "the dots' centres are solid";
}

TEST_F(ResourcesTest, TheManifestAsksForCommonControls6AndNoDpiAwareness) {
  std::string manifest = Resource(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  ASSERT_FALSE(manifest.empty());
  EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos)
      << manifest;
  EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
  // Lowercasing has to follow the searches above, which are case-sensitive: "asInvoker" would no
  // longer be found. It lets one search catch every spelling of the attribute.
  std::transform(manifest.begin(), manifest.end(), manifest.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  EXPECT_EQ(manifest.find("dpiaware"), std::string::npos);  // dpiAware and dpiAwareness
}

// File properties show these; the screen-saver settings list the saver by string 1.
TEST_F(ResourcesTest, TheVersionAndTheNameWindowsShows) {
  wchar_t name[64] = {};
  // The returned length leaves out the terminator: "Glimmerdust" has 11 characters.
  EXPECT_EQ(LoadStringW(Module, 1, name, 64), 11);
  EXPECT_STREQ(name, L"Glimmerdust");

  const std::wstring path = ScrPath().wstring();
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
  ASSERT_GT(size, 0u);
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

  // The project's version, "1.0" or "1.2.3", in the four numbers Windows keeps.
  unsigned parts[4] = {};
  // Reads a number, then skips one separator. "1.2.3" gives 1, 2, 3 and the fourth stays 0, so the
  // high word pair is 0x00010002 and the low one 0x00030000.
  std::istringstream version(GLIMMERDUST_VERSION);
  for (unsigned& part : parts) {
    if (!(version >> part)) break;
    version.ignore(1);
  }
  // VerQueryValueW points this into info rather than copying, so info must outlive it.
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileVersionMS, (parts[0] << 16) | parts[1]);
  EXPECT_EQ(fixed->dwFileVersionLS, (parts[2] << 16) | parts[3]);
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);

  const auto text = [&](const wchar_t* key) {
    wchar_t* value = nullptr;
    UINT chars = 0;
    // Strings are looked up in this one language and code page block; a value filed under another
    // comes back empty and fails its comparison.
    const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + key;
    if (!VerQueryValueW(info.data(), query.c_str(), reinterpret_cast<void**>(&value), &chars)) return std::wstring();
    return std::wstring(value);
  };
  EXPECT_EQ(text(L"FileDescription"), L"Glimmerdust");
  EXPECT_EQ(text(L"ProductName"), L"Glimmerdust");
  const std::string expected = GLIMMERDUST_VERSION;
  EXPECT_EQ(text(L"FileVersion"), std::wstring(expected.begin(), expected.end()));
  EXPECT_EQ(text(L"ProductVersion"), std::wstring(expected.begin(), expected.end()));
  EXPECT_EQ(text(L"OriginalFilename"), L"Glimmerdust.scr");
}

// Debugging sections are a quarter of an unstripped file; a release leaves them and the symbol
// table out.
TEST(ScrFileTest, AReleaseBuildCarriesNoDebuggingInformation) {
  if (!GLIMMERDUST_RELEASE) GTEST_SKIP() << "not a release build";
  std::ifstream file(ScrPath(), std::ios::binary);
  const std::string image{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  ASSERT_GT(image.size(), sizeof(IMAGE_DOS_HEADER));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.data());
  // Checks that the headers lie within the file before they are read through the offset it
  // supplies.
  ASSERT_LT(static_cast<std::size_t>(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS64), image.size());
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(image.data() + dos->e_lfanew);
  EXPECT_EQ(nt->FileHeader.PointerToSymbolTable, 0u);
  EXPECT_EQ(nt->FileHeader.NumberOfSymbols, 0u);
  const auto* section = IMAGE_FIRST_SECTION(nt);
  // A section name of exactly eight characters has no terminator, so its length is bounded when it
  // is copied.
  for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
    // Names longer than eight characters, such as .debug_info, stand in the symbol table
    // as "/4", "/19", ...
    const std::string name(reinterpret_cast<const char*>(section->Name),
                           strnlen(reinterpret_cast<const char*>(section->Name), IMAGE_SIZEOF_SHORT_NAME));
    // rfind with position 0 matches only at the start: ".text" passes, while ".debug_x" and "/4"
    // fail.
    EXPECT_TRUE(name.rfind(".debug", 0) != 0 && name.rfind("/", 0) != 0) << name;
  }
}

}  // namespace
