#include "platform/Application.h"

#include <cstdio>

#include "platform/Backend.h"
#include "platform/Forms.h"
#include "platform/SysUtils.h"
#include "platform/os/Os.h"

// Never destroyed: its components go in Shutdown(), and nothing may outlive the backend.
TApplication* Application = new TApplication;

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

void TApplication::InputScreenChanged() {
  for (TComponent* component : Components()) {
    if (auto* form = dynamic_cast<TForm*>(component)) form->InputScreenChanged();
  }
}

bool TApplication::ClaimScreenSaver() { return Backend().ClaimScreenSaver(); }

void TApplication::Terminate() {
  FTerminated = true;
  Backend().QuitLoop();
}

void TApplication::ShowException(const std::exception& error) {
  const std::string text = ErrorDisplayText(error.what());
  // A box may never be read (no usable fonts, nobody at the screen, no box at all): the message
  // goes to standard error as well.
  std::fprintf(stderr, "%s: %s\n", Title.c_str(), text.c_str());
  Backend().ShowErrorBox(Title, text);
}

void TApplication::Dispatch(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowException(error);
  } catch (...) {
    ShowException(Exception(""));
  }
  PresentChanges();
}

// A frame drawn in many strokes within one event reaches the screen once, after the event.
void TApplication::PresentChanges() {
  for (TComponent* component : Components()) {
    if (auto* form = dynamic_cast<TForm*>(component)) form->PresentChanges();
  }
}

THandle TApplication::Handle() const { return Backend().ApplicationHandle(); }

std::string TApplication::ExeName() const {
  if (!FExeName.empty()) return FExeName;
  Os::Result result;
  std::string path = Os::ExecutablePath(result);
  if (!result.Ok) throw Exception("Cannot find the program's own path. " + result.Error);
  return path;
}

Os::ConfigFolders TApplication::ConfigFolders() const {
  return FConfigFolders ? *FConfigFolders : Os::StandardConfigFolders();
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
