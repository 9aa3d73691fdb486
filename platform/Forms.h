// Forms and the application object.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/Layout.h"

using HWND = std::uintptr_t;

enum TFormBorderStyle { bsSizeable, bsNone, bsDialog };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TWindowState { wsNormal, wsMaximized };
enum TPosition { poDesigned, poDefault, poScreenCenter };

// A window message routed through the form's WindowProc.
struct TMessage {
  unsigned Msg = 0;
  std::uintptr_t WParam = 0;
  std::intptr_t LParam = 0;
  std::intptr_t Result = 0;
};
inline constexpr unsigned WM_CLOSE = 0x0010;
inline constexpr unsigned WM_SYSCOMMAND = 0x0112;

class TForm;

// How a form class exposes its handlers and control fields to its layout, by name.
struct THandlerBinding {
  std::string_view Name;
  std::function<TEventHandler(TForm*)> Make;
};
struct TFieldBinding {
  std::string_view Name;
  std::function<bool(TForm*, TComponent*)> Assign;
};
struct TFormBindings {
  std::vector<THandlerBinding> Handlers;
  std::vector<TFieldBinding> Fields;
};

template <class F>
THandlerBinding Handler(std::string_view name, void (F::*method)(TObject*)) {
  return {name, [method](TForm* form) -> TEventHandler {
            return TNotifyEvent([self = static_cast<F*>(form), method](TObject* s) { (self->*method)(s); });
          }};
}
template <class F>
THandlerBinding Handler(std::string_view name, void (F::*method)(TObject*, Word&, TShiftState)) {
  return {name, [method](TForm* form) -> TEventHandler {
            return TKeyEvent([self = static_cast<F*>(form), method](TObject* s, Word& k, TShiftState sh) {
              (self->*method)(s, k, sh);
            });
          }};
}
template <class F>
THandlerBinding Handler(std::string_view name, void (F::*method)(TObject*, TMouseButton, TShiftState, int, int)) {
  return {name, [method](TForm* form) -> TEventHandler {
            return TMouseEvent([self = static_cast<F*>(form), method](TObject* s, TMouseButton b, TShiftState sh,
                                                                       int x, int y) { (self->*method)(s, b, sh, x, y); });
          }};
}
template <class F>
THandlerBinding Handler(std::string_view name, void (F::*method)(TObject*, TShiftState, int, int)) {
  return {name, [method](TForm* form) -> TEventHandler {
            return TMouseMoveEvent([self = static_cast<F*>(form), method](TObject* s, TShiftState sh, int x, int y) {
              (self->*method)(s, sh, x, y);
            });
          }};
}
template <class F, class C>
TFieldBinding Field(std::string_view name, C* F::*member) {
  return {name, [member](TForm* form, TComponent* component) {
            auto* typed = dynamic_cast<C*>(component);
            static_cast<F*>(form)->*member = typed;
            return typed != nullptr;
          }};
}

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

  // A native window of another program that becomes this form's parent.
  HWND ParentWindow() const { return FParentWindow; }
  void SetParentWindow(HWND window);

  // Every window message passes through here; a form may replace it.
  std::function<void(TMessage&)> WindowProc;
  // The standard handling: a close request closes the form.
  void WndProc(TMessage& message);
  // Sends a message through WindowProc, guarded by the application's error display.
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

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnResize;
  TKeyEvent OnKeyDown;

  bool SetProperty(std::string_view name, const TLayoutValue& value) override;
  bool SetEvent(std::string_view name, const TEventHandler& handler) override;

  // Input reported by a backend.
  void InputKeyDown(Word key, TShiftState shift);
  void InputResize(int width, int height);
  void InputMoved(int left, int top);
  // The window system destroyed the native window (its host went away): the form closes.
  void InputWindowLost();
  // The native focus moved to control (the user clicked it, say).
  void InputFocus(TControl* control);
  // Backends offer every key press here before anything else sees it; true means handled,
  // and the backend then does nothing more with it (no InputKeyDown, no native handling).
  // Tab and Shift+Tab move the focus; Enter presses the focused button, else the default
  // button; Esc presses the cancel button; Space presses the focused button or toggles the
  // focused check box.
  bool InputDialogKey(Word key, TShiftState shift);

  // Builds the controls the layout lists and binds handlers and fields by name; throws on
  // anything the layout names that does not exist.
  void LoadLayout(const TFormLayout& layout, const TFormBindings& bindings);
  // Runs after the whole form is constructed: peers, then OnCreate (guarded).
  void AfterConstruction();
  // Runs before destruction: OnDestroy (guarded).
  void BeforeDestruction();

 protected:
  void BoundsChanged() override;

 private:
  TFormBorderStyle FBorderStyle = bsSizeable;
  TFormStyle FFormStyle = fsNormal;
  TWindowState FWindowState = wsNormal;
  TPosition FPosition = poDesigned;
  bool FScaled = true;
  bool FShowing = false;
  bool FVisibleOnCreate = false;
  bool FCreated = false;
  bool FDestroying = false;
  HWND FParentWindow = 0;
  TControl* FActiveControl = nullptr;
};

class TApplication : public TComponent {
 public:
  TApplication();

  // Connects to the window system; throws when there is none.
  void Initialize();
  std::string Title;
  TForm* MainForm() const { return FMainForm; }

  // Creates a form owned by the application; the first one becomes the main form.
  template <class F>
  void CreateForm(F*& reference) {
    auto* form = new F(this);
    reference = form;
    if (FMainForm == nullptr) FMainForm = form;
    form->AfterConstruction();
  }

  // The system asks the program to end (a signal, a session ending): the main form closes
  // the normal way, so its handlers run.
  void InputTerminateRequest();

  // Shows the main form, then runs the message loop until it closes.
  void Run();
  void Terminate();
  bool Terminated() const { return FTerminated; }

  // The standard error display: a message box captioned Title, with an error icon.
  void ShowException(const std::exception& error);
  // Runs fn; an exception escaping it goes to the error display.
  void Guard(const std::function<void()>& fn);

  // The application's own window (for showing or hiding its task-bar button).
  HWND Handle() const;
  // The running program's full path. Throws Exception when the system cannot tell it (on Linux,
  // a path longer than PATH_MAX): no other path may stand in for it.
  std::string ExeName() const;
  // Tests place the program elsewhere so that its settings file lands in a folder of theirs.
  void SetExeName(std::string exeName) { FExeName = std::move(exeName); }

  // Destroys every form and timer, newest first, each form's OnDestroy running first.
  void Shutdown();

 private:
  TForm* FMainForm = nullptr;
  bool FTerminated = false;
  std::string FExeName;
};

extern TApplication* Application;

// The text the error display shows for a message: a full stop is added when the message
// is not empty and its last character sorts above ".".
std::string ErrorDisplayText(const std::string& message);

// Command-line arguments; ParamStr(0) is the program.
int ParamCount();
std::string ParamStr(int index);
void SetCommandLine(std::vector<std::string> arguments);
