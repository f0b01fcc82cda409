#pragma once
// A named set of animation states (one per character or panel): each state is a clip, and one of
// them is the state a fresh player starts in.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace fc {

struct AnimationState {
  std::string name;
  std::string source;  // where the clip came from, for log lines: its file, or the set's file and state
  std::shared_ptr<const AnimationClip> clip;  // null when its clip is broken: the state plays nothing
};

struct AnimationSet {
  std::string path;
  std::vector<AnimationState> states;
  std::string defaultState;  // empty: a fresh player plays nothing until told

  const AnimationState* Find(std::string_view name) const {
    for (const auto& s : states)
      if (s.name == name) return &s;
    return nullptr;
  }
};

}  // namespace fc
