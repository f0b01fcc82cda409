#pragma once
// The back key (Escape, a phone's back button, a gamepad's B) closes what lies on top, as a
// phone's does. A full-screen ad takes it while one is up; then it closes the achievements or
// best-runs view; then the burger shop, the gift machine (not while its reel turns), the store,
// and the settings panel (from the credits, or the rating tab the settings led to, it goes back
// to the settings tab). In a run it pauses, and resumes a pause. Outside a run, with nothing up,
// it asks to leave the game.
//
// It stays inert while the game-over screen is up (the revive offer and the final card are left
// by their buttons, and the run is not over until the player chooses), while the exit
// confirmation is up (it is answered by its buttons), and while the settings panel slides out
// (it ignores a second opening).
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
