/*
 * Compares the class name, case and all, with each known one and makes the match with new. The
 * caller gets a plain pointer but need not delete it when there is an owner: TComponent's
 * constructor lists the component there, and the owner's destruction deletes it.
 */
#include "platform/ComponentClasses.h"

#include "platform/Buttons.h"
#include "platform/ComCtrls.h"
#include "platform/Dialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/StdCtrls.h"

TComponent* CreateComponentOfClass(std::string_view className, TComponent* owner, TControl* parent) {
  if (className == "TImage") return new TImage(owner, parent);
  if (className == "TTimer") return new TTimer(owner);
  if (className == "TPanel") return new TPanel(owner, parent);
  if (className == "TBitBtn") return new TBitBtn(owner, parent);
  if (className == "TSpeedButton") return new TSpeedButton(owner, parent);
  if (className == "TLabel") return new TLabel(owner, parent);
  if (className == "TCheckBox") return new TCheckBox(owner, parent);
  if (className == "TTrackBar") return new TTrackBar(owner, parent);
  if (className == "TColorDialog") return new TColorDialog(owner);
  return nullptr;
}
