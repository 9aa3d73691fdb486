#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <typeinfo>

#include "TestSupport.h"
#include "platform/ComponentClasses.h"
#include "platform/SysUtils.h"
#include "shell/GlimmerdustU1.h"
#include "shell/GlimmerdustU2.h"
#include "shell/GlimmerdustU3.h"

namespace {

using LayoutTest = HeadlessTest;

// Every handler a window offers is bound exactly once, every bound name is a handler, and
// every field names an object of the layout.
TEST_F(LayoutTest, EveryHandlerIsBoundOnceAndEveryNameExists) {
  const struct {
    const char* Window;
    const TFormLayout* Layout;
    TFormBindings Bindings;
  } windows[] = {{"Form1", &Form1Layout, TForm1::Bindings()},
                 {"Form2", &Form2Layout, TForm2::Bindings()},
                 {"Form3", &Form3Layout, TForm3::Bindings()}};
  for (const auto& w : windows) {
    std::map<std::string_view, int> uses;
    for (const THandlerBinding& handler : w.Bindings.Handlers) uses[handler.Name] = 0;
    std::map<std::string_view, int> objects;
    for (const TLayoutObject& object : *w.Layout) {
      ++objects[object.Name];
      for (const TLayoutEvent& event : object.Events) {
        ASSERT_TRUE(uses.count(event.Handler)) << w.Window << ": " << event.Handler << " is no handler";
        ++uses[event.Handler];
      }
    }
    for (const auto& [name, count] : uses) EXPECT_EQ(count, 1) << w.Window << ": " << name;
    for (const auto& [name, count] : objects) EXPECT_EQ(count, 1) << w.Window << ": " << name << " twice";
    for (const TFieldBinding& field : w.Bindings.Fields)
      EXPECT_TRUE(objects.count(field.Name)) << w.Window << ": no object " << field.Name;
  }
}

// The class of an object as its source names it.
std::string ClassName(const TComponent& component) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(component).name(), nullptr, nullptr, &status);
  std::string text = status == 0 ? name : typeid(component).name();
  std::free(name);
  return text;
}

// Every class that the windows' layouts name for their objects is made by that name, as an
// object of exactly that class owned by the owner, so that every layout can be built; the
// forms' own classes are made by the windows, never by name.
TEST_F(LayoutTest, EveryClassTheLayoutsNameIsMadeByItsName) {
  TForm owner(nullptr);
  for (const TFormLayout* layout : {&Form1Layout, &Form2Layout, &Form3Layout}) {
    EXPECT_EQ(CreateComponentOfClass(layout->front().Class, &owner, &owner), nullptr) << layout->front().Class;
    for (auto object = layout->begin() + 1; object != layout->end(); ++object) {
      const TComponent* component = CreateComponentOfClass(object->Class, &owner, &owner);
      ASSERT_NE(component, nullptr) << object->Class;
      EXPECT_EQ(ClassName(*component), object->Class);
      EXPECT_EQ(component->Owner(), &owner) << object->Class;
    }
  }
}

TEST_F(LayoutTest, LoadingRejectsNamesThatDoNotExist) {
  class TProbe : public TForm {
   public:
    using TForm::TForm;
    void Handle(TObject*) {}
  };
  const TFormBindings bindings{{Handler("Handle", &TProbe::Handle)}, {}};
  const TFormLayout faulty[] = {
      {{"Probe", "TProbe", "", {{"Colour", 0}}, {}}},
      {{"Probe", "TProbe", "", {}, {{"OnCreate", "Missing"}}}},
      {{"Probe", "TProbe", "", {}, {}}, {"Image1", "TNoSuchClass", "", {}, {}}},
      {{"Probe", "TProbe", "", {}, {}}, {"Image1", "TImage", "Panel9", {}, {}}},
      {{"Probe", "TProbe", "", {}, {{"OnKeyDown", "Handle"}}}},  // wrong kind of handler
      {{"Probe", "TProbe", "", {{"Align", "alSomewhere"}}, {}}},
  };
  for (const TFormLayout& layout : faulty) {
    TProbe probe(nullptr);
    EXPECT_THROW(probe.LoadLayout(layout, bindings), Exception);
  }
}

}  // namespace
