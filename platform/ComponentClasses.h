// Creating a component from the class name that layout data gives.
#pragma once

#include <string_view>

class TComponent;
class TControl;

// nullptr when the class is unknown. Non-visual components ignore parent.
TComponent* CreateComponentOfClass(std::string_view className, TComponent* owner, TControl* parent);
