// The data that describes a window: its objects, their properties and the handlers bound to them.
#pragma once

#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

// A number (also colours and cursors), a flag, or a text (also enumeration names such as
// "alClient"), written in layout data as a plain literal.
class TLayoutValue {
 public:
  constexpr TLayoutValue(int number) : FValue(number) {}
  // Colours: TColor's values all fit an int.
  constexpr TLayoutValue(std::uint32_t color) : FValue(static_cast<int>(color)) {}
  constexpr TLayoutValue(bool flag) : FValue(flag) {}
  constexpr TLayoutValue(const char* text) : FValue(std::string_view(text)) {}
  constexpr TLayoutValue(std::string_view text) : FValue(text) {}

  // nullptr when the value is of another kind.
  const int* Number() const { return std::get_if<int>(&FValue); }
  const bool* Flag() const { return std::get_if<bool>(&FValue); }
  const std::string_view* Text() const { return std::get_if<std::string_view>(&FValue); }

 private:
  std::variant<int, bool, std::string_view> FValue;
};

struct TLayoutProperty {
  std::string_view Name;
  TLayoutValue Value;
};

struct TLayoutEvent {
  std::string_view Event;    // "OnCreate", "OnMouseDown", ...
  std::string_view Handler;  // the form method's name, "FormCreate", ...
};

struct TLayoutObject {
  std::string_view Name;    // "Form1", "Image1", ...
  std::string_view Class;   // "TImage", ...; the form's own entry names the form class
  std::string_view Parent;  // empty for the form and for controls placed directly on it
  std::vector<TLayoutProperty> Properties;
  std::vector<TLayoutEvent> Events;
};

// The first object is the form itself; the others follow parents before children.
using TFormLayout = std::vector<TLayoutObject>;
