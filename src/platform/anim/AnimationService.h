#pragma once
// Advances every enabled animation player once a frame, after updates and sequences and before
// drawing, and owns the cache of clip and set files.
#include <vector>

#include "platform/anim/AnimationLibrary.h"
#include "platform/core/Service.h"

namespace fc {

class Animator;

class AnimationService : public Service {
 public:
  explicit AnimationService(const Engine& engine) : library_(engine) {}

  AnimationLibrary& Library() { return library_; }
  void LateUpdate(Engine& engine) override;

  // Players join while enabled.
  void Add(Animator& animator) { animators_.push_back(&animator); }
  void Remove(Animator& animator);

 private:
  AnimationLibrary library_;
  // A player leaving while others advance (a track switched its object off) leaves a gap here,
  // closed after the pass.
  std::vector<Animator*> animators_;
};

}  // namespace fc
