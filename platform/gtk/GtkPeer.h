// What every GTK peer shares: a place for child controls and the peer that shows nothing.
#pragma once

#include <gtk/gtk.h>

#include "platform/Backend.h"
#include "platform/Controls.h"

class TGtkPeer : public TControlPeer {
 public:
  // Where the widgets of this control's children go (nullptr: it shows no children).
  virtual GtkLayout* ChildArea() { return nullptr; }
};

// For control classes this backend cannot show yet: the core keeps their state all the same.
class TGtkBlankPeer : public TGtkPeer {
 public:
  void Changed(TPeerChange) override {}
  void Invalidate(const TRect&) override {}
  std::uintptr_t NativeHandle() const override { return 0; }
};

// Sets cr's source to a TColor (0x00BBGGRR).
void SetSourceColor(cairo_t* cr, TColor color);
// Shows the control's cursor over widget's window (blank for crNone, a hand for crHandPoint);
// does nothing before the window exists, so callers apply it again on realize.
void ApplyCursor(GtkWidget* widget, TCursor cursor);

// Puts widget into the child area of control's parent, at the control's position; false
// when the parent shows no children.
bool PlaceInParent(const TControl& control, GtkWidget* widget);
// Moves and sizes widget to the control's bounds within its parent.
void MoveInParent(const TControl& control, GtkWidget* widget);
