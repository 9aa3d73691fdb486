// What Glimmerdust.scr carries: one 32 x 32 icon at 32 bits per pixel whose black is
// transparent, and a manifest asking for the common controls version 6 and declaring no
// awareness of the screen resolution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "ScrProcess.h"

namespace {

#pragma pack(push, 2)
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
    Module = LoadLibraryExW(ScrPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(Module, nullptr) << ScrPath().string();
  }
  void TearDown() override {
    if (Module != nullptr) FreeLibrary(Module);
  }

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
  ASSERT_EQ(icon->Count, 1);
  EXPECT_EQ(icon->Entries[0].Width, 32);
  EXPECT_EQ(icon->Entries[0].Height, 32);
  EXPECT_EQ(icon->Entries[0].BitCount, 32);

  const std::string image = Resource(MAKEINTRESOURCEW(icon->Entries[0].Id), MAKEINTRESOURCEW(3));  // RT_ICON
  ASSERT_GE(image.size(), sizeof(BITMAPINFOHEADER) + 32 * 32 * 4);
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(image.data());
  EXPECT_EQ(header->biWidth, 32);
  EXPECT_EQ(header->biHeight, 64);  // the colours and the mask
  EXPECT_EQ(header->biBitCount, 32);
  int transparent = 0;
  int opaque = 0;
  for (int i = 0; i < 32 * 32; ++i) {
    const auto alpha = static_cast<unsigned char>(image[sizeof(BITMAPINFOHEADER) + 4 * i + 3]);
    transparent += alpha == 0 ? 1 : 0;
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
  std::transform(manifest.begin(), manifest.end(), manifest.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  EXPECT_EQ(manifest.find("dpiaware"), std::string::npos);  // dpiAware and dpiAwareness
}

}  // namespace
