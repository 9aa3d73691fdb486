#include "platform/ComCtrls.h"

#include <algorithm>

#include "platform/Application.h"
#include "platform/Backend.h"
#include "platform/LayoutValues.h"

int TTrackBar::Clamped(int position) const { return std::clamp(position, FMin, FMax); }

void TTrackBar::SetRange(int min, int max) {
  FMin = min;
  FMax = std::max(min, max);
  PeerChanged(pcState);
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
  if (OnChange) Application->Dispatch([this] { OnChange(this); });
}

bool TTrackBar::SetProperty(std::string_view name, const TLayoutValue& value) {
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
