#pragma once
// The back key (Escape, a phone's back button, a gamepad's B). A full-screen ad takes it while
// one is up; then it closes the achievements or best-runs view when one is up, and does nothing
// else. It leaves the gift machine when it
// is up and its reel stands still, and does nothing while the reel turns. During a run it pauses, except
// while the game-over screen is up. Outside a run it closes the burger shop or the store when one
// is up, and otherwise asks to leave the game; while the settings panel is up or closing it does
// nothing, since the panel ignores a second opening.
#include "platform/core/Component.h"

namespace fc {

class BackKey : public Component {
 public:
  FC_COMPONENT(BackKey)
  ObjectRef MenuManager;  // the object of the menu flow

  void Fields(FieldVisitor& v) override { v("MenuManager", MenuManager); }
  void Update() override;
};

}  // namespace fc
