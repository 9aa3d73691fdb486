// A form: a top-level window owned by the hidden application window, or the child of a host
// window once the form has a ParentWindow. Close requests and system commands go through
// TForm::Perform, so a form that replaced its WindowProc decides what they do.
#pragma once

#include "platform/Forms.h"
#include "platform/win32/Win32Peer.h"

class TWin32FormPeer : public TWin32Peer, public TFormPeer {
 public:
  explicit TWin32FormPeer(TForm& form);
  ~TWin32FormPeer() override;

  void Changed(TPeerChange what) override;
  void Show() override;
  void Hide() override;
  THandle NativeHandle() const override { return reinterpret_cast<THandle>(Window()); }
  // What AdjustWindowRectEx adds for the window's styles: the caption and borders.
  TRect FrameMargins() const override;
  bool HandleMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam, std::intptr_t& result) override;
  HBRUSH__* Background() const override;

  TForm& Form() const { return FForm; }
  // The form's font, for its dialog controls.
  HFONT__* Font() const { return FFont; }

 protected:
  void ApplyBounds() override;

 private:
  void ApplyParentWindow();

  TForm& FForm;
  HFONT__* const FFont;
  // Set while this program destroys the window, as opposed to a host taking it away.
  bool FDestroying = false;
};
