// LayoutInt, LayoutBool, LayoutText, LayoutEnum and AssignEvent: reading typed values out of
// layout data in the controls' SetProperty and SetEvent; a value of the wrong kind is a
// layout fault.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Controls.h"
#include "platform/SysUtils.h"

inline int LayoutInt(const TLayoutValue& value) {
  if (const int* number = value.Number()) return *number;
  throw Exception("Layout value is not a number");
}

inline bool LayoutBool(const TLayoutValue& value) {
  if (const bool* flag = value.Flag()) return *flag;
  throw Exception("Layout value is not a flag");
}

inline std::string_view LayoutText(const TLayoutValue& value) {
  if (const std::string_view* text = value.Text()) return *text;
  throw Exception("Layout value is not a text");
}

template <class E>
E LayoutEnum(const TLayoutValue& value, std::initializer_list<std::pair<std::string_view, E>> names) {
  const std::string_view text = LayoutText(value);
  for (const auto& [name, item] : names) {
    if (name == text) return item;
  }
  throw Exception("Unknown layout value \"" + std::string(text) + "\"");
}

// Stores handler in slot when it has the slot's type.
template <class Slot>
bool AssignEvent(Slot& slot, const TEventHandler& handler) {
  const auto* typed = std::get_if<Slot>(&handler);
  if (typed == nullptr) return false;
  slot = *typed;
  return true;
}
