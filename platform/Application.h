// The application object: TApplication and its one instance, Application, which creates the
// main form, runs the message loop, dispatches every event to its handler and shows errors
// in the standard error display.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "platform/Controls.h"
#include "platform/Types.h"
#include "platform/os/Os.h"

class TForm;

class TApplication : public TComponent {
 public:
  TApplication();

  // Connects to the window system; throws when there is none.
  void Initialize();
  std::string Title;
  // Set before Initialize by a program that lives inside another program's window (a preview
  // in its host), which not every window system allows: the backend chosen must.
  bool NeedsForeignWindows = false;
  TForm* MainForm() const { return FMainForm; }

  // Creates a form owned by the application; the first one becomes the main form.
  template <class F>
  void CreateForm(F*& reference) {
    auto* form = new F(this);
    reference = form;
    if (FMainForm == nullptr) FMainForm = form;
    form->AfterConstruction();
  }

  // One event reaches its handler: an exception escaping the handler goes to the error
  // display and the program carries on; then what the event changed on screen is shown, the
  // changed parts of every form's images in one go. Every Input* entry of the core runs its
  // handler through here, from whichever loop delivers it (the application's or a modal one).
  void Dispatch(const std::function<void()>& handler);

  // The system asks the program to end (a signal, a session ending): the main form closes
  // the normal way, so its handlers run.
  void InputTerminateRequest();
  // The screen took a new size, or its monitors changed: every form that covers the screen
  // covers the primary monitor as it is now.
  void InputScreenChanged();

  // Makes this program the display's one full-screen saver; false when another already is.
  bool ClaimScreenSaver();

  // Shows the main form, then runs the message loop until it closes.
  void Run();
  void Terminate();
  bool Terminated() const { return FTerminated; }

  // The standard error display: a message box captioned Title, with an error icon, and the
  // same line on standard error.
  void ShowException(const std::exception& error);

  // The application's own window (for showing or hiding its task-bar button).
  THandle Handle() const;
  // The running program's full path. Throws Exception when the system cannot tell it (on Linux,
  // a path longer than PATH_MAX): no other path may stand in for it.
  std::string ExeName() const;
  // Tests place the program elsewhere so that its settings file lands in a folder of theirs.
  void SetExeName(std::string exeName) { FExeName = std::move(exeName); }

  // Where settings are kept apart from the program's folder: the system's folders
  // (Os::StandardConfigFolders) unless others were set. Tests set folders of their own, and the
  // renderer sets none, so that only a file beside the program counts; std::nullopt goes back
  // to the system's.
  Os::ConfigFolders ConfigFolders() const;
  void SetConfigFolders(std::optional<Os::ConfigFolders> folders) { FConfigFolders = std::move(folders); }

  // Destroys every form and timer, newest first, each form's OnDestroy running first.
  void Shutdown();

 private:
  void PresentChanges();

  TForm* FMainForm = nullptr;
  bool FTerminated = false;
  std::string FExeName;
  std::optional<Os::ConfigFolders> FConfigFolders;
};

extern TApplication* Application;

// The text the error display shows for a message: a full stop is added when the message
// is not empty and its last character sorts above ".".
std::string ErrorDisplayText(const std::string& message);
