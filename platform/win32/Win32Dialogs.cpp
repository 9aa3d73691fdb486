// The modal dialogs: the error box and the colour dialog.
#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/os/Utf16.h"
#include "platform/win32/Win32Backend.h"
#include "platform/os/WinHeaders.h"

namespace {

// A visible top-level window of the form, to own a dialog; a preview inside another
// program's window owns none (the dialog would disable that program's window).
HWND OwnerWindow(const TForm* form) {
  if (form == nullptr || form->ParentWindow() != 0) return nullptr;
  const auto window = reinterpret_cast<HWND>(form->NativeHandle());
  return window != nullptr && IsWindowVisible(window) ? window : nullptr;
}

}  // namespace

void TWin32Backend::ShowErrorBox(const std::string& caption, const std::string& text) {
  const HWND owner = OwnerWindow(Application->MainForm());
  MessageBoxW(owner, Os::Utf16(text).c_str(), Os::Utf16(caption).c_str(),
              MB_ICONERROR | MB_OK | (owner == nullptr ? MB_SETFOREGROUND | MB_TOPMOST : 0));
}

bool TWin32Backend::RunColorDialog(TColor& color, TForm* owner) {
  // The user's custom colours last as long as the program.
  static COLORREF customColors[16] = {};
  CHOOSECOLORW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = OwnerWindow(owner);
  dialog.rgbResult = color;  // TColor is laid out as a COLORREF
  dialog.lpCustColors = customColors;
  dialog.Flags = CC_RGBINIT | CC_FULLOPEN;
  if (!ChooseColorW(&dialog)) return false;
  color = dialog.rgbResult & 0x00FFFFFFu;
  return true;
}
