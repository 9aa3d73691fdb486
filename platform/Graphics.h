// The drawing surface of an image control: TBitmap (32-bit rows in a backend's pixel
// memory), TCanvas (brush, pen, font, filling and text), TFont, and the font size units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Types.h"

class TBitmap;

// Pixel memory of one bitmap, allocated by the backend so that it can show the same bytes
// without copying (a cairo RGB24 surface, a 32-bpp top-down DIB section, a plain buffer).
// Rows are 0x00RRGGBB words, top row first, Stride words apart; anyone may write them at any
// time (TImagePeer in platform/Backend.h says what backends do about that).
class TPixelStore {
 public:
  virtual ~TPixelStore() = default;
  std::uint32_t* Pixels = nullptr;
  std::ptrdiff_t Stride = 0;
};

enum TPixelFormat { pfDevice, pf32bit };

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2 };
using TFontStyles = unsigned;

// Point sizes and character heights in pixels at dpi dots per inch (96 unless told), rounded
// to the nearest as Windows rounds them: at 96 dpi 14 points are 19 pixels, 10 are 13, 9 are 12.
constexpr int FontPixelHeight(int points, int dpi = 96) { return (points * dpi + 36) / 72; }
constexpr int FontPointSize(int pixels) { return (pixels * 72 + 48) / 96; }

struct TFont {
  std::string Name = "MS Sans Serif";
  int Size = 8;  // points: as many pixels as the screen's dpi makes them
  // A character height in pixels that holds at any dpi, where a layout gives one (Font.Height,
  // for text in a layout that does not grow); Size then says what it is at 96 dpi. 0: none.
  int PixelHeight = 0;
  TFontStyles Style = 0;
  TColor Color = clBlack;

  // The character height in pixels on a screen of dpi dots per inch.
  int CharacterHeight(int dpi) const { return PixelHeight > 0 ? PixelHeight : FontPixelHeight(Size, dpi); }
};

struct TBrush {
  TColor Color = clWhite;
};
struct TPen {
  TColor Color = clBlack;
};

class TCanvas {
 public:
  explicit TCanvas(TBitmap& bitmap) : Bitmap(bitmap) {}
  TBrush Brush;
  TPen Pen;
  TFont Font;
  // Text drawing state, kept per canvas as a device context keeps it.
  bool TransparentText = false;
  bool CenteredText = false;

  // Fills rect, clipped to the bitmap, with Brush.Color.
  void FillRect(const TRect& rect);
  // Writes text with the current font; y is the top of the text, x its left edge or centre.
  void TextOut(int x, int y, const std::string& text);
  // The canvas stands for the bitmap's device context.
  TCanvas* Handle() { return this; }

  // What was drawn through this canvas since the last call, clipped to the bitmap: what a
  // painter that writes the rows itself did not draw. One rectangle for each thing drawn (the
  // bounds of all of them once there are many), so text lines far apart leave the rows between
  // them out. Swapped into areas, which keeps its storage for the next call.
  void TakeDrawnAreas(std::vector<TRect>& areas);

 private:
  void Drawn(const TRect& area);

  TBitmap& Bitmap;
  std::vector<TRect> FDrawnAreas;
};

class TBitmap {
 public:
  TBitmap();
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // Each allocates the bitmap anew; when the memory cannot be had it throws, and the bitmap
  // keeps its size and pixels.
  void SetWidth(int width);
  void SetHeight(int height);
  TPixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat format) { FPixelFormat = format; }

  // Row 0 is the top row.
  std::uint32_t* ScanLine(int row) { return Store->Pixels + row * Store->Stride; }
  std::ptrdiff_t Stride() const { return Store->Stride; }
  TCanvas* Canvas() { return &FCanvas; }
  TPixelStore& PixelStore() { return *Store; }

  // Tells whoever shows the bitmap that rect changed (the whole bitmap when rect is empty).
  void Changed(const TRect& rect = {});
  std::function<void(const TRect&)> OnChange;

 private:
  void Resize(int width, int height);

  int FWidth = 0;
  int FHeight = 0;
  TPixelFormat FPixelFormat = pfDevice;
  std::unique_ptr<TPixelStore> Store;
  TCanvas FCanvas;
};

struct TPicture {
  TBitmap Bitmap;
};
