/*
 * Keeps a slider's position within its range and tells two sides about changes: the backend's peer
 * through PeerChanged, the program through OnChange. Changes from code end in SetPosition, which
 * calls OnChange directly and stays silent when the clamped position is the old one. User input
 * comes through the Input methods, which report through ReportScroll as a dispatched event, moved
 * or not.
 */
#include "platform/ComCtrls.h"

#include <algorithm>

#include "platform/Application.h"
#include "platform/Backend.h"
#include "platform/LayoutValues.h"

int TTrackBar::Clamped(long long position) const {
  return static_cast<int>(std::clamp<long long>(position, FMin, FMax));
}

// A max below min is raised to it, so SetRange(5, 3) gives 5 to 5; std::clamp needs its bounds in
// that order.
void TTrackBar::SetRange(int min, int max) {
  FMin = min;
  FMax = std::max(min, max);
  PeerChanged(pcState);
  // Setting the present position again clamps it to the new range: at 10, a new range of 0 to 4
  // moves it to 4 and fires OnChange.
  SetPosition(FPosition);
}

void TTrackBar::SetPosition(int position) {
  const int clamped = Clamped(position);
  if (clamped == FPosition) return;
  FPosition = clamped;
  PeerChanged(pcState);
  if (OnChange) OnChange(this);
}

void TTrackBar::SetPageSize(int pageSize) {
  FPageSize = pageSize;
  PeerChanged(pcState);
}

void TTrackBar::SetFrequency(int frequency) {
  FFrequency = frequency;
  PeerChanged(pcState);
}

void TTrackBar::SetTickMarks(TTickMark tickMarks) {
  FTickMarks = tickMarks;
  PeerChanged(pcState);
}

void TTrackBar::InputScroll(int position) {
  FPosition = Clamped(position);
  // The native slider already shows what the user chose, unless that was out of range.
  if (FPosition != position) PeerChanged(pcState);
  ReportScroll();
}

// Computed in long long, so a step or page from a position near the limits of int cannot overflow
// before Clamped cuts it back. With position 9, page size 2 and Max 10, VK_NEXT gives 11 here and
// 10 after clamping.
std::optional<long long> TTrackBar::KeyTarget(Word key) const {
  const long long position = FPosition;
  switch (key) {
    case VK_LEFT:
    case VK_UP:
      return position - 1;
    case VK_RIGHT:
    case VK_DOWN:
      return position + 1;
    case VK_PRIOR:
      return position - FPageSize;
    case VK_NEXT:
      return position + FPageSize;
    case VK_HOME:
      return FMin;
    case VK_END:
      return FMax;
    default:
      return std::nullopt;
  }
}

bool TTrackBar::InputKeyDown(Word key) {
  const std::optional<long long> target = KeyTarget(key);
  if (!target) return false;
  FPosition = Clamped(*target);
  // The native slider left the key to the core: it shows the step from here.
  PeerChanged(pcState);
  ReportScroll();
  return true;
}

bool TTrackBar::InputKeyUp(Word key) {
  // The target serves only as the test for a slider key; the position was already moved on key
  // down.
  if (!KeyTarget(key)) return false;
  ReportScroll();
  return true;
}

void TTrackBar::ReportScroll() {
  if (OnChange) Application->Dispatch([this] { OnChange(this); });
}

bool TTrackBar::SetProperty(std::string_view name, const TLayoutValue& value) {
  // Each property is clamped against the values held at that moment, so order matters: Position 50
  // set while Max is still 10 ends as 10, even if Max becomes 100 afterwards.
  if (name == "Min") return SetRange(LayoutInt(value), FMax), true;
  if (name == "Max") return SetRange(FMin, LayoutInt(value)), true;
  if (name == "Position") return SetPosition(LayoutInt(value)), true;
  if (name == "PageSize") return SetPageSize(LayoutInt(value)), true;
  if (name == "Frequency") return SetFrequency(LayoutInt(value)), true;
  if (name == "TickMarks")
    return SetTickMarks(LayoutEnum<TTickMark>(
               value, {{"tmBottomRight", tmBottomRight}, {"tmTopLeft", tmTopLeft}, {"tmBoth", tmBoth}})),
           true;
  return TControl::SetProperty(name, value);
}

bool TTrackBar::SetEvent(std::string_view name, const TEventHandler& handler) {
  if (name == "OnChange") return AssignEvent(OnChange, handler);
  return TControl::SetEvent(name, handler);
}
