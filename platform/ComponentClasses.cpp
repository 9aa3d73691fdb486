#include "platform/ComponentClasses.h"

#include "platform/ExtCtrls.h"

TComponent* CreateComponentOfClass(std::string_view className, TComponent* owner, TControl* parent) {
  if (className == "TImage") return new TImage(owner, parent);
  if (className == "TTimer") return new TTimer(owner);
  return nullptr;
}
