#pragma once
// One animation clip: tracks of keyframes, each driving one property of the animated object or
// of a child below it. The file format is described in README.md next to this file.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/anim/Easing.h"

namespace fc {

enum class AnimProperty : uint8_t {
  Position,  // local position channels x, y, z
  Rotation,  // local rotation channels x, y, z, in degrees
  Scale,     // local scale channels x, y, z
  Colour,    // visual colour channels r, g, b, a
  Sprite,    // step track of sprite paths
  Active,    // step track: the target's own active flag
};

struct AnimKey {
  float time = 0;
  std::array<float, 4> value{};  // the track's channels from channel 0; Active: 0 or 1
  Ease ease = Ease::Linear;      // how the value travels from the key before to this one
};

struct AnimTrack {
  std::string target;  // child path below the animated object; "" or "." for the object itself
  AnimProperty property = AnimProperty::Position;
  // The track writes channels [firstChannel, firstChannel + channelCount) of its property.
  uint8_t firstChannel = 0;
  uint8_t channelCount = 1;
  std::vector<AnimKey> keys;         // at least one, times ascending
  std::vector<std::string> sprites;  // Sprite tracks: the frame of each key

  bool IsStep() const { return property == AnimProperty::Sprite || property == AnimProperty::Active; }
  // Index of the key in force at `time`: the last one at or before it (0 before the first).
  size_t KeyAt(float time) const;
  // The channel values at `time` (channel i of the track in out[i]).
  void Sample(float time, std::array<float, 4>& out) const;
};

struct AnimationClip {
  float length = 0;  // seconds
  bool loop = false;
  std::vector<AnimTrack> tracks;
};

// Reads a clip from its JSON form. Returns an error text naming where the problem is (the
// caller adds the file), empty on success.
std::string ParseAnimationClip(const nlohmann::json& doc, AnimationClip& out);

}  // namespace fc
