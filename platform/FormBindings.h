// How a form class hands its event handlers and control fields to its layout data, by name:
// TFormBindings, and Handler() and Field() that make its entries from member pointers.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/Controls.h"

class TForm;

// Make gets the form only when an event is bound, so an entry holds no form and can serve several
// instances. Name is a view: its text must outlive the entry.
struct THandlerBinding {
  std::string_view Name;
  std::function<TEventHandler(TForm*)> Make;
};
// Assign reports false when the component is not of the field's class.
struct TFieldBinding {
  std::string_view Name;
  std::function<bool(TForm*, TComponent*)> Assign;
};
struct TFormBindings {
  std::vector<THandlerBinding> Handlers;
  std::vector<TFieldBinding> Fields;
};

// Two steps: the entry remembers the method, and Make ties it to one form. The static_cast is
// unchecked, so the form given to Make must really be an F. The method's signature selects the
// overload and with it the event type stored in TEventHandler.
template <class F>
THandlerBinding Handler(std::string_view name, void (F::*method)(TObject*)) {
  return {name, [method](TForm* form) -> TEventHandler {
            return TNotifyEvent([self = static_cast<F*>(form), method](TObject* s) { (self->*method)(s); });
          }};
}
template <class F>
THandlerBinding Handler(std::string_view name, void (F::*method)(TObject*, Word&, TShiftState)) {
  return {name, [method](TForm* form) -> TEventHandler {
            // The key stays a reference all the way to the method, which may therefore change it.
            return TKeyEvent([self = static_cast<F*>(form), method](TObject* s, Word& k, TShiftState sh) {
              (self->*method)(s, k, sh);
            });
          }};
}
template <class F>
THandlerBinding Handler(std::string_view name, void (F::*method)(TObject*, TMouseButton, TShiftState, int, int)) {
  return {name, [method](TForm* form) -> TEventHandler {
            return TMouseEvent([self = static_cast<F*>(form), method](TObject* s, TMouseButton b, TShiftState sh,
                                                                       int x, int y) { (self->*method)(s, b, sh, x, y); });
          }};
}
// Differs from the mouse button overload by having no TMouseButton parameter.
template <class F>
THandlerBinding Handler(std::string_view name, void (F::*method)(TObject*, TShiftState, int, int)) {
  return {name, [method](TForm* form) -> TEventHandler {
            return TMouseMoveEvent([self = static_cast<F*>(form), method](TObject* s, TShiftState sh, int x, int y) {
              (self->*method)(s, sh, x, y);
            });
          }};
}
template <class F, class C>
TFieldBinding Field(std::string_view name, C* F::*member) {
  return {name, [member](TForm* form, TComponent* component) {
            auto* typed = dynamic_cast<C*>(component);
            // Written before the result is known: a component of the wrong class leaves nullptr in
            // the field.
            static_cast<F*>(form)->*member = typed;
            return typed != nullptr;
          }};
}
