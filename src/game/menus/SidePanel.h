#pragma once
// One panel beside the run (the burger shop, the store, the settings): it slides in with its
// "Come" state and out with "Out", and is put away once it has slid out. Entering it again
// while it slides out keeps it up instead of letting the pending close hide it.
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace fc {

class Animator;

class SidePanel {
 public:
  // How long "Out" takes before the panel is put away.
  static constexpr float kCloseDelay = 0.3f;

  // `owner` runs the panel's closing sequences; `holder` is the panel's scene object.
  void Bind(Component& owner, const ObjectRef& holder);

  void Enter();
  // Plays "Out" and starts `close`, the owner's closing sequence (normally Close()).
  void Exit(Sequence close);
  // Waits for the slide to end, then deactivates the panel.
  Sequence Close();
  // Its object is active: it is up or still sliding out.
  bool IsUp() const;
  // Up and not sliding out.
  bool IsOpen() const { return IsUp() && !closing_; }

 private:
  void Play(const char* state) const;

  Component* owner_ = nullptr;
  ObjectRef holder_;
  Animator* animator_ = nullptr;
  SequenceId pendingClose_;
  bool closing_ = false;
};

}  // namespace fc
