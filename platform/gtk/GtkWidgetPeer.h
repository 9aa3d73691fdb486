// What the dialog controls' peers share: one widget placed in the parent's child area at the
// control's bounds, visibility, keyboard focus both ways, and the form's font.
#pragma once

#include "platform/Forms.h"
#include "platform/gtk/GtkPeer.h"

class TGtkWidgetPeer : public TControlPeer {
 public:
  ~TGtkWidgetPeer() override;
  TGtkWidgetPeer(const TGtkWidgetPeer&) = delete;
  TGtkWidgetPeer& operator=(const TGtkWidgetPeer&) = delete;

  // Bounds and visibility here; the rest is the control's own.
  void Changed(TPeerChange what) override;
  void SetFocus() override;

 protected:
  // Takes ownership of widget.
  TGtkWidgetPeer(TControl& control, GtkWidget* widget);
  // Called last by each constructor: puts the widget in its parent and shows every part of
  // the control's state once.
  void Attach();
  virtual void ShowState(TPeerChange what) = 0;

  // The form's font, for pango; free it with pango_font_description_free.
  PangoFontDescription* NewFormFont() const;
  // Gives label the form's font.
  void UseFormFont(GtkWidget* label) const;
  // Lifts the theme's minimum sizes and padding, so the widget fits the core's bounds.
  static void MakeCompact(GtkWidget* widget);

  TControl& FControl;
  GtkWidget* const FWidget;

 private:
  static gboolean OnFocusIn(GtkWidget* widget, GdkEvent* event, gpointer self);
};
