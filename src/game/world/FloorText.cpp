/*
 * Labels one floor and reacts once the player touches it. GetText has to run first: it writes the
 * number and also decides BigScore, which Reached reads later to choose whether FloorFx is sent.
 */
#include "game/world/FloorText.h"

#include <fmt/format.h>

#include "platform/core/Messaging.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/TextLabel.h"

namespace fc {

const MessageTable& FloorText::Messages() const {
  static const MessageTable table = MessageTable(&Component::Messages()).On("GetText", &FloorText::GetText);
  return table;
}

void FloorText::GetText(int t) {
  TextLabel* label = Object().Get<TextLabel>();
  if (!label) return;
  label->SetText(fmt::format("Floor {}", t));
  // Zero also divides by 100, so it is excluded by hand: 200 is marked, 0 and 250 are not.
  if (t != 0 && t % 100 == 0) {
    label->color = {1, 1, 0, 0.35f};
    BigScore = true;
  }
}

void FloorText::OnTriggerEnter(const Contact& contact) {
  if (contact.other && contact.other->Tag() == "Player") StartSequence(Reached());
}

Sequence FloorText::Reached() {
  // Reacts once: the shape is what the character met, and it is off from now on.
  if (auto* shape = Object().Get<Collider2D>()) shape->SetEnabled(false);
  // Only alpha changes, so a hundredth floor keeps its yellow and goes from 0.35 to 0.9.
  if (TextLabel* label = Object().Get<TextLabel>()) label->color.a = kReachedAlpha;
  if (SceneObject* audio = GetScene().FindByTag("Audio")) SendMessage(*audio, "ReachFloor");
  if (!BigScore) co_return;
  co_await Wait(kFloorFxDelay);
  if (SceneObject* fx = GetScene().FindByTag("FxManager")) SendMessage(*fx, "FloorFx", Object().Position());
}

}  // namespace fc
