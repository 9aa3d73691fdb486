// Forms: TForm, the window that holds controls, with its border, style, state and position,
// its keyboard focus and dialog keys, its window messages, and the loading of its layout;
// and GetParentForm, the form a control sits on.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/Controls.h"
#include "platform/FormBindings.h"
#include "platform/Graphics.h"
#include "platform/Layout.h"
#include "platform/Messages.h"

enum TFormBorderStyle { bsSizeable, bsNone, bsDialog };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TWindowState { wsNormal, wsMaximized };
enum TPosition { poDesigned, poDefault, poScreenCenter };

class TBitBtn;
class TFormPeer;

class TForm : public TControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  TFormStyle FormStyle() const { return FFormStyle; }
  TWindowState WindowState() const { return FWindowState; }
  TPosition Position() const { return FPosition; }
  bool Scaled() const { return FScaled; }
  int ClientWidth() const { return Width(); }
  int ClientHeight() const { return Height(); }
  void SetClientWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
  void SetClientHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
  // Maximised and not inside another program's window: the form covers the primary monitor,
  // stays above everything and takes the keyboard and the pointer while it shows.
  bool CoversScreen() const;

  // A native window of another program that becomes this form's parent. Once that window no
  // longer exists, however it went, the form closes (InputWindowLost).
  THandle ParentWindow() const { return FParentWindow; }
  void SetParentWindow(THandle window);
  // The form's own native window; 0 where the backend shows none.
  THandle NativeHandle() const;

  // Every window message passes through here; a form may replace it.
  std::function<void(TMessage&)> WindowProc;
  // The standard handling: a close request closes the form.
  void WndProc(TMessage& message);
  // Sends a message through WindowProc as one event (TApplication::Dispatch).
  void Perform(TMessage& message);

  // Shows the form; the first control in tab order takes the focus if none has it.
  void Show();
  // Hides the form; closing the main form ends the application's message loop.
  void Close();
  bool Showing() const { return FShowing; }

  // The font of every text on the form; backends read it when they create the peers.
  TFont Font;

  // The control with the keyboard focus; nullptr while none has it.
  TControl* ActiveControl() const { return FActiveControl; }
  // Moves the focus, the native focus too; ignored for a control that cannot take it.
  void SetActiveControl(TControl* control);
  // The controls that can take the focus now, in the order Tab visits them.
  std::vector<TControl*> FocusOrder() const;
  // The native focus moved to control (TControl::InputFocus).
  void FocusMoved(TControl* control);
  // The button Enter presses now: the focused button, else the default one (nullptr: none).
  TBitBtn* EnterButton() const;

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnResize;
  TKeyEvent OnKeyDown;

  bool SetProperty(std::string_view name, const TLayoutValue& value) override;
  bool SetEvent(std::string_view name, const TEventHandler& handler) override;

  // Input reported by a backend.
  // A key pressed in the form's window. The dialog keys come first: Tab and Shift+Tab move
  // the focus; Enter presses the focused button, else the default button; Esc presses the
  // cancel button; Space presses the focused button or toggles the focused check box. True
  // when the key was one of those: the backend then does nothing more with it. Any other key
  // goes to OnKeyDown, and the backend lets the focused control have it too.
  bool InputKey(Word key, TShiftState shift);
  // The size or place the window system gave the window (never sent back to it).
  void InputResize(int width, int height);
  void InputMoved(int left, int top);
  // The window system destroyed the native window (its host went away): the form closes.
  void InputWindowLost();
  // The screen or its monitors changed (TApplication::InputScreenChanged).
  void InputScreenChanged();
  // The window the form lives in (ParentWindow) took a new size: the form fills it again.
  void InputParentWindowResized(int width, int height);
  // A button or motion over what a form that covers the screen keeps covered beyond its own
  // bounds (the other monitors): part of the form in the user's eyes, so it counts as over the
  // form, at the middle of its client area.
  void InputCoverMouseDown(TMouseButton button, TShiftState shift);
  void InputCoverMouseMove(TShiftState shift);
  // The innermost visible control under x, y of the client area (the form itself where no
  // child is), with x, y turned into that control's own coordinates.
  TControl* ControlAt(int& x, int& y);

  // Builds the controls the layout lists and binds handlers and fields by name; throws on
  // anything the layout names that does not exist.
  void LoadLayout(const TFormLayout& layout, const TFormBindings& bindings);
  // Runs after the whole form is constructed: peers, then OnCreate (as an event).
  void AfterConstruction();
  // Runs before destruction: OnDestroy (as an event).
  void BeforeDestruction();

 protected:
  std::unique_ptr<TControlPeer> NewPeer() override;
  void BoundsChanged() override;

 private:
  TFormPeer* FormPeer() const;
  void CoverPrimaryMonitor();
  bool InputDialogKey(Word key, TShiftState shift);
  // Gives control the focus in the core's eyes; the buttons whose Active changes hear of it.
  void Focus(TControl* control);
  // Closes the form when ParentWindow has gone; runs on a timer while the form lives in one.
  void WatchParentWindow();
  void StopWatchingParentWindow();

  TFormBorderStyle FBorderStyle = bsSizeable;
  TFormStyle FFormStyle = fsNormal;
  TWindowState FWindowState = wsNormal;
  TPosition FPosition = poDesigned;
  bool FScaled = true;
  bool FShowing = false;
  bool FVisibleOnCreate = false;
  bool FCreated = false;
  bool FDestroying = false;
  THandle FParentWindow = 0;
  std::uintptr_t FParentWatch = 0;  // the backend's timer
  TControl* FActiveControl = nullptr;
};

// The form control sits on: control itself when it is a form; nullptr outside any form.
TForm* GetParentForm(const TControl& control);
