#include "platform/linux/LinuxBackend.h"

#include <glib.h>

#include <cstdio>
#include <exception>

#include "platform/Application.h"

void TLinuxBackend::RunLoop() {
  FQuit = false;
  while (!FQuit) g_main_context_iteration(nullptr, TRUE);
}

void TLinuxBackend::QuitLoop() {
  FQuit = true;
  // A box of the toolkit's would keep the program waiting for a user who may not be there.
  if (FTerminating && FToolkit != nullptr) FToolkit->TerminateRequested();
  g_main_context_wakeup(nullptr);
}

void TLinuxBackend::WatchTerminateSignals() {
  FSignals = std::make_unique<TTerminateSignals>([this] { Terminate(); });
}

void TLinuxBackend::Terminate() {
  FTerminating = true;
  Application->InputTerminateRequest();
}

TToolkit* TLinuxBackend::Toolkit() {
  if (FToolkit == nullptr) FToolkit = LoadToolkit(true, FOnWayland);
  return FToolkit.get();
}

void TLinuxBackend::ShowErrorBox(const std::string& caption, const std::string& text) {
  TToolkit* toolkit = nullptr;
  std::string noBox;
  try {
    if (!FTerminating) toolkit = Toolkit();
  } catch (const std::exception& error) {
    noBox = error.what();
  }
  if (toolkit != nullptr) return toolkit->ShowErrorBox(caption, text);
  // The message itself is on standard error already (TApplication::ShowException); why no box
  // shows is said too, unless that is the message.
  if (!noBox.empty() && text.rfind(noBox, 0) != 0) std::fprintf(stderr, "glimmerdust: %s\n", noBox.c_str());
}

bool TLinuxBackend::ShowsClass(std::string_view className) const {
  return className == "TImage" || className == "TTimer";
}

std::unique_ptr<TBackend> TLinuxBackend::FullBackend() { return LoadToolkit(false, FOnWayland); }

std::uintptr_t TLinuxBackend::StartTimer(unsigned intervalMs, std::function<void()> tick) {
  return StartScheduledTimer(intervalMs, G_PRIORITY_DEFAULT, std::move(tick));
}

void TLinuxBackend::StopTimer(std::uintptr_t id) {
  if (id != 0) g_source_remove(static_cast<guint>(id));
}
