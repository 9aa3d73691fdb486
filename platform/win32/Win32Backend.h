// The Win32 backend: shows the core's forms and controls as real windows through the Windows
// API (MinGW-w64's own headers) and reports the user's input back through the core.
//
// Implemented features:
//  [x] Forms: borderless pop-up, always on top, maximised over the primary monitor; fixed
//      dialog frame around the client size the core gives, its margins for centring; colour,
//      caption, close requests and system commands through TForm::Perform, size and position
//      reports
//  [x] Preview: the form becomes a child window of a host window (ParentWindow), and ends
//      when the host destroys it (the core also notices a host window that went unannounced)
//  [x] The default button's frame on the Active button (BS_DEFPUSHBUTTON)
//  [x] No task-bar button: forms are owned by a hidden application window
//  [x] Image control: a child window showing a 32-bpp top-down DIB section, a frame's changed
//      parts in one copy through a clip region; buttons and motion; hidden and hand cursors
//  [x] Timers with SetTimer (late ticks never pile up)
//  [x] Dialog controls as the system's own: push buttons with OK/Cancel glyphs, track bar,
//      check box, labels; panels with bevels; a flat speed button
//  [x] Dialog keys (Tab, Enter, Esc, Space) go to the core first, from the message loop
//  [x] Error box (MessageBoxW), colour dialog (ChooseColorW)
//  [x] Text with GDI on the bitmap's own memory; a layout's pixel heights hold at any dpi,
//      point sizes follow the dpi the system reports
//  [x] System calls: screen-saver-running flag, foreground window, EnableWindow, window rects
//  [x] Common controls version 6 (the program's manifest asks for them)
//
// Missing:
//  [ ] Per-monitor dpi: the program declares no dpi awareness, so Windows scales its windows
//      as bitmaps on screens above 96 dpi
//  [ ] Other monitors than the primary one: a maximised form covers that one only
//  [ ] Proven only where Wine shows it: under Wine the preview's pixels never show inside a
//      host window (its size, parenting and closing are tested), and the colour dialog is
//      not driven by any test
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "platform/Backend.h"

struct HWND__;
struct HBRUSH__;
struct HFONT__;

class TWin32Backend : public TBackend {
 public:
  void Initialize() override;
  void RunLoop() override;
  void QuitLoop() override;
  void ShowErrorBox(const std::string& caption, const std::string& text) override;

  std::unique_ptr<TFormPeer> CreateFormPeer(TForm& form) override;
  std::unique_ptr<TImagePeer> CreateImagePeer(TImage& image) override;
  std::unique_ptr<TControlPeer> CreateControlPeer(TControl& control) override;
  std::unique_ptr<TPixelStore> CreatePixelStore(int width, int height) override;

  std::uintptr_t StartTimer(unsigned intervalMs, std::function<void()> tick) override;
  void StopTimer(std::uintptr_t id) override;

  bool RunColorDialog(TColor& color, TForm* owner) override;
  TRect RenderText(TBitmap& bitmap, const TFont& font, bool transparent, bool centered, int x, int y,
                   const std::string& text) override;

  THandle ApplicationHandle() override { return reinterpret_cast<THandle>(FApplicationWindow); }
  TRect PrimaryMonitorRect() override;

  void SetScreenSaverRunning(bool running) override;
  void ShowApplicationWindow(bool show) override;
  THandle GetForegroundWindow() override;
  void EnableWindow(THandle window, bool enable) override;
  void SetForegroundWindow(THandle window) override;
  bool GetWindowRect(THandle window, TRect& rect) override;

  // --- for the peers ---
  HWND__* ApplicationWindow() const { return FApplicationWindow; }
  // A solid brush of color, kept for the life of the program.
  HBRUSH__* BrushFor(std::uint32_t color);
  // The GDI font for font at the dpi the system reports, kept for the life of the program.
  HFONT__* FontFor(const TFont& font);

 private:
  // Dialog keys go to the core before the focused control sees them; true: swallowed.
  bool PreTranslate(const void* message);
  static void __stdcall OnTimer(HWND__* window, unsigned message, std::uintptr_t id, unsigned long time);

  bool FInitialized = false;
  bool FQuit = false;
  HWND__* FApplicationWindow = nullptr;
  std::map<std::uintptr_t, std::function<void()>> FTimers;
  std::map<std::uint32_t, HBRUSH__*> FBrushes;
  std::map<std::string, HFONT__*> FFonts;
  int FScreenDpi = 0;  // read on first use
  // Keys whose press the core took: their release is not passed on either.
  std::set<unsigned> FSwallowedKeys;
};

TWin32Backend& Win32Backend();
