// The modal dialogs: the error box and the colour chooser.
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/gtk/GtkBackend.h"
#include "platform/gtk/GtkFormPeer.h"
#include "platform/gtk/GtkSystem.h"

// Marks a dialog as running, so that a request to end the program can close it.
struct TGtkDialogRun {
  TGtkDialogRun(TGtkBackend& backend, GtkWidget* dialog) : Backend(backend), Previous(backend.FRunningDialog) {
    Backend.FRunningDialog = dialog;
  }
  ~TGtkDialogRun() { Backend.FRunningDialog = Previous; }
  TGtkDialogRun(const TGtkDialogRun&) = delete;
  TGtkDialogRun& operator=(const TGtkDialogRun&) = delete;

  TGtkBackend& Backend;
  void* Previous;
};

namespace {

// Without a window manager a new window gets no keyboard focus by itself: it asks once. (GDK
// on Wayland maps a shown window again for each request, which would ask again, for ever.)
gboolean PresentOnMap(GtkWidget* widget, GdkEvent*, gpointer) {
  g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(PresentOnMap), nullptr);
  gtk_window_present(GTK_WINDOW(widget));
  return FALSE;
}

GtkWindow* DialogParent(void* candidate) {
  auto* window = static_cast<GtkWindow*>(candidate);
  return window != nullptr && gtk_widget_get_mapped(GTK_WIDGET(window)) ? window : nullptr;
}

// Narrows the message's lines (60 characters at most) until the whole box is no wider than
// width: a long message would otherwise put the box's edges, and its button, off the screen.
void FitWidth(GtkWidget* dialog, GtkLabel* message, int width) {
  for (int characters = 60;; characters = characters * 3 / 4) {
    gtk_label_set_max_width_chars(message, characters);
    int natural = 0;
    gtk_widget_get_preferred_width(dialog, nullptr, &natural);
    if (natural <= width || characters < 4) return;
  }
}

gint RunDialog(TGtkBackend& backend, GtkWidget* dialog) {
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  g_signal_connect(dialog, "map-event", G_CALLBACK(PresentOnMap), nullptr);
  const TGtkDialogRun running(backend, dialog);
  return gtk_dialog_run(GTK_DIALOG(dialog));
}

}  // namespace

void TGtkBackend::ShowErrorBox(const std::string& caption, const std::string& text) {
  // Nobody is left to read a box; the message is on standard error already.
  if (FTerminating) return;
  // GTK's message dialogs show no icon any more: the box is built here, the error icon
  // beside the message.
  GtkWidget* dialog = gtk_dialog_new_with_buttons(caption.c_str(), DialogParent(MainWindow()), GTK_DIALOG_MODAL, "_OK",
                                                  GTK_RESPONSE_OK, nullptr);
  gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
  gtk_container_set_border_width(GTK_CONTAINER(row), 12);
  GtkWidget* icon = gtk_image_new_from_icon_name("dialog-error", GTK_ICON_SIZE_DIALOG);
  gtk_widget_set_valign(icon, GTK_ALIGN_START);
  GtkWidget* message = gtk_label_new(text.c_str());
  gtk_label_set_line_wrap(GTK_LABEL(message), TRUE);
  // Between words, and anywhere in a word too long for a line (a path), with no hyphen that
  // would read as part of the path.
  gtk_label_set_line_wrap_mode(GTK_LABEL(message), PANGO_WRAP_WORD_CHAR);
  PangoAttrList* attributes = pango_attr_list_new();
  pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
  gtk_label_set_attributes(GTK_LABEL(message), attributes);
  pango_attr_list_unref(attributes);
  gtk_label_set_xalign(GTK_LABEL(message), 0);
  gtk_box_pack_start(GTK_BOX(row), icon, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(row), message, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), row, TRUE, TRUE, 0);
  gtk_widget_show_all(row);
  FitWidth(dialog, GTK_LABEL(message), NarrowestMonitorWidth());
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  // Above a full-screen saver, which stays on top too.
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  RunDialog(*this, dialog);
  gtk_widget_destroy(dialog);
}

bool TGtkBackend::RunColorDialog(TColor& color, TForm* owner) {
  GtkWindow* parent = nullptr;
  if (owner != nullptr) {
    if (auto* peer = dynamic_cast<TGtkFormPeer*>(owner->Peer())) parent = DialogParent(peer->Window());
  }
  GtkWidget* dialog = gtk_color_chooser_dialog_new("Color", parent);
  auto* chooser = GTK_COLOR_CHOOSER(dialog);
  gtk_color_chooser_set_use_alpha(chooser, FALSE);
  const GdkRGBA start{(color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, ((color >> 16) & 0xFF) / 255.0, 1.0};
  gtk_color_chooser_set_rgba(chooser, &start);
  if (parent == nullptr) gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);

  const bool ok = RunDialog(*this, dialog) == GTK_RESPONSE_OK;
  if (ok) {
    GdkRGBA chosen;
    gtk_color_chooser_get_rgba(chooser, &chosen);
    auto channel = [](double value) { return static_cast<TColor>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0)); };
    color = channel(chosen.red) | channel(chosen.green) << 8 | channel(chosen.blue) << 16;
  }
  gtk_widget_destroy(dialog);
  return ok;
}
