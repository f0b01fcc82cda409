/*
 * Carries out a button's press: first the calls listed as data in onClick, found by object,
 * component and operation name, then the listeners added in code. A call that cannot be delivered
 * is logged and skipped, so the rest still run. The target image's tint follows the interactable
 * flag at each update and is cleared when the button is disabled.
 */
#include "platform/ui/UiButton.h"

#include "platform/core/Log.h"
#include "platform/core/Messaging.h"
#include "platform/core/SceneObject.h"

namespace fc {

MessageArg ButtonCall::Argument() const {
  if (argument == "int") return intValue;
  if (argument == "float") return floatValue;
  if (argument == "text") return textValue;
  if (argument != "none" && !argument.empty())
    LogOnce(LogLevel::Warning, fmt::format("button call {}: argument \"{}\" is not none, int, float or text; "
                                           "called with none", operation, argument));
  // An unknown kind still calls the operation, with the empty argument that "none" gives.
  return {};
}

// For example "Menu/Play:UiButton.Press()", or "Menu/Play.Press()" when no component is named.
std::string ButtonCall::Describe() const {
  const SceneObject* target = object.Get();
  std::string text = target ? target->Path() : std::string("(missing)");
  if (!component.empty()) text += ":" + component;
  text += "." + operation;
  const MessageArg arg = Argument();
  text += std::holds_alternative<std::monostate>(arg) ? "()" : "(" + DescribeArg(arg) + ")";
  return text;
}

void UiButton::Fields(FieldVisitor& v) {
  v("interactable", interactable);
  v.Optional("targetImage", targetImage);
  v("disabledTint", disabledTint);
  v("onClick", onClick);
  v("keepsSideArrows", keepsSideArrows);
  v("focusFirst", focusFirst);
}

const MessageTable& UiButton::Messages() const {
  // Starts from the base class's table, so a button also answers the messages every component
  // takes.
  static const MessageTable t = MessageTable(&Component::Messages())
                                    .On("Press", &UiButton::PressMessage)
                                    .On("SetInteractable", &UiButton::SetInteractable);
  return t;
}

// May be null when the object has no image, so callers test it.
UiImage* UiButton::Target() const { return targetImage ? targetImage.Get() : Object().Get<UiImage>(); }

void UiButton::Update() {
  // Set at every update, so code may change interactable directly.
  if (UiImage* image = Target()) image->SetTint(interactable ? Color{} : disabledTint);
}

void UiButton::OnDisable() {
  if (UiImage* image = Target()) image->SetTint({});
}

bool UiButton::Press() {
  // False means that nothing was run.
  if (!IsActive() || !TakesPresses()) return false;
  for (const ButtonCall& call : onClick) {
    SceneObject* target = call.object.Get();
    if (!target) {
      LogOnce(LogLevel::Warning, fmt::format("button \"{}\": the object of {} is gone", Object().Path(), call.operation));
      continue;
    }
    // With no component named, the message goes to the object as a whole.
    if (call.component.empty()) {
      SendMessage(*target, call.operation, call.Argument());
      continue;
    }
    Component* c = target->GetByClassName(call.component);
    const MessageTable::Handler* handler = c ? c->Messages().Find(call.operation) : nullptr;
    if (!handler) {
      LogOnce(LogLevel::Warning, fmt::format("button \"{}\": \"{}\" has no {}.{}", Object().Path(), target->Path(),
                                             call.component, call.operation));
      continue;
    }
    // The handler reports false when the argument does not suit it.
    if (!(*handler)(*c, call.Argument()))
      LogOnce(LogLevel::Warning, fmt::format("button \"{}\": {}.{} cannot take {}", Object().Path(), call.component,
                                             call.operation, DescribeArg(call.Argument())));
  }
  // A listener may remove the button's object; it stays until the end of the frame.
  for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]();
  // True even if some calls were skipped: the press itself was taken.
  return true;
}

}  // namespace fc
