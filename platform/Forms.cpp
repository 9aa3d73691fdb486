/*
 * Builds a form from its layout, shows and closes it, and answers what the backend reports about
 * its window. LoadLayout has to run before AfterConstruction, because the layout supplies the
 * OnCreate handler and the wish to be visible that AfterConstruction acts on. AfterConstruction
 * creates the peers, raises OnCreate and may call Show. Reports from the backend come in through
 * the Input methods, which update bounds, close the form or pass a press on to a control. Event
 * handlers run inside the application's Dispatch, and the flags FShowing, FCreated and FDestroying
 * decide whether a step is due.
 */
#include "platform/Forms.h"

#include <cstdlib>

#include "platform/Application.h"
#include "platform/Backend.h"
#include "platform/ComponentClasses.h"
#include "platform/LayoutValues.h"
#include "platform/SysUtils.h"

TForm::TForm(TComponent* owner) : TControl(owner, nullptr) {
  WindowProc = [this](TMessage& message) { WndProc(message); };
}

// How often a form inside another program's window looks whether that window still exists.
constexpr unsigned ParentWatchMs = 250;

// The watch's callback captures this, so its timer must not outlive the form.
TForm::~TForm() { StopWatchingParentWindow(); }

std::unique_ptr<TControlPeer> TForm::NewPeer() { return Backend().CreateFormPeer(*this); }

// The peer NewPeer made.
TFormPeer* TForm::FormPeer() const { return dynamic_cast<TFormPeer*>(Peer()); }

bool TForm::CoversScreen() const { return FWindowState == wsMaximized && FParentWindow == 0; }

void TForm::SetParentWindow(THandle window) {
  FParentWindow = window;
  PeerChanged(pcParentWindow);
  // Ends the watch on the previous window, so a second call never leaves two timers running.
  StopWatchingParentWindow();
  // A host may go without destroying our window first (its process ended, say): nobody tells
  // us then, so we look.
  TRect host;
  // Only a window that can be found now is watched; a handle of 0 just ends the old watch.
  if (window != 0 && Backend().GetWindowRect(window, host))
    FParentWatch = Backend().StartTimer(ParentWatchMs, [this] { WatchParentWindow(); });
}

void TForm::WatchParentWindow() {
  TRect host;
  if (Backend().GetWindowRect(FParentWindow, host)) return;
  // Stopped before the form closes, so one loss is acted on once.
  StopWatchingParentWindow();
  InputWindowLost();
}

void TForm::StopWatchingParentWindow() {
  if (FParentWatch != 0) Backend().StopTimer(FParentWatch);
  // Clearing the id makes a further call harmless.
  FParentWatch = 0;
}

THandle TForm::NativeHandle() const { return FormPeer() != nullptr ? FormPeer()->NativeHandle() : 0; }

void TForm::WndProc(TMessage& message) {
  if (message.Msg == WM_CLOSE) Close();
}

void TForm::Perform(TMessage& message) {
  Application->Dispatch([&] { WindowProc(message); });
}

void TForm::Show() {
  if (FShowing) return;
  // Set before OnShow runs, so a handler that calls Show again returns at once. OnShow also comes
  // before the placing below, which therefore uses any size the handler has set.
  FShowing = true;
  if (OnShow) Application->Dispatch([this] { OnShow(this); });
  if (CoversScreen()) {
    CoverPrimaryMonitor();
  } else if (FPosition == poScreenCenter) {
    // The whole window is centred, its frame included, as a user sees it.
    const TRect screen = Backend().PrimaryMonitorRect();
    const TRect frame = FormPeer() != nullptr ? FormPeer()->FrameMargins() : TRect{};
    const int outerWidth = frame.Left + Width() + frame.Right;
    const int outerHeight = frame.Top + Height() + frame.Bottom;
    // Bounds describe the client area, so the frame's left and top are added back after centring.
    // An 800 by 600 client with margins of 8, 31, 8 and 8 is 816 by 639 outside; on a 1920 by 1080
    // monitor at 0, 0 it goes to 552 + 8 = 560 and 220 + 31 = 251.
    SetBounds(screen.Left + (screen.Width() - outerWidth) / 2 + frame.Left,
              screen.Top + (screen.Height() - outerHeight) / 2 + frame.Top, Width(), Height());
  }
  if (FormPeer() != nullptr) FormPeer()->Show();
  // A focus that an OnShow handler has already set is kept.
  if (FActiveControl == nullptr) {
    const std::vector<TControl*> order = FocusOrder();
    if (!order.empty()) SetActiveControl(order.front());
  }
}

void TForm::CoverPrimaryMonitor() {
  const TRect screen = Backend().PrimaryMonitorRect();
  SetBounds(screen.Left, screen.Top, screen.Width(), screen.Height());
}

void TForm::Close() {
  if (FShowing && FormPeer() != nullptr) FormPeer()->Hide();
  FShowing = false;
  // Does not depend on FShowing: closing a main form that is already hidden still ends the
  // application.
  if (Application->MainForm() == this) Application->Terminate();
}

bool TForm::SetProperty(std::string_view name, const TLayoutValue& value) {
  if (name == "ClientWidth") return SetClientWidth(LayoutInt(value)), true;
  if (name == "ClientHeight") return SetClientHeight(LayoutInt(value)), true;
  // Only noted here; AfterConstruction shows the form once its peers exist and OnCreate has run.
  if (name == "Visible") return FVisibleOnCreate = LayoutBool(value), true;
  if (name == "Scaled") return FScaled = LayoutBool(value), true;
  if (name == "Font.Name") return Font.Name = LayoutText(value), true;
  // As Windows gives it: a negative height is the character height in pixels.
  if (name == "Font.Height") {
    Font.PixelHeight = std::abs(LayoutInt(value));
    // Derived from the height just stored, so both describe the same size.
    Font.Size = FontPointSize(Font.PixelHeight);
    return true;
  }
  if (name == "BorderStyle")
    return FBorderStyle = LayoutEnum<TFormBorderStyle>(
               value, {{"bsSizeable", bsSizeable}, {"bsNone", bsNone}, {"bsDialog", bsDialog}}),
           true;
  if (name == "FormStyle")
    return FFormStyle = LayoutEnum<TFormStyle>(value, {{"fsNormal", fsNormal}, {"fsStayOnTop", fsStayOnTop}}), true;
  if (name == "WindowState")
    return FWindowState = LayoutEnum<TWindowState>(value, {{"wsNormal", wsNormal}, {"wsMaximized", wsMaximized}}),
           true;
  if (name == "Position")
    return FPosition = LayoutEnum<TPosition>(
               value, {{"poDesigned", poDesigned}, {"poDefault", poDefault}, {"poScreenCenter", poScreenCenter}}),
           true;
  return TControl::SetProperty(name, value);
}

bool TForm::SetEvent(std::string_view name, const TEventHandler& handler) {
  if (name == "OnCreate") return AssignEvent(OnCreate, handler);
  if (name == "OnDestroy") return AssignEvent(OnDestroy, handler);
  if (name == "OnShow") return AssignEvent(OnShow, handler);
  if (name == "OnResize") return AssignEvent(OnResize, handler);
  if (name == "OnKeyDown") return AssignEvent(OnKeyDown, handler);
  return TControl::SetEvent(name, handler);
}

bool TForm::InputKey(Word key, TShiftState shift) {
  if (InputDialogKey(key, shift)) return true;
  if (OnKeyDown) Application->Dispatch([&] { OnKeyDown(this, key, shift); });
  return false;
}

void TForm::InputResize(int width, int height) { UpdateBounds(Bounds(Left(), Top(), width, height), false); }

void TForm::InputMoved(int left, int top) { UpdateBounds(Bounds(left, top, Width(), Height()), false); }

void TForm::InputWindowLost() { Close(); }

void TForm::InputScreenChanged() {
  // A hidden form needs nothing here, because Show measures the monitor again.
  if (FShowing && CoversScreen()) CoverPrimaryMonitor();
}

void TForm::InputParentWindowResized(int width, int height) { SetBounds(Left(), Top(), width, height); }

void TForm::InputCoverMouseDown(TMouseButton button, TShiftState shift) {
  int x = Width() / 2;
  int y = Height() / 2;
  // ControlAt is evaluated before the arguments, as C++17 orders it, so the x and y passed on are
  // already the found control's own coordinates.
  ControlAt(x, y)->InputMouseDown(button, shift, x, y);
}

void TForm::InputCoverMouseMove(TShiftState shift) {
  int x = Width() / 2;
  int y = Height() / 2;
  ControlAt(x, y)->InputMouseMove(shift, x, y);
}

// Goes down one level for each turn of the loop and stops when no visible child holds the point.
// With a panel at 10, 20 and a button at 5, 5 inside it, the point 18, 30 becomes 8, 10 in the
// panel and 3, 5 in the button. Right and Bottom are exclusive, so a point on the border of two
// neighbours belongs to one of them.
TControl* TForm::ControlAt(int& x, int& y) {
  TControl* control = this;
  for (bool deeper = true; deeper;) {
    deeper = false;
    const std::vector<TControl*>& children = control->Controls();
    // The last child lies on top.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      const TRect bounds = (*child)->BoundsRect();
      if (!(*child)->Visible() || x < bounds.Left || x >= bounds.Right || y < bounds.Top || y >= bounds.Bottom) continue;
      x -= bounds.Left;
      y -= bounds.Top;
      control = *child;
      deeper = true;
      break;
    }
  }
  return control;
}

void TForm::BoundsChanged() {
  // The form's handlers may rely on what OnCreate built, so no resize reaches them earlier.
  if (FCreated && OnResize) Application->Dispatch([this] { OnResize(this); });
}

void TForm::LoadLayout(const TFormLayout& layout, const TFormBindings& bindings) {
  if (layout.empty()) throw Exception("Empty layout");
  // Applies one object's properties before its events, so setting a property here cannot call a
  // handler that this same object is about to receive.
  auto bind = [&](TComponent& component, const TLayoutObject& object) {
    for (const TLayoutProperty& property : object.Properties) {
      if (!component.SetProperty(property.Name, property.Value))
        throw Exception("Unknown property " + std::string(object.Name) + "." + std::string(property.Name));
    }
    for (const TLayoutEvent& event : object.Events) {
      const THandlerBinding* binding = nullptr;
      for (const THandlerBinding& candidate : bindings.Handlers) {
        // There is no break, so of two bindings with the same name the last one counts.
        if (candidate.Name == event.Handler) binding = &candidate;
      }
      if (binding == nullptr || !component.SetEvent(event.Event, binding->Make(this)))
        throw Exception("Cannot bind " + std::string(event.Handler) + " to " + std::string(object.Name) + "." +
                        std::string(event.Event));
    }
  };

  SetName(std::string(layout.front().Name));
  // Before any of them exists: the backend that shows them all is the one that builds them.
  for (std::size_t i = 1; i < layout.size(); ++i) RequireClass(layout[i].Class);
  // Each object is named as soon as it is created, because the objects after it look up their
  // parent by that name. A parent therefore has to be listed before its children.
  for (std::size_t i = 1; i < layout.size(); ++i) {
    const TLayoutObject& object = layout[i];
    TControl* parent = this;
    if (!object.Parent.empty()) parent = dynamic_cast<TControl*>(FindComponent(object.Parent));
    // Also reached when the named component exists but is not a TControl, and so cannot hold
    // children.
    if (parent == nullptr) throw Exception("Unknown parent " + std::string(object.Parent));
    // The form owns every component, however deep its parent lies, which lets FindComponent on the
    // form find them all by name.
    TComponent* component = CreateComponentOfClass(object.Class, this, parent);
    if (component == nullptr) throw Exception("Unknown class " + std::string(object.Class));
    component->SetName(std::string(object.Name));
  }
  // Properties after every object exists, so that alignment sees final parents.
  bind(*this, layout.front());
  for (std::size_t i = 1; i < layout.size(); ++i) bind(*FindComponent(layout[i].Name), layout[i]);

  for (const TFieldBinding& field : bindings.Fields) {
    TComponent* component = FindComponent(field.Name);
    // Assign fails when the component is of another class than the field, so a field is never left
    // at nullptr without an exception.
    if (component == nullptr || !field.Assign(this, component))
      throw Exception("No component " + std::string(field.Name) + " of the field's class");
  }
}

void TForm::AfterConstruction() {
  CreatePeers();
  // Set between the two steps: size changes while the peers are created raise no OnResize, while
  // those an OnCreate handler makes do.
  FCreated = true;
  if (OnCreate) Application->Dispatch([this] { OnCreate(this); });
  if (FVisibleOnCreate) Show();
}

void TForm::BeforeDestruction() {
  // Lets OnDestroy run once, even if this is called again or from within the handler.
  if (FDestroying) return;
  FDestroying = true;
  if (OnDestroy) Application->Dispatch([this] { OnDestroy(this); });
}

TForm* GetParentForm(const TControl& control) {
  for (const TControl* current = &control; current != nullptr; current = current->Parent()) {
    // The walk is over const controls, but callers get a form they may change.
    if (auto* form = dynamic_cast<const TForm*>(current)) return const_cast<TForm*>(form);
  }
  return nullptr;
}
