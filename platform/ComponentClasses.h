// CreateComponentOfClass: a component made from the class name that layout data gives. A
// new control class is added here.
#pragma once

#include <string_view>

class TComponent;
class TControl;

// nullptr when the class is unknown. Non-visual components ignore parent.
TComponent* CreateComponentOfClass(std::string_view className, TComponent* owner, TControl* parent);
