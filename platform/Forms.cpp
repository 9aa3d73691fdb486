#include "platform/Forms.h"

#include <cstdlib>

#include "platform/Backend.h"
#include "platform/ComponentClasses.h"
#include "platform/ExtCtrls.h"
#include "platform/LayoutValues.h"
#include "platform/SysUtils.h"
#include "platform/os/Os.h"

// Never destroyed: its components go in Shutdown(), and nothing may outlive the backend.
TApplication* Application = new TApplication;

namespace {

std::vector<std::string> Arguments;

}  // namespace

TForm::TForm(TComponent* owner) : TControl(owner, nullptr) {
  WindowProc = [this](TMessage& message) { WndProc(message); };
}

TForm::~TForm() = default;

void TForm::SetParentWindow(HWND window) {
  FParentWindow = window;
  PeerChanged(pcParentWindow);
}

void TForm::WndProc(TMessage& message) {
  if (message.Msg == WM_CLOSE) Close();
}

void TForm::Perform(TMessage& message) {
  Application->Guard([&] { WindowProc(message); });
}

void TForm::Show() {
  if (FShowing) return;
  FShowing = true;
  if (OnShow) Application->Guard([this] { OnShow(this); });
  if (FWindowState == wsMaximized && FParentWindow == 0) {
    const TRect screen = Backend().PrimaryMonitorRect();
    SetBounds(screen.Left, screen.Top, screen.Width(), screen.Height());
  } else if (FPosition == poScreenCenter) {
    const TRect screen = Backend().PrimaryMonitorRect();
    SetBounds(screen.Left + (screen.Width() - Width()) / 2, screen.Top + (screen.Height() - Height()) / 2, Width(),
              Height());
  }
  if (Peer() != nullptr) Peer()->Show();
  if (FActiveControl == nullptr) {
    const std::vector<TControl*> order = FocusOrder();
    if (!order.empty()) SetActiveControl(order.front());
  }
}

void TForm::Close() {
  if (FShowing && Peer() != nullptr) Peer()->Hide();
  FShowing = false;
  if (Application->MainForm() == this) Application->Terminate();
}

bool TForm::SetProperty(std::string_view name, const TLayoutValue& value) {
  if (name == "ClientWidth") return SetClientWidth(LayoutInt(value)), true;
  if (name == "ClientHeight") return SetClientHeight(LayoutInt(value)), true;
  if (name == "Visible") return FVisibleOnCreate = LayoutBool(value), true;
  if (name == "Scaled") return FScaled = LayoutBool(value), true;
  if (name == "Font.Name") return Font.Name = LayoutText(value), true;
  // As Windows gives it: a negative height is the character height in pixels.
  if (name == "Font.Height") return Font.Size = FontPointSize(std::abs(LayoutInt(value))), true;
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

void TForm::InputKeyDown(Word key, TShiftState shift) {
  if (OnKeyDown) Application->Guard([&] { OnKeyDown(this, key, shift); });
}

void TForm::InputResize(int width, int height) { SetBounds(Left(), Top(), width, height); }

void TForm::InputMoved(int left, int top) { SetBounds(left, top, Width(), Height()); }

void TForm::InputWindowLost() { Close(); }

void TForm::BoundsChanged() {
  // The form's handlers may rely on what OnCreate built, so no resize reaches them earlier.
  if (FCreated && OnResize) Application->Guard([this] { OnResize(this); });
}

void TForm::LoadLayout(const TFormLayout& layout, const TFormBindings& bindings) {
  if (layout.empty()) throw Exception("Empty layout");
  auto bind = [&](TComponent& component, const TLayoutObject& object) {
    for (const TLayoutProperty& property : object.Properties) {
      if (!component.SetProperty(property.Name, property.Value))
        throw Exception("Unknown property " + std::string(object.Name) + "." + std::string(property.Name));
    }
    for (const TLayoutEvent& event : object.Events) {
      const THandlerBinding* binding = nullptr;
      for (const THandlerBinding& candidate : bindings.Handlers) {
        if (candidate.Name == event.Handler) binding = &candidate;
      }
      if (binding == nullptr || !component.SetEvent(event.Event, binding->Make(this)))
        throw Exception("Cannot bind " + std::string(event.Handler) + " to " + std::string(object.Name) + "." +
                        std::string(event.Event));
    }
  };

  SetName(std::string(layout.front().Name));
  for (std::size_t i = 1; i < layout.size(); ++i) {
    const TLayoutObject& object = layout[i];
    TControl* parent = this;
    if (!object.Parent.empty()) parent = dynamic_cast<TControl*>(FindComponent(object.Parent));
    if (parent == nullptr) throw Exception("Unknown parent " + std::string(object.Parent));
    TComponent* component = CreateComponentOfClass(object.Class, this, parent);
    if (component == nullptr) throw Exception("Unknown class " + std::string(object.Class));
    component->SetName(std::string(object.Name));
  }
  // Properties after every object exists, so that alignment sees final parents.
  bind(*this, layout.front());
  for (std::size_t i = 1; i < layout.size(); ++i) bind(*FindComponent(layout[i].Name), layout[i]);

  for (const TFieldBinding& field : bindings.Fields) {
    TComponent* component = FindComponent(field.Name);
    if (component == nullptr || !field.Assign(this, component))
      throw Exception("No component " + std::string(field.Name) + " of the field's class");
  }
}

void TForm::AfterConstruction() {
  CreatePeers();
  FCreated = true;
  if (OnCreate) Application->Guard([this] { OnCreate(this); });
  if (FVisibleOnCreate) Show();
}

void TForm::BeforeDestruction() {
  if (FDestroying) return;
  FDestroying = true;
  if (OnDestroy) Application->Guard([this] { OnDestroy(this); });
}

TApplication::TApplication() : TComponent(nullptr) {}

void TApplication::Initialize() { Backend().Initialize(); }

void TApplication::Run() {
  if (FMainForm == nullptr) return;
  if (!FMainForm->Showing()) FMainForm->Show();
  if (!FTerminated) Backend().RunLoop();
}

void TApplication::InputTerminateRequest() {
  if (FMainForm != nullptr) FMainForm->Close();
  else Terminate();
}

void TApplication::Terminate() {
  FTerminated = true;
  Backend().QuitLoop();
}

void TApplication::ShowException(const std::exception& error) {
  Backend().ShowErrorBox(Title, ErrorDisplayText(error.what()));
}

void TApplication::Guard(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& error) {
    ShowException(error);
  } catch (...) {
    ShowException(Exception(""));
  }
  TImage::FlushAllDamage();
}

HWND TApplication::Handle() const { return Backend().ApplicationHandle(); }

std::string TApplication::ExeName() const {
  if (!FExeName.empty()) return FExeName;
  Os::Result result;
  std::string path = Os::ExecutablePath(result);
  if (!result.Ok) throw Exception("Cannot find the program's own path. " + result.Error);
  return path;
}

void TApplication::Shutdown() {
  while (!Components().empty()) {
    TComponent* newest = Components().back();
    if (auto* form = dynamic_cast<TForm*>(newest)) form->BeforeDestruction();
    if (!Components().empty() && Components().back() == newest) delete newest;
  }
  FMainForm = nullptr;
  FTerminated = false;
}

std::string ErrorDisplayText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
    return message + ".";
  return message;
}

int ParamCount() { return Arguments.empty() ? 0 : static_cast<int>(Arguments.size()) - 1; }

std::string ParamStr(int index) {
  if (index < 0 || index >= static_cast<int>(Arguments.size())) return {};
  return Arguments[static_cast<std::size_t>(index)];
}

void SetCommandLine(std::vector<std::string> arguments) { Arguments = std::move(arguments); }
