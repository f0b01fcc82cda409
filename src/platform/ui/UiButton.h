#pragma once
// A button: a press calls the operations bound to it in the scene file, in order, by name.
// When not interactable it takes no presses and its target image is dimmed.
//
//   { "type": "UiButton", "targetImage": "Menu/Play",
//     "onClick": [ { "object": "Game", "operation": "StartGame" },
//                  { "object": "Shop", "component": "Shop", "operation": "Select",
//                    "argument": "int", "int": 3 } ] }
//
// "argument" is "none" (the default), "int", "float" or "text" and picks the value passed.
// Without "component" the call is a named message to every component of the object.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Message.h"
#include "platform/ui/UiImage.h"

namespace fc {

struct ButtonCall {
  ObjectRef object;
  std::string component;  // a class name; empty: every component of the object
  std::string operation;
  std::string argument = "none";
  int intValue = 0;
  float floatValue = 0;
  std::string textValue;

  void Fields(FieldVisitor& v) {
    v("object", object);
    v("component", component);
    v("operation", operation);
    v("argument", argument);
    v("int", intValue);
    v("float", floatValue);
    v("text", textValue);
  }
  MessageArg Argument() const;
  // "Path.Operation(argument)", for inspection.
  std::string Describe() const;
};

class UiButton : public Component {
 public:
  FC_COMPONENT(UiButton)
  bool interactable = true;
  ComponentRef<UiImage> targetImage;  // empty: the UiImage on the button's own object
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
  std::vector<ButtonCall> onClick;
  // While focused it keeps the left and right arrows for itself: a strip that they step through.
  bool keepsSideArrows = false;
  // The focus lands here first when it comes to its screen: the screen's main action, or the
  // choice that keeps the player playing.
  bool focusFirst = false;

  void Fields(FieldVisitor& v) override;
  const MessageTable& Messages() const override;
  void Update() override;
  void OnDisable() override;

  // Presses it as a user would: false, calling nothing, when it, its object or a parent is
  // inactive, or it is not interactable.
  bool Press();
  void SetInteractable(bool on) { interactable = on; }
  // While false it takes no press and no focus, and keeps its look: a control on its way off the
  // screen, under a finger that is already playing.
  void SetPressable(bool on) { pressable_ = on; }
  bool TakesPresses() const { return interactable && pressable_; }
  // Game code's own reaction to a press, called after the bindings.
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  // A press does something: a binding or a listener. An unbound button only keeps taps off what lies beneath it.
  bool IsBound() const { return !onClick.empty() || !listeners_.empty(); }

 private:
  void PressMessage() { Press(); }
  UiImage* Target() const;
  std::vector<std::function<void()>> listeners_;
  bool pressable_ = true;
};

}  // namespace fc
