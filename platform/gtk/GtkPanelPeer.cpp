/*
 * Paints a panel by hand in its layout's draw signal: background, outer bevel, inner bevel, then
 * caption, each over what came before. A state change only queues a redraw, as Paint reads the
 * panel's properties afresh each time. The handler lets the signal go on, so child widgets come
 * out on top.
 */
#include "platform/gtk/GtkPanelPeer.h"

namespace {

// The classic 3-D frame colours.
constexpr TColor BevelLight = clWhite;
constexpr TColor BevelDark = 0x00A0A0A0;
constexpr TColor CaptionColor = clBlack;


void FillRect(cairo_t* cr, TColor color, int left, int top, int width, int height) {
  SetSourceColor(cr, color);
  cairo_rectangle(cr, left, top, width, height);
  cairo_fill(cr);
}

// One 1-pixel frame just inside rect: raised is light at the top and left, dark at the
// bottom and right; lowered the reverse.
void DrawBevel(cairo_t* cr, const TRect& rect, TBevelCut cut) {
  const TColor topLeft = cut == bvRaised ? BevelLight : BevelDark;
  const TColor bottomRight = cut == bvRaised ? BevelDark : BevelLight;
  const int width = rect.Width();
  const int height = rect.Height();
  // The first two strips stop a pixel short, leaving the top-right and bottom-left corners to the
  // other colour: in a 10 x 6 rect the top strip is 9 wide, the bottom one 10.
  FillRect(cr, topLeft, rect.Left, rect.Top, width - 1, 1);
  FillRect(cr, topLeft, rect.Left, rect.Top, 1, height - 1);
  FillRect(cr, bottomRight, rect.Left, rect.Bottom - 1, width, 1);
  FillRect(cr, bottomRight, rect.Right - 1, rect.Top, 1, height);
}

}  // namespace

TGtkPanelPeer::TGtkPanelPeer(TPanel& panel) : TGtkWidgetPeer(panel, gtk_layout_new(nullptr, nullptr)), FPanel(panel) {
  g_signal_connect(FWidget, "draw", G_CALLBACK(OnDraw), this);
  Attach();
}

void TGtkPanelPeer::ShowState(TPeerChange) { gtk_widget_queue_draw(FWidget); }

gboolean TGtkPanelPeer::OnDraw(GtkWidget*, cairo_t* cr, gpointer self) {
  static_cast<TGtkPanelPeer*>(self)->Paint(cr);
  return FALSE;  // the children draw next
}

void TGtkPanelPeer::Paint(cairo_t* cr) const {
  TRect rect = FPanel.ClientRect();
  if (rect.IsEmpty()) return;
  if (!FPanel.ParentBackground()) FillRect(cr, FPanel.Color(), 0, 0, rect.Width(), rect.Height());
  // Each bevel drawn shrinks the rectangle for the next; bvNone shrinks nothing, so an inner bevel
  // alone lies at the edge.
  for (const TBevelCut cut : {FPanel.BevelOuter(), FPanel.BevelInner()}) {
    if (cut == bvNone) continue;
    DrawBevel(cr, rect, cut);
    rect = {rect.Left + TPanel::BevelWidth, rect.Top + TPanel::BevelWidth, rect.Right - TPanel::BevelWidth,
            rect.Bottom - TPanel::BevelWidth};
  }
  if (FPanel.Caption().empty()) return;
  PangoLayout* layout = gtk_widget_create_pango_layout(FWidget, FPanel.Caption().c_str());
  PangoFontDescription* font = NewFormFont();
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  int width = 0;
  int height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  SetSourceColor(cr, CaptionColor);
  // A caption wider than the panel starts at a negative offset: 100 in 80 starts at -10 and
  // overruns both edges alike.
  cairo_move_to(cr, (FPanel.Width() - width) / 2, (FPanel.Height() - height) / 2);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
}
