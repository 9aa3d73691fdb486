// What the GTK peers share: a place for child controls, colours and cursors, and placing
// widgets at the core's bounds.
#pragma once

#include <gtk/gtk.h>

#include "platform/Backend.h"
#include "platform/Controls.h"
#include "platform/gtk/CairoColor.h"

// A peer whose control holds children (forms, panels): where their widgets go.
class TGtkContainer {
 public:
  virtual ~TGtkContainer() = default;
  virtual GtkLayout* ChildArea() = 0;
};

// Shows the control's cursor over widget's window (blank for crNone, a hand for crHandPoint);
// does nothing before the window exists, so callers apply it again on realize.
void ApplyCursor(GtkWidget* widget, TCursor cursor);

// Puts widget into the child area of control's parent, at the control's position; false
// when the parent shows no children.
bool PlaceInParent(const TControl& control, GtkWidget* widget);
// Moves and sizes widget to the control's bounds within its parent.
void MoveInParent(const TControl& control, GtkWidget* widget);
