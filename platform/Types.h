// The plain values every layer shares: colours (TColor and the bitmap's pixel words),
// window handles, points and rectangles with their arithmetic.
#pragma once

#include <cstdint>
#include <vector>

// 0x00BBGGRR: red in the low byte, as stored in the settings file and shown by controls.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x00000000;
inline constexpr TColor clWhite = 0x00FFFFFF;
// The dialog face colour; backends may map it to the theme's own face.
inline constexpr TColor clBtnFace = 0x00F0F0F0;

// Bitmap pixels are 0x00RRGGBB: the byte order is swapped against TColor.
constexpr std::uint32_t ColorToPixel(TColor color) {
  return ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

// A window of the window system, as a number: an X window id, a Windows HWND's value.
using THandle = std::uintptr_t;

struct TPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Half-open: Right and Bottom are just outside.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  constexpr int Width() const { return Right - Left; }
  constexpr int Height() const { return Bottom - Top; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

constexpr TRect Bounds(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}

constexpr TRect Union(const TRect& a, const TRect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return {a.Left < b.Left ? a.Left : b.Left, a.Top < b.Top ? a.Top : b.Top, a.Right > b.Right ? a.Right : b.Right,
          a.Bottom > b.Bottom ? a.Bottom : b.Bottom};
}

constexpr long long Area(const TRect& r) { return r.IsEmpty() ? 0 : static_cast<long long>(r.Width()) * r.Height(); }

constexpr TRect Intersect(const TRect& a, const TRect& b) {
  TRect r{a.Left > b.Left ? a.Left : b.Left, a.Top > b.Top ? a.Top : b.Top,
          a.Right < b.Right ? a.Right : b.Right, a.Bottom < b.Bottom ? a.Bottom : b.Bottom};
  return r.IsEmpty() ? TRect{} : r;
}

// The parts of a that lie outside b: at most four rectangles, the bands above and below b at
// a's full width, then what lies left and right of b between them.
inline std::vector<TRect> Subtract(const TRect& a, const TRect& b) {
  const TRect inside = Intersect(a, b);
  if (inside.IsEmpty()) return a.IsEmpty() ? std::vector<TRect>{} : std::vector<TRect>{a};
  std::vector<TRect> parts;
  for (const TRect& part : {TRect{a.Left, a.Top, a.Right, inside.Top}, TRect{a.Left, inside.Bottom, a.Right, a.Bottom},
                            TRect{a.Left, inside.Top, inside.Left, inside.Bottom},
                            TRect{inside.Right, inside.Top, a.Right, inside.Bottom}}) {
    if (!part.IsEmpty()) parts.push_back(part);
  }
  return parts;
}
