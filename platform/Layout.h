// The data that describes a window: its objects, their properties and the handlers bound to them.
#pragma once

#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

// A number (also colours and cursors), a flag, or a text (also enumeration names such as "alClient").
using TLayoutValue = std::variant<std::int64_t, bool, std::string_view>;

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
