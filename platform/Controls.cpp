/*
 * Links components into two separate trees: owners, which decide who deletes whom, and parents,
 * which decide placement and the order in which peers are made. Setters store the new state first
 * and then notify the peer through PeerChanged, while a change of bounds also runs down the parent
 * tree to aligned children. Input from the backend goes the other way, through the Input methods
 * into Application's Dispatch and on to the event handlers. Layout data enters by name through
 * SetProperty and SetEvent, each class passing unknown names to its base.
 */
#include "platform/Controls.h"

#include <algorithm>

#include "platform/Application.h"
#include "platform/Backend.h"
#include "platform/Forms.h"
#include "platform/LayoutValues.h"

TComponent::TComponent(TComponent* owner) : FOwner(owner) {
  if (FOwner != nullptr) FOwner->FComponents.push_back(this);
}

// Owned components go first, while this one's list still exists for them to remove themselves
// from.
TComponent::~TComponent() {
  DestroyComponents();
  if (FOwner != nullptr) std::erase(FOwner->FComponents, this);
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) delete FComponents.back();
}

// Searches direct components only, not what they own in turn; of two with the same name, the one
// created first is found.
TComponent* TComponent::FindComponent(std::string_view name) const {
  for (TComponent* component : FComponents) {
    if (component->Name() == name) return component;
  }
  return nullptr;
}

bool TComponent::SetProperty(std::string_view, const TLayoutValue&) { return false; }

bool TComponent::SetEvent(std::string_view, const TEventHandler&) { return false; }

TControl::TControl(TComponent* owner, TControl* parent) : TComponent(owner), FParent(parent) {
  if (FParent != nullptr) FParent->FControls.push_back(this);
}

TControl::~TControl() {
  // The peer goes first, while the control it was made for still has its parent, children and
  // fields.
  FPeer.reset();
  // The owner destroys its components in its own order, and a form goes before the controls
  // it owns (TComponent's destructor deletes them after this one): children that outlive
  // their parent must not reach back to it.
  for (TControl* child : FControls) child->FParent = nullptr;
  if (FParent != nullptr) std::erase(FParent->FControls, this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  UpdateBounds(Bounds(left, top, width, height), true);
}

// Negative sizes become 0, so a width of -3 is stored as 0. The bounds are stored before anyone is
// told, since the peer and AlignRect read them from the control. Unchanged bounds stop here, which
// also keeps realigning from going further down the tree than the change does.
void TControl::UpdateBounds(const TRect& requested, bool tellPeer) {
  const TRect bounds = Bounds(requested.Left, requested.Top, std::max(requested.Width(), 0),
                              std::max(requested.Height(), 0));
  if (bounds == FBounds) return;
  FBounds = bounds;
  if (tellPeer) PeerChanged(pcBounds);
  RealignChildren();
  BoundsChanged();
}

// Every alClient child gets the same whole area, so several of them lie on top of each other.
// SetBounds realigns each child's own children in turn.
void TControl::RealignChildren() {
  for (TControl* child : FControls) {
    if (child->FAlign == alClient) {
      const TRect area = AlignRect();
      child->SetBounds(area.Left, area.Top, area.Width(), area.Height());
    }
  }
}

// Going back to alNone keeps the bounds that the alignment last gave; the earlier ones are not
// remembered.
void TControl::SetAlign(TAlign align) {
  FAlign = align;
  if (FParent != nullptr) FParent->RealignChildren();
}

void TControl::SetCursor(TCursor cursor) {
  FCursor = cursor;
  PeerChanged(pcCursor);
}

void TControl::SetVisible(bool visible) {
  FVisible = visible;
  PeerChanged(pcVisible);
}

void TControl::SetColor(TColor color) {
  if (color == FColor) return;
  FColor = color;
  PeerChanged(pcColor);
}

void TControl::SetCaption(const std::string& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  PeerChanged(pcCaption);
}

bool TControl::SetProperty(std::string_view name, const TLayoutValue& value) {
  // The comma runs the setter, which returns nothing, and then yields true for a known name. Each
  // of these four changes one value and passes the other three as they are, so a new Left moves
  // the control without resizing it.
  if (name == "Left") return SetBounds(LayoutInt(value), Top(), Width(), Height()), true;
  if (name == "Top") return SetBounds(Left(), LayoutInt(value), Width(), Height()), true;
  if (name == "Width") return SetBounds(Left(), Top(), LayoutInt(value), Height()), true;
  if (name == "Height") return SetBounds(Left(), Top(), Width(), LayoutInt(value)), true;
  if (name == "Align") return SetAlign(LayoutEnum<TAlign>(value, {{"alNone", alNone}, {"alClient", alClient}})), true;
  if (name == "Cursor") return SetCursor(LayoutInt(value)), true;
  if (name == "Color") return SetColor(static_cast<TColor>(LayoutInt(value))), true;
  if (name == "Caption") return SetCaption(std::string(LayoutText(value))), true;
  if (name == "Visible") return SetVisible(LayoutBool(value)), true;
  if (name == "TabOrder") return FTabOrder = LayoutInt(value), true;
  return TComponent::SetProperty(name, value);
}

bool TControl::SetEvent(std::string_view name, const TEventHandler& handler) {
  if (name == "OnClick") return AssignEvent(OnClick, handler);
  if (name == "OnMouseDown") return AssignEvent(OnMouseDown, handler);
  if (name == "OnMouseMove") return AssignEvent(OnMouseMove, handler);
  return TComponent::SetEvent(name, handler);
}

void TControl::InputClick() {
  // Without a handler no event is dispatched at all.
  if (OnClick) Application->Dispatch([this] { Click(); });
}

void TControl::Click() {
  // Tested again because Click can also be reached without InputClick, and calling an empty
  // std::function throws.
  if (OnClick) OnClick(this);
}

void TControl::InputMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) Application->Dispatch([&] { OnMouseDown(this, button, shift, x, y); });
}

void TControl::InputMouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) Application->Dispatch([&] { OnMouseMove(this, shift, x, y); });
}

void TControl::InputFocused() {
  if (TForm* form = GetParentForm(*this)) form->FocusMoved(this);
}

// A parent's peer is made before its children's. Peers that exist are kept, so a second call only
// fills in those still absent.
void TControl::CreatePeers() {
  if (!FPeer) FPeer = NewPeer();
  for (TControl* child : FControls) child->CreatePeers();
}

std::unique_ptr<TControlPeer> TControl::NewPeer() { return Backend().CreateControlPeer(*this); }

void TControl::PresentChanges() {
  for (TControl* child : FControls) child->PresentChanges();
}

// Until CreatePeers has run there is no peer, and a change simply stays in the control's fields.
void TControl::PeerChanged(int what) const {
  if (FPeer) FPeer->Changed(static_cast<TPeerChange>(what));
}
