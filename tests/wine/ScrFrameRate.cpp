// Frames per second that Glimmerdust.scr shows full screen ("/s") with a given number of dots,
// as the screen shows them: a few full-width strips of the screen are read every millisecond or
// two, and each change of what they show counts as one frame.
//
//   scr_frame_rate DOTS [SECONDS [AT_LEAST [SCR]]]
//
// prints "DOTS dots: F frames/s" and ends with 1 when F is below AT_LEAST (default 0), with 2
// when the saver does not show. SCR defaults to the Glimmerdust.scr of this build.
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "ScrProcess.h"

namespace {

constexpr int Strips = 4;
constexpr int StripRows = 4;
// The saver's frames come 40 ms apart: changes closer than this belong to one frame shown in
// parts, or read while it was being shown.
constexpr ULONGLONG SameFrameMs = 15;
constexpr DWORD WarmUpMs = 2000;

bool IsVisibleSaver(HWND window) { return IsWindowVisible(window) && ClassOf(window) == L"GlimmerdustForm"; }

std::vector<unsigned char> SettingsWith(unsigned dots) {
  // Random colours (bright on average), the count as little-endian 32 bits.
  return {0x00,
          0xFF,
          0x00,
          0x00,
          1,
          0,
          0,
          0,
          static_cast<unsigned char>(dots),
          static_cast<unsigned char>(dots >> 8),
          static_cast<unsigned char>(dots >> 16),
          static_cast<unsigned char>(dots >> 24)};
}

// Reads the strips into one 32-bit bitmap, one strip under the other.
class TStripReader {
 public:
  TStripReader(int width, int height) : FWidth(width), FHeight(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -Strips * StripRows;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    FBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    FBits = static_cast<unsigned char*>(bits);
    FDc = CreateCompatibleDC(nullptr);
    FPrevious = SelectObject(FDc, FBitmap);
    FScreen = GetDC(nullptr);
  }
  ~TStripReader() {
    ReleaseDC(nullptr, FScreen);
    SelectObject(FDc, FPrevious);
    DeleteDC(FDc);
    DeleteObject(FBitmap);
  }
  TStripReader(const TStripReader&) = delete;
  TStripReader& operator=(const TStripReader&) = delete;

  // True when the strips show something else than at the last call.
  bool Changed() {
    for (int strip = 0; strip < Strips; ++strip) {
      const int top = FHeight * (2 * strip + 1) / (2 * Strips);
      BitBlt(FDc, 0, strip * StripRows, FWidth, StripRows, FScreen, 0, top, SRCCOPY);
    }
    GdiFlush();
    const std::size_t bytes = static_cast<std::size_t>(FWidth) * Strips * StripRows * 4;
    const bool changed = FLast.size() != bytes || std::memcmp(FLast.data(), FBits, bytes) != 0;
    FLast.assign(FBits, FBits + bytes);
    return changed;
  }

 private:
  int FWidth;
  int FHeight;
  HBITMAP FBitmap = nullptr;
  unsigned char* FBits = nullptr;
  HDC FDc = nullptr;
  HGDIOBJ FPrevious = nullptr;
  HDC FScreen = nullptr;
  std::vector<unsigned char> FLast;
};

double FramesPerSecond(HWND form, double seconds) {
  RECT bounds;
  GetWindowRect(form, &bounds);
  TStripReader reader(bounds.right - bounds.left, bounds.bottom - bounds.top);
  reader.Changed();
  const ULONGLONG start = GetTickCount64();
  const ULONGLONG end = start + static_cast<ULONGLONG>(seconds * 1000);
  ULONGLONG lastFrame = 0;
  int frames = 0;
  for (ULONGLONG now = start; now < end; now = GetTickCount64()) {
    if (reader.Changed() && now - lastFrame >= SameFrameMs) {
      ++frames;
      lastFrame = now;
    }
    Sleep(1);
  }
  return frames / seconds;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: scr_frame_rate DOTS [SECONDS [AT_LEAST [SCR]]]\n");
    return 2;
  }
  const auto dots = static_cast<unsigned>(std::wcstoul(argv[1], nullptr, 10));
  const double seconds = argc > 2 ? std::wcstod(argv[2], nullptr) : 10.0;
  const double atLeast = argc > 3 ? std::wcstod(argv[3], nullptr) : 0.0;
  const std::filesystem::path program = argc > 4 ? std::filesystem::path(argv[4]) : ScrPath();

  TScrProcess saver(L"/s", SettingsWith(dots), program);
  const HWND form = saver.WaitForWindow(IsVisibleSaver);
  if (form == nullptr) {
    std::fprintf(stderr, "scr_frame_rate: the saver did not show\n");
    return 2;
  }
  Sleep(WarmUpMs);
  const double rate = FramesPerSecond(form, seconds);
  const bool lived = saver.Running();
  PostMessageW(form, WM_KEYDOWN, VK_SPACE, 0);
  saver.WaitForExit();
  std::printf("%u dots: %.1f frames/s\n", dots, rate);
  if (!lived) {
    std::fprintf(stderr, "scr_frame_rate: the saver ended while it was measured\n");
    return 2;
  }
  if (rate < atLeast) {
    std::fprintf(stderr, "scr_frame_rate: fewer than %.1f frames/s\n", atLeast);
    return 1;
  }
  return 0;
}
