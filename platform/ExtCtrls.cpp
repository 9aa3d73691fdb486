/*
 * Gathers bitmap changes for an image, frames a panel and runs a timer on the backend. A change in
 * the bitmap arrives through OnChange and adds a rectangle to FDamage, which PresentChanges
 * merges, hands to the peer and empties. The panel's setters ignore an unchanged value, then
 * notify the peer and, for bevels, lay the children out again. The timer's setters all go through
 * Restart, which keeps at most one backend timer for each TTimer.
 */
#include "platform/ExtCtrls.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/Application.h"
#include "platform/Backend.h"
#include "platform/Damage.h"
#include "platform/LayoutValues.h"

// The callback captures this, so the image has to stay at its address while the bitmap can report
// changes.
TImage::TImage(TComponent* owner, TControl* parent) : TControl(owner, parent) {
  Picture.Bitmap.OnChange = [this](const TRect& rect) { BitmapChanged(rect); };
}

std::unique_ptr<TControlPeer> TImage::NewPeer() { return Backend().CreateImagePeer(*this); }

// Past this many parts a frame is shown whole: cheaper than tracking them one by one.
constexpr std::size_t MaxDamageRects = 4096;

void TImage::BitmapChanged(const TRect& rect) {
  const TRect whole{0, 0, Picture.Bitmap.Width(), Picture.Bitmap.Height()};
  // Clipping keeps parts inside the bitmap: in one of 100 by 50, a change of {90, 40, 120, 60} is
  // stored as {90, 40, 100, 50}.
  const TRect area = Intersect(rect, whole);
  if (area.IsEmpty()) return;
  const bool wasWhole = FDamage.size() == 1 && FDamage.front() == whole;
  if (wasWhole) return;
  // One whole rectangle replaces the list, and the test above then drops further changes until the
  // list is presented.
  if (area == whole || FDamage.size() >= MaxDamageRects) FDamage.assign(1, whole);
  else FDamage.push_back(area);
}

// Without an image peer the gathered damage is dropped, not kept for a later one.
void TImage::PresentChanges() {
  if (FDamage.empty()) return;
  // The peer NewPeer made.
  if (auto* peer = dynamic_cast<TImagePeer*>(Peer())) {
    FDamage = CoalesceDamage(std::move(FDamage), {0, 0, Picture.Bitmap.Width(), Picture.Bitmap.Height()});
    peer->Present(FDamage);
  }
  FDamage.clear();  // keeps its storage for the next frame
}

void TPanel::SetBevelOuter(TBevelCut bevel) {
  if (bevel == FBevelOuter) return;
  FBevelOuter = bevel;
  FrameChanged();
}

void TPanel::SetBevelInner(TBevelCut bevel) {
  if (bevel == FBevelInner) return;
  FBevelInner = bevel;
  FrameChanged();
}

// Bevels move the edges of AlignRect, so aligned children have to be placed again.
void TPanel::FrameChanged() {
  PeerChanged(pcState);
  RealignChildren();
}

void TPanel::SetParentBackground(bool parentBackground) {
  if (parentBackground == FParentBackground) return;
  FParentBackground = parentBackground;
  PeerChanged(pcState);
}

TRect TPanel::AlignRect() const {
  const int inset = BevelWidth * ((FBevelOuter != bvNone ? 1 : 0) + (FBevelInner != bvNone ? 1 : 0));
  // With both bevels the inset is 2, so a 100 by 40 panel gives {2, 2, 98, 38}. The max keeps a
  // tiny panel from turning inside out: at width 3, Right is 2 and not 1.
  return {inset, inset, std::max(inset, Width() - inset), std::max(inset, Height() - inset)};
}

bool TPanel::SetProperty(std::string_view name, const TLayoutValue& value) {
  auto bevel = [&] {
    return LayoutEnum<TBevelCut>(value, {{"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}});
  };
  if (name == "BevelOuter") return SetBevelOuter(bevel()), true;
  if (name == "BevelInner") return SetBevelInner(bevel()), true;
  if (name == "ParentBackground") return SetParentBackground(LayoutBool(value)), true;
  return TControl::SetProperty(name, value);
}

TTimer::TTimer(TComponent* owner) : TComponent(owner) {}

TTimer::~TTimer() {
  if (FTimerId != 0) Backend().StopTimer(FTimerId);
}

void TTimer::SetInterval(unsigned interval) {
  if (interval == FInterval) return;
  FInterval = interval;
  Restart();
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  Restart();
}

void TTimer::Restart() {
  if (FTimerId != 0) Backend().StopTimer(FTimerId);
  // 0 stands for no timer; clearing the id before the early return and the throw keeps a stopped
  // timer from being stopped twice.
  FTimerId = 0;
  if (!FEnabled || FInterval == 0 || !FOnTimer) return;
  FTimerId = Backend().StartTimer(FInterval, [this] { Tick(); });
  if (FTimerId == 0) throw EOutOfResources("Not enough timers available");
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
  FOnTimer = std::move(handler);
  Restart();
}

void TTimer::Tick() {
  // Checked again here, so a tick that arrives while the timer is disabled or has no handler does
  // nothing.
  if (FEnabled && FOnTimer) Application->Dispatch([this] { FOnTimer(this); });
}

bool TTimer::SetProperty(std::string_view name, const TLayoutValue& value) {
  if (name == "Interval") return SetInterval(static_cast<unsigned>(LayoutInt(value))), true;
  if (name == "Enabled") return SetEnabled(LayoutBool(value)), true;
  return TComponent::SetProperty(name, value);
}

bool TTimer::SetEvent(std::string_view name, const TEventHandler& handler) {
  if (name == "OnTimer") {
    const auto* typed = std::get_if<TNotifyEvent>(&handler);
    // A handler of another event type is refused and the present one stays.
    if (typed == nullptr) return false;
    SetOnTimer(*typed);
    return true;
  }
  return TComponent::SetEvent(name, handler);
}
