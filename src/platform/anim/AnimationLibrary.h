#pragma once
// Loads clip and set files once and keeps them by path. Broken files are logged once, with the
// file and the problem, and then read as "nothing to play".
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationSet.h"

namespace fc {

class Engine;

class AnimationLibrary {
 public:
  explicit AnimationLibrary(const Engine& engine) : engine_(engine) {}

  // Null when the file is missing or broken.
  std::shared_ptr<const AnimationClip> Clip(const std::string& path);
  // Never null: a missing or broken set file gives an empty set.
  std::shared_ptr<const AnimationSet> Set(const std::string& path);

 private:
  std::shared_ptr<const AnimationSet> LoadSet(const std::string& path);

  const Engine& engine_;
  std::unordered_map<std::string, std::shared_ptr<const AnimationClip>> clips_;
  std::unordered_map<std::string, std::shared_ptr<const AnimationSet>> sets_;
};

}  // namespace fc
