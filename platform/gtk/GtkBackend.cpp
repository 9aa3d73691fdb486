#include "platform/gtk/GtkBackend.h"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <csignal>

#include "platform/Application.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/SysUtils.h"
#include "platform/gtk/GtkButtonPeers.h"
#include "platform/gtk/GtkCheckBoxPeer.h"
#include "platform/gtk/GtkFormPeer.h"
#include "platform/gtk/GtkImagePeer.h"
#include "platform/gtk/GtkLabelPeer.h"
#include "platform/gtk/GtkPanelPeer.h"
#include "platform/gtk/GtkPixelStore.h"
#include "platform/gtk/GtkTrackBarPeer.h"
#include "platform/gtk/GtkSystem.h"

namespace {

gboolean OnTerminateSignal(gpointer) {
  GtkBackend().TerminateRequested();
  Application->InputTerminateRequest();
  return G_SOURCE_CONTINUE;
}

gboolean OnTimer(gpointer tick) {
  (*static_cast<std::function<void()>*>(tick))();
  return G_SOURCE_CONTINUE;
}

void FreeTick(gpointer tick) { delete static_cast<std::function<void()>*>(tick); }

}  // namespace

TGtkBackend::TGtkBackend() = default;

TGtkBackend::~TGtkBackend() = default;

void TGtkBackend::Initialize() {
  if (FInitialized) return;
  // Every X11 call of this backend needs an X11 display, also in a Wayland session.
  gdk_set_allowed_backends("x11");
  // Numbers and file names are handled the same in every locale.
  gtk_disable_setlocale();
  const char* display = g_getenv("DISPLAY");
  if (display == nullptr || *display == '\0') throw ENoDisplay("no display: DISPLAY is not set");
  if (!gtk_init_check(nullptr, nullptr)) throw ENoDisplay(std::string("cannot open display \"") + display + "\"");
  FInitialized = true;
  ReportDisplayLoss();
  // Screen-saver hosts stop their savers with SIGTERM and wait: end the normal way, at once.
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) g_unix_signal_add(signal, OnTerminateSignal, nullptr);
}

void TGtkBackend::RunLoop() {
  FQuit = false;
  while (!FQuit) g_main_context_iteration(nullptr, TRUE);
}

void TGtkBackend::QuitLoop() {
  FQuit = true;
  // A dialog's loop would keep the program waiting for a user who may not be there.
  if (FRunningDialog != nullptr && FTerminating)
    gtk_dialog_response(GTK_DIALOG(FRunningDialog), GTK_RESPONSE_DELETE_EVENT);
  g_main_context_wakeup(nullptr);
}

// Without a display nothing can be shown; the core keeps the state all the same.
std::unique_ptr<TFormPeer> TGtkBackend::CreateFormPeer(TForm& form) {
  return FInitialized ? std::make_unique<TGtkFormPeer>(form) : nullptr;
}

std::unique_ptr<TImagePeer> TGtkBackend::CreateImagePeer(TImage& image) {
  return FInitialized ? std::make_unique<TGtkImagePeer>(image) : nullptr;
}

std::unique_ptr<TControlPeer> TGtkBackend::CreateControlPeer(TControl& control) {
  if (!FInitialized) return nullptr;
  if (auto* panel = dynamic_cast<TPanel*>(&control)) return std::make_unique<TGtkPanelPeer>(*panel);
  if (auto* button = dynamic_cast<TBitBtn*>(&control)) return std::make_unique<TGtkBitBtnPeer>(*button);
  if (auto* button = dynamic_cast<TSpeedButton*>(&control)) return std::make_unique<TGtkSpeedButtonPeer>(*button);
  if (auto* label = dynamic_cast<TLabel*>(&control)) return std::make_unique<TGtkLabelPeer>(*label);
  if (auto* checkBox = dynamic_cast<TCheckBox*>(&control)) return std::make_unique<TGtkCheckBoxPeer>(*checkBox);
  if (auto* trackBar = dynamic_cast<TTrackBar*>(&control)) return std::make_unique<TGtkTrackBarPeer>(*trackBar);
  return nullptr;
}

std::unique_ptr<TPixelStore> TGtkBackend::CreatePixelStore(int width, int height) {
  // Shared with the display's server where it can be; the one display the peers show on.
  return std::make_unique<TGtkPixelStore>(width, height, FInitialized ? gdk_display_get_default() : nullptr);
}

std::uintptr_t TGtkBackend::StartTimer(unsigned intervalMs, std::function<void()> tick) {
  // Just below redrawing: a tick that takes a whole interval still lets the frame show, and
  // a late timeout fires once, not once per missed interval.
  return g_timeout_add_full(GDK_PRIORITY_REDRAW + 1, intervalMs, OnTimer, new std::function<void()>(std::move(tick)),
                            FreeTick);
}

void TGtkBackend::StopTimer(std::uintptr_t id) {
  if (id != 0) g_source_remove(static_cast<guint>(id));
}

TRect TGtkBackend::PrimaryMonitorRect() { return FInitialized ? PrimaryMonitorGeometry() : TRect{}; }

void TGtkBackend::ShowApplicationWindow(bool show) {
  FSkipTaskbar = !show;
  for (TGtkFormPeer* form : FForms) form->ApplySystemHints();
}

THandle TGtkBackend::GetForegroundWindow() { return FInitialized ? ActiveWindowId() : 0; }

void TGtkBackend::EnableWindow(THandle window, bool enable) {
  if (!enable) FDisabledWindow = window;
  else if (window == FDisabledWindow) FDisabledWindow = 0;
  for (TGtkFormPeer* form : FForms) form->ApplySystemHints();
}

void TGtkBackend::SetForegroundWindow(THandle window) {
  if (FInitialized) RequestActivation(window);
}

bool TGtkBackend::GetWindowRect(THandle window, TRect& rect) {
  return FInitialized && ForeignWindowRect(window, rect);
}

void TGtkBackend::AddForm(TGtkFormPeer* form) { FForms.push_back(form); }

void TGtkBackend::RemoveForm(TGtkFormPeer* form) { std::erase(FForms, form); }

void* TGtkBackend::MainWindow() const {
  if (Application->MainForm() == nullptr) return nullptr;
  auto* peer = dynamic_cast<TGtkFormPeer*>(Application->MainForm()->Peer());
  return peer != nullptr ? peer->Window() : nullptr;
}

std::unique_ptr<TBackend> CreateBackend() { return std::make_unique<TGtkBackend>(); }

TGtkBackend& GtkBackend() { return static_cast<TGtkBackend&>(Backend()); }
