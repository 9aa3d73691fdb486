// A form: a toplevel GtkWindow holding a GtkLayout, where child controls sit at the core's
// positions. Reports close requests, size, position and keys back to the core.
#pragma once

#include <memory>

#include "platform/Forms.h"
#include "platform/gtk/GtkPeer.h"

class TGtkFormPeer : public TFormPeer, public TGtkContainer {
 public:
  explicit TGtkFormPeer(TForm& form);
  ~TGtkFormPeer() override;
  TGtkFormPeer(const TGtkFormPeer&) = delete;
  TGtkFormPeer& operator=(const TGtkFormPeer&) = delete;

  void Changed(TPeerChange what) override;
  // The X window id (0 on Wayland, whose windows have no id for others); realizes the window
  // on first use.
  THandle NativeHandle() const override;
  // What the window manager says its frame will take (it is asked before the window is
  // mapped); with static gravity it then puts the client area where it is asked to. Zeros on
  // Wayland, where the compositor places the window.
  TRect FrameMargins() const override;
  void Show() override;
  void Hide() override;
  GtkLayout* ChildArea() override { return GTK_LAYOUT(FLayout); }

  GtkWindow* Window() const { return GTK_WINDOW(FToplevel); }
  const TForm& Form() const { return FForm; }
  // Re-reads the backend's hints: task-bar button, the window we stay above.
  void ApplySystemHints();

 private:
  static gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer self);
  static gboolean OnDelete(GtkWidget* widget, GdkEvent* event, gpointer self);
  static gboolean OnKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer self);
  static void OnRealize(GtkWidget* widget, gpointer self);
  static gboolean OnDrawBackground(GtkWidget* widget, cairo_t* cr, gpointer self);

  void ApplyBounds();
  void ApplyTransientFor();

  TForm& FForm;
  GtkWidget* const FToplevel;
  GtkWidget* const FLayout;
  // The foreign window we are transient for while the program "disables" it (0: none), and
  // the GDK window for the last one we were.
  THandle FTransientId = 0;
  GdkWindow* FTransientOwner = nullptr;
};
