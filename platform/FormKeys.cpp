// Keyboard focus and the keys every dialog understands, decided here once for all backends.
#include <algorithm>

#include "platform/Backend.h"
#include "platform/Buttons.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

namespace {

// Siblings by TabOrder, the unnumbered ones last; each container's stops come at its place.
void CollectFocusOrder(const TControl& parent, std::vector<TControl*>& order) {
  // A copy, because the order of Controls is also the stacking order and must not be sorted.
  std::vector<TControl*> children = parent.Controls();
  std::stable_sort(children.begin(), children.end(), [](const TControl* a, const TControl* b) {
    // As unsigned, a TabOrder of -1 becomes the largest value and sorts after 0, 1 and 2; the
    // stable sort leaves equal numbers in child order.
    return static_cast<unsigned>(a->TabOrder()) < static_cast<unsigned>(b->TabOrder());
  });
  for (TControl* child : children) {
    // A hidden container takes everything inside it out of the order.
    if (!child->Visible()) continue;
    if (child->CanFocus()) order.push_back(child);
    CollectFocusOrder(*child, order);
  }
}

// The first visible button that plays the given role.
TBitBtn* FindButton(const TControl& parent, bool (TBitBtn::*role)() const) {
  // Searches depth first in child order, not by TabOrder, and leaves out whatever sits in a hidden
  // container.
  for (TControl* child : parent.Controls()) {
    if (!child->Visible()) continue;
    auto* button = dynamic_cast<TBitBtn*>(child);
    if (button != nullptr && (button->*role)()) return button;
    if (TBitBtn* found = FindButton(*child, role)) return found;
  }
  return nullptr;
}

// False for a missing control lets InputDialogKey report the key as not handled.
bool Press(TControl* control) {
  if (control == nullptr) return false;
  control->InputClick();
  return true;
}

}  // namespace

std::vector<TControl*> TForm::FocusOrder() const {
  std::vector<TControl*> order;
  CollectFocusOrder(*this, order);
  return order;
}

TBitBtn* TForm::EnterButton() const {
  if (auto* focused = dynamic_cast<TBitBtn*>(FActiveControl)) return focused;
  return FindButton(*this, &TBitBtn::Default);
}

void TForm::SetActiveControl(TControl* control) {
  if (control == nullptr || !control->CanFocus()) return;
  Focus(control);
  if (control->Peer() != nullptr) control->Peer()->SetFocus();
}

// Records a move that has already happened, so unlike SetActiveControl it does not call the peer's
// SetFocus. Controls outside FocusOrder are ignored.
void TForm::FocusMoved(TControl* control) {
  // A window that does not show cannot have had the user's focus.
  if (!FShowing) return;
  const std::vector<TControl*> order = FocusOrder();
  if (std::find(order.begin(), order.end(), control) != order.end()) Focus(control);
}

void TForm::Focus(TControl* control) {
  // Has to be read before FActiveControl changes, since EnterButton depends on it. From an edit
  // field to a check box the default button stays the answer and nobody is told; from the field to
  // another button, both buttons are.
  TBitBtn* const before = EnterButton();
  FActiveControl = control;
  TBitBtn* const after = EnterButton();
  // The default frame follows the button Enter presses.
  if (after == before) return;
  if (before != nullptr) before->FocusChanged();
  if (after != nullptr) after->FocusChanged();
}

bool TForm::InputDialogKey(Word key, TShiftState shift) {
  if ((shift & (ssAlt | ssCtrl)) != 0) return false;
  switch (key) {
    case VK_TAB: {
      const std::vector<TControl*> order = FocusOrder();
      if (order.empty()) return false;
      const auto count = static_cast<std::ptrdiff_t>(order.size());
      // Equals count when the focused control is not in the order, or none has the focus; Tab then
      // starts at the first stop and Shift+Tab at the last.
      const std::ptrdiff_t current = std::find(order.begin(), order.end(), FActiveControl) - order.begin();
      std::ptrdiff_t next = 0;
      if (current == count) next = (shift & ssShift) != 0 ? count - 1 : 0;
      else next = ((shift & ssShift) != 0 ? current - 1 + count : current + 1) % count;
      SetActiveControl(order[static_cast<std::size_t>(next)]);
      return true;
    }
    case VK_RETURN:
      return Press(EnterButton());
    case VK_ESCAPE:
      return Press(FindButton(*this, &TBitBtn::Cancel));
    case VK_SPACE:
      // With no focus both casts give nullptr, and the key is left to the caller.
      if (dynamic_cast<TBitBtn*>(FActiveControl) != nullptr || dynamic_cast<TCheckBox*>(FActiveControl) != nullptr)
        return Press(FActiveControl);
      return false;
    default:
      return false;
  }
}
