// Reading typed values out of layout data; a value of the wrong kind is a layout fault.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Controls.h"
#include "platform/SysUtils.h"

inline int LayoutInt(const TLayoutValue& value) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) return static_cast<int>(*number);
  throw Exception("Layout value is not a number");
}

inline bool LayoutBool(const TLayoutValue& value) {
  if (const auto* flag = std::get_if<bool>(&value)) return *flag;
  throw Exception("Layout value is not a flag");
}

inline std::string_view LayoutText(const TLayoutValue& value) {
  if (const auto* text = std::get_if<std::string_view>(&value)) return *text;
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
