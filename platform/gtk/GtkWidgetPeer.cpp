/*
 * Ties one GTK widget to one control of the core and passes changes both ways. A derived
 * constructor hands over the widget and ends with Attach, which places it and plays the control's
 * state through ShowState; later, Changed turns each change into a move, a visibility switch or
 * another ShowState. Focus gained in GTK goes back to the core through OnFocusIn.
 */
#include "platform/gtk/GtkWidgetPeer.h"

#include "platform/gtk/GtkFonts.h"

namespace {

// Adwaita gives buttons a 34-pixel minimum height; the dialog's are 27 high.
constexpr const char* CompactCss =
    ".glimmerdust-compact { min-height: 0; min-width: 0; padding: 2px 4px; }"
    "checkbutton.glimmerdust-compact { padding: 0; }";

}  // namespace

TGtkWidgetPeer::TGtkWidgetPeer(TControl& control, GtkWidget* widget) : FControl(control), FWidget(widget) {
  // A new widget's reference is floating; sinking it makes the peer an owner, so FWidget stays a
  // valid pointer even after the parent has destroyed the widget.
  g_object_ref_sink(FWidget);
  g_signal_connect(FWidget, "focus-in-event", G_CALLBACK(OnFocusIn), this);
}

TGtkWidgetPeer::~TGtkWidgetPeer() {
  // The handlers hold a bare pointer to this peer, so they go before the destruction below can
  // emit signals.
  g_signal_handlers_disconnect_by_data(FWidget, this);
  // The parent's widget may have taken this one with it already; destroying twice is harmless.
  gtk_widget_destroy(FWidget);
  g_object_unref(FWidget);
}

void TGtkWidgetPeer::Attach() {
  PlaceInParent(FControl, FWidget);
  // ShowState is pure virtual here, so this cannot run from the base constructor.
  for (const TPeerChange what : {pcCaption, pcColor, pcCursor, pcState}) ShowState(what);
  gtk_widget_set_visible(FWidget, FControl.Visible());
}

void TGtkWidgetPeer::Changed(TPeerChange what) {
  switch (what) {
    case pcBounds:
      MoveInParent(FControl, FWidget);
      break;
    case pcVisible:
      gtk_widget_set_visible(FWidget, FControl.Visible());
      break;
    default:
      ShowState(what);
      break;
  }
}

void TGtkWidgetPeer::SetFocus() { gtk_widget_grab_focus(FWidget); }

gboolean TGtkWidgetPeer::OnFocusIn(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<TGtkWidgetPeer*>(self)->FControl.InputFocused();
  return FALSE;
}

PangoFontDescription* TGtkWidgetPeer::NewFormFont() const {
  const TForm* form = GetParentForm(FControl);
  return NewPangoFont(form != nullptr ? form->Font : TFont{});
}

void TGtkWidgetPeer::UseFormFont(GtkWidget* label) const {
  PangoFontDescription* description = NewFormFont();
  PangoAttrList* attributes = pango_attr_list_new();
  // The list takes over the attribute, which has its own copy of the description; only the list
  // and the description are freed here.
  pango_attr_list_insert(attributes, pango_attr_font_desc_new(description));
  gtk_label_set_attributes(GTK_LABEL(label), attributes);
  pango_attr_list_unref(attributes);
  pango_font_description_free(description);
}

void TGtkWidgetPeer::MakeCompact(GtkWidget* widget) {
  // Once per program: the screen keeps the provider.
  static const bool installed = [] {
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, CompactCss, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
    return true;
  }();
  (void)installed;
  gtk_style_context_add_class(gtk_widget_get_style_context(widget), "glimmerdust-compact");
}
