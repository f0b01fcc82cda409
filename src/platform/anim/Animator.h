#pragma once
// Animation player: plays the named states of an animation set on its object and the children
// below it. Every Play starts the state from its beginning; a state that does not loop holds its
// last frame. The player advances after the frame's updates and sequences, on game time (frozen
// while the time scale is 0) or, for menus that animate during a pause, on unscaled time.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationSet.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace fc {

class AnimatedVisual;
class AnimationLibrary;
class AnimationService;

class Animator : public Component {
 public:
  FC_COMPONENT(Animator)

  AssetPath controller;  // the animation set file
  bool playOnStart = true;
  bool unscaledTime = false;

  void Fields(FieldVisitor& v) override {
    v("controller", controller);
    v("playOnStart", playOnStart);
    v("unscaledTime", unscaledTime);
  }
  const MessageTable& Messages() const override;

  // Starts `state` from its beginning, even when it is already playing. An unknown name is
  // logged once and the current state goes on.
  void Play(std::string_view state);
  // Replaces the whole set and starts its default state.
  void SetController(const std::string& setPath);

  const std::string& CurrentState() const;
  // False once a state that does not loop has reached its end, and for a state with a broken clip.
  bool IsPlaying() const;
  // How far into the current clip, 0 to 1.
  float NormalizedTime() const;

  // The animation service calls this once a frame with the time that passed for this player.
  void Advance(float deltaTime);

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  // A track bound to its target, found once per Play.
  struct Binding {
    const AnimTrack* track;
    ObjectHandle object;
    AnimatedVisual* visual;  // for colour and sprite tracks
    size_t appliedKey;       // step tracks: the key last applied
  };

  AnimationService* Service();
  void EnsureSet();
  void Bind();
  void Apply(float time);

  AnimationService* service_ = nullptr;
  bool setLoaded_ = false;
  std::shared_ptr<const AnimationSet> set_;
  const AnimationState* current_ = nullptr;  // inside set_
  std::vector<Binding> bindings_;
  uint32_t playSerial_ = 0;  // counts Play and SetController calls
  float time_ = 0;
  bool fresh_ = false;     // Play happened since the last Advance: show the first frame as it is
  bool finished_ = false;  // reached the end of a clip that does not loop
};

}  // namespace fc
