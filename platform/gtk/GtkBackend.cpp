#include "platform/gtk/GtkBackend.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <string>

#include "platform/Application.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/SysUtils.h"
#include "platform/gtk/GtkButtonPeers.h"
#include "platform/gtk/GtkCheckBoxPeer.h"
#include "platform/gtk/GtkCompositorLoss.h"
#include "platform/gtk/GtkFormPeer.h"
#include "platform/gtk/GtkImagePeer.h"
#include "platform/gtk/GtkLabelPeer.h"
#include "platform/gtk/GtkPanelPeer.h"
#include "platform/gtk/GtkPixelStore.h"
#include "platform/gtk/GtkTrackBarPeer.h"
#include "platform/gtk/GtkSystem.h"
#include "platform/x11/X11Display.h"
#include "platform/x11/X11WindowIcon.h"
#include "platform/x11/X11Windows.h"

namespace {

TGtkBackend* Instance = nullptr;

// Every window of the program carries its icon: GTK's windows (the dialog, its boxes) too.
void UseWindowIcon() {
  GList* pictures = nullptr;
  for (std::size_t at = 0; at + 2 <= WindowIconDataSize;) {
    const auto width = static_cast<int>(WindowIconData[at]);
    const auto height = static_cast<int>(WindowIconData[at + 1]);
    at += 2;
    GdkPixbuf* picture = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height);
    guchar* rows = gdk_pixbuf_get_pixels(picture);
    const int stride = gdk_pixbuf_get_rowstride(picture);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x, ++at) {
        const std::uint32_t argb = WindowIconData[at];
        guchar* pixel = rows + y * stride + x * 4;
        pixel[0] = static_cast<guchar>(argb >> 16);
        pixel[1] = static_cast<guchar>(argb >> 8);
        pixel[2] = static_cast<guchar>(argb);
        pixel[3] = static_cast<guchar>(argb >> 24);
      }
    }
    pictures = g_list_append(pictures, picture);
  }
  gtk_window_set_default_icon_list(pictures);
  g_list_free_full(pictures, g_object_unref);
}

// The one-line reason GDK opened no display, naming the display it was given.
std::string CannotOpenDisplay(bool onWayland) {
  if (!onWayland) return std::string("cannot open display \"") + g_getenv("DISPLAY") + "\"";
  // Unset, it means libwayland's default.
  const char* name = g_getenv("WAYLAND_DISPLAY");
  const std::string display = std::string("cannot open Wayland display \"") + (name != nullptr ? name : "wayland-0") + "\"";
  // GDK will not even try without it, where the saver connects by the socket's full path.
  const char* runtime = g_getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return display + ": GTK needs XDG_RUNTIME_DIR, which is not set";
  return display;
}

}  // namespace

TGtkBackend::TGtkBackend(bool guest, bool onWayland) : FGuest(guest), FOnWayland(onWayland) { Instance = this; }

TGtkBackend::~TGtkBackend() { Instance = nullptr; }

void TGtkBackend::Initialize() {
  if (FInitialized) return;
  // GTK shows its windows where the program shows its own: on X11 (XWayland included) X11
  // only, since the program's X11 calls go through GDK's connection; on Wayland Wayland first,
  // X11 where the compositor does not serve GTK. GDK_BACKEND (set for a whole session by many
  // Wayland guides) would override the allowed list.
  g_unsetenv("GDK_BACKEND");
  gdk_set_allowed_backends(FOnWayland ? "wayland,x11" : "x11");
  // Numbers and file names are handled the same in every locale.
  gtk_disable_setlocale();
  if (FGuest) g_setenv("NO_AT_BRIDGE", "1", TRUE);
  // GDK aborts the program on a screen number the server does not have: ours refuses it. Not
  // on Wayland, which has just answered the program, and where a connection to X11 could
  // start XWayland for nothing.
  if (!FOnWayland) XCloseDisplay(OpenDisplay());
  if (!gtk_init_check(nullptr, nullptr)) throw ENoDisplay(CannotOpenDisplay(FOnWayland));
  FInitialized = true;
  if (Display* display = XDisplayOfGdk()) ExitWhenDisplayLost(display);
  ExitWhenCompositorLost(gdk_display_get_default());
  UseWindowIcon();
  if (FGuest) return;
  FSignals = std::make_unique<TTerminateSignals>([this] {
    TerminateRequested();
    Application->InputTerminateRequest();
  });
}

void TGtkBackend::TerminateRequested() {
  FTerminating = true;
  // A dialog's loop would keep the program waiting for a user who may not be there.
  if (FRunningDialog != nullptr) gtk_dialog_response(GTK_DIALOG(FRunningDialog), GTK_RESPONSE_DELETE_EVENT);
}

void TGtkBackend::RunLoop() {
  FQuit = false;
  while (!FQuit) g_main_context_iteration(nullptr, TRUE);
}

void TGtkBackend::QuitLoop() {
  FQuit = true;
  if (FTerminating) TerminateRequested();
  g_main_context_wakeup(nullptr);
}

std::unique_ptr<TFormPeer> TGtkBackend::CreateFormPeer(TForm& form) { return std::make_unique<TGtkFormPeer>(form); }

std::unique_ptr<TImagePeer> TGtkBackend::CreateImagePeer(TImage& image) {
  return std::make_unique<TGtkImagePeer>(image);
}

std::unique_ptr<TControlPeer> TGtkBackend::CreateControlPeer(TControl& control) {
  if (auto* panel = dynamic_cast<TPanel*>(&control)) return std::make_unique<TGtkPanelPeer>(*panel);
  if (auto* button = dynamic_cast<TBitBtn*>(&control)) return std::make_unique<TGtkBitBtnPeer>(*button);
  if (auto* button = dynamic_cast<TSpeedButton*>(&control)) return std::make_unique<TGtkSpeedButtonPeer>(*button);
  if (auto* label = dynamic_cast<TLabel*>(&control)) return std::make_unique<TGtkLabelPeer>(*label);
  if (auto* checkBox = dynamic_cast<TCheckBox*>(&control)) return std::make_unique<TGtkCheckBoxPeer>(*checkBox);
  if (auto* trackBar = dynamic_cast<TTrackBar*>(&control)) return std::make_unique<TGtkTrackBarPeer>(*trackBar);
  return nullptr;
}

std::unique_ptr<TPixelStore> TGtkBackend::CreatePixelStore(int width, int height) {
  return std::make_unique<TGtkPixelStore>(width, height, XDisplayOfGdk());
}

std::uintptr_t TGtkBackend::StartTimer(unsigned intervalMs, std::function<void()> tick) {
  // Just below redrawing: a tick that takes a whole interval still lets the frame show.
  return StartScheduledTimer(intervalMs, GDK_PRIORITY_REDRAW + 1, std::move(tick));
}

void TGtkBackend::StopTimer(std::uintptr_t id) {
  if (id != 0) g_source_remove(static_cast<guint>(id));
}

TRect TGtkBackend::PrimaryMonitorRect() { return PrimaryMonitorGeometry(); }

void TGtkBackend::ShowApplicationWindow(bool show) {
  FSkipTaskbar = !show;
  for (TGtkFormPeer* form : FForms) form->ApplySystemHints();
}

// Wayland tells no client which window is active, nor lets one activate or measure another
// program's window: there is no foreground window, and nothing to restore.
THandle TGtkBackend::GetForegroundWindow() {
  Display* display = XDisplayOfGdk();
  return display != nullptr ? ActiveWindowId(display) : 0;
}

void TGtkBackend::EnableWindow(THandle window, bool enable) {
  if (!enable) FDisabledWindow = window;
  else if (window == FDisabledWindow) FDisabledWindow = 0;
  for (TGtkFormPeer* form : FForms) form->ApplySystemHints();
}

void TGtkBackend::SetForegroundWindow(THandle window) {
  if (Display* display = XDisplayOfGdk()) RequestActivation(display, window);
}

bool TGtkBackend::GetWindowRect(THandle window, TRect& rect) {
  Display* display = XDisplayOfGdk();
  return display != nullptr && ForeignWindowRect(display, window, rect);
}

void TGtkBackend::AddForm(TGtkFormPeer* form) { FForms.push_back(form); }

void TGtkBackend::RemoveForm(TGtkFormPeer* form) { std::erase(FForms, form); }

void* TGtkBackend::MainWindow() const {
  if (Application->MainForm() == nullptr) return nullptr;
  auto* peer = dynamic_cast<TGtkFormPeer*>(Application->MainForm()->Peer());
  return peer != nullptr ? peer->Window() : nullptr;
}

TGtkBackend& GtkBackend() { return *Instance; }

TToolkit* GlimmerdustCreateToolkit(bool guest, bool onWayland) { return new TGtkBackend(guest, onWayland); }
