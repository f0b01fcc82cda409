/*
 * Reads animation clips from JSON into keyframe tracks and works out a track's values at a given
 * time. ParseAnimationClip passes each entry to ReadTrack, which finds the property in kProperties
 * and has ReadValue turn each key's value into channels. A problem found on the way is thrown by
 * Fail with its place in the document, and ParseAnimationClip turns it into the returned text.
 * Sampling does no checks of its own: it relies on reading having ensured at least one key, times
 * that never go back, and the same channels in every key.
 */
#include "platform/anim/AnimationClip.h"

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <stdexcept>
#include <string_view>

#include "platform/core/JsonInput.h"
#include "platform/core/Math.h"

namespace fc {
using nlohmann::json;

// Finds the first key later than `time` and steps back one. With keys at 0, 1, 1 and 2, time 1
// gives index 2, the last of the equal ones.
size_t AnimTrack::KeyAt(float time) const {
  const auto after =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimKey& k) { return t < k.time; });
  return after == keys.begin() ? 0 : static_cast<size_t>(after - keys.begin()) - 1;
}

void AnimTrack::Sample(float time, std::array<float, 4>& out) const {
  const size_t i = KeyAt(time);
  const AnimKey& from = keys[i];
  // The ends hold their value: past the last key there is nothing to travel to, and before the
  // first key KeyAt still answers 0. This path copies all four slots, while the blend below writes
  // only channelCount of them, so callers should read no further than that.
  if (i + 1 == keys.size() || time <= from.time) {
    out = from.value;
    return;
  }
  const AnimKey& to = keys[i + 1];
  // The easing is taken from the key being approached. The divisor can't be zero, because KeyAt
  // returns the last key at or before `time`, so the next one is strictly later. From 0 at 1 s to
  // 10 at 3 s, linear, time 1.5 gives a share of 0.25 and a value of 2.5.
  const float e = ApplyEase(to.ease, (time - from.time) / (to.time - from.time));
  for (int c = 0; c < channelCount; ++c) out[c] = Lerp(from.value[c], to.value[c], e);
}

namespace {

// A type of its own, so that ParseAnimationClip catches only the problems reported through Fail;
// other exceptions pass through to its caller.
struct ClipError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// How a property's key values are written in data.
enum class ValueForm : uint8_t {
  Vector,    // [x, y] or [x, y, z]
  Scale,     // as Vector, or one number for x and y alike
  Rotation,  // one number about z, or [x, y, z]
  Number,    // one channel
  Colour,    // [r, g, b], [r, g, b, a], "#rrggbb" or "#rrggbbaa"; alpha stays unless given
  Text,      // sprite path
  Bool,
};

struct PropertyName {
  std::string_view name;
  AnimProperty property;
  ValueForm form;
  uint8_t channel;  // for Number
};

// The dotted names and "alpha" drive a single channel, which leaves the property's other channels
// out of the track. The error texts list the names from this table too, so a new row shows up
// there by itself.
constexpr PropertyName kProperties[] = {
    {"localPosition", AnimProperty::Position, ValueForm::Vector, 0},
    {"localPosition.x", AnimProperty::Position, ValueForm::Number, 0},
    {"localPosition.y", AnimProperty::Position, ValueForm::Number, 1},
    {"localPosition.z", AnimProperty::Position, ValueForm::Number, 2},
    {"localScale", AnimProperty::Scale, ValueForm::Scale, 0},
    {"localScale.x", AnimProperty::Scale, ValueForm::Number, 0},
    {"localScale.y", AnimProperty::Scale, ValueForm::Number, 1},
    {"localScale.z", AnimProperty::Scale, ValueForm::Number, 2},
    {"localRotation", AnimProperty::Rotation, ValueForm::Rotation, 0},
    {"localRotation.x", AnimProperty::Rotation, ValueForm::Number, 0},
    {"localRotation.y", AnimProperty::Rotation, ValueForm::Number, 1},
    {"localRotation.z", AnimProperty::Rotation, ValueForm::Number, 2},
    {"colour", AnimProperty::Colour, ValueForm::Colour, 0},
    {"color", AnimProperty::Colour, ValueForm::Colour, 0},
    {"alpha", AnimProperty::Colour, ValueForm::Number, 3},
    {"sprite", AnimProperty::Sprite, ValueForm::Text, 0},
    {"active", AnimProperty::Active, ValueForm::Bool, 0},
};

std::string PropertyList() {
  std::string list;
  for (const auto& p : kProperties) list += (list.empty() ? "" : ", ") + std::string(p.name);
  return list;
}

// An empty `where` means the clip itself and adds no prefix. Since this never returns, callers can
// use a value straight after the check that guards it.
[[noreturn]] void Fail(const std::string& where, std::string_view problem) {
  throw ClipError(where.empty() ? std::string(problem) : fmt::format("{}: {}", where, problem));
}

// Rejects unknown members, so a misspelt "ease" is reported rather than silently read as the
// default.
void CheckMembers(const json& j, const std::string& where, std::initializer_list<std::string_view> allowed) {
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
      Fail(where, fmt::format("unknown member \"{}\"", it.key()));
}

// The bounds are those of float, so narrowing the result can't overflow.
float Number(const json& j, const std::string& where) {
  const auto x = NumberIn(j, -FLT_MAX, FLT_MAX);
  if (!x) Fail(where, fmt::format("expected a number, found {}", QuoteJson(j)));
  return static_cast<float>(*x);
}

Ease EaseOf(const json& j, const std::string& where) {
  if (!j.is_string()) Fail(where, fmt::format("expected the name of an easing, found {}", QuoteJson(j)));
  if (auto e = ParseEase(j.get<std::string>())) return *e;
  Fail(where,
       fmt::format("unknown easing {} (linear, step, easeIn, easeOut, easeInOut, backOut, elasticOut)", QuoteJson(j)));
}

// Where a key's values belong within the property. The values themselves are packed from slot 0 of
// the key, whatever `first` is.
struct Channels {
  uint8_t first = 0;
  uint8_t count = 0;
};

// Reads one key's value into `key`, returning the channels it covers.
Channels ReadValue(const PropertyName& p, const json& j, const std::string& where, AnimKey& key, AnimTrack& track) {
  // The array's length decides the channel count: [x, y] covers two channels and leaves z out of
  // the track.
  auto numbers = [&](size_t min, size_t max) {
    if (!j.is_array() || j.size() < min || j.size() > max)
      Fail(where, fmt::format("expected an array of {} to {} numbers, found {}", min, max, QuoteJson(j)));
    for (size_t i = 0; i < j.size(); ++i) key.value[i] = Number(j[i], fmt::format("{}[{}]", where, i));
    return Channels{0, static_cast<uint8_t>(j.size())};
  };
  switch (p.form) {
    case ValueForm::Vector:
      return numbers(2, 3);
    case ValueForm::Scale:
      if (j.is_number()) {
        key.value[0] = key.value[1] = Number(j, where);
        return {0, 2};
      }
      return numbers(2, 3);
    case ValueForm::Rotation:
      // A plain angle is about z: it sits in slot 0 of the key but covers channel 2.
      if (j.is_number()) {
        key.value[0] = Number(j, where);
        return {2, 1};
      }
      return numbers(3, 3);
    case ValueForm::Number:
      key.value[0] = Number(j, where);
      return {p.channel, 1};
    case ValueForm::Colour:
      if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // The length is tested before s[0] is read, and the digit test ensures that std::stoi
        // below always gets two hex digits.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
          Fail(where, fmt::format("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found {}", QuoteJson(j)));
        const size_t count = (s.size() - 1) / 2;
        // Takes two digits per channel from position 1: "#ff8000" gives 255, 128 and 0, stored as
        // 1, about 0.502 and 0.
        for (size_t i = 0; i < count; ++i)
          key.value[i] = static_cast<float>(std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f;
        return {0, static_cast<uint8_t>(count)};
      }
      return numbers(3, 4);
    case ValueForm::Text:
      if (!j.is_string() || j.get<std::string>().empty())
        Fail(where, fmt::format("expected a sprite path, found {}", QuoteJson(j)));
      // One path is added per key, in key order, so a key's index also finds its sprite. The key's
      // numeric value stays 0.
      track.sprites.push_back(j.get<std::string>());
      return {0, 1};
    case ValueForm::Bool:
      if (!j.is_boolean()) Fail(where, fmt::format("expected true or false, found {}", QuoteJson(j)));
      key.value[0] = j.get<bool>() ? 1.0f : 0.0f;
      return {0, 1};
  }
  return {};
}

AnimTrack ReadTrack(const json& j, const std::string& where) {
  if (!j.is_object()) Fail(where, "a track is an object with \"property\" and \"keys\"");
  CheckMembers(j, where, {"target", "property", "ease", "keys"});
  AnimTrack track;
  if (j.contains("target")) {
    if (!j["target"].is_string()) Fail(where + ".target", "expected a child path");
    track.target = j["target"].get<std::string>();
  }
  if (!j.contains("property") || !j["property"].is_string())
    Fail(where, fmt::format("needs a \"property\": one of {}", PropertyList()));
  const std::string name = j["property"].get<std::string>();
  const auto* p = std::find_if(std::begin(kProperties), std::end(kProperties),
                               [&](const PropertyName& n) { return n.name == name; });
  if (p == std::end(kProperties))
    Fail(where + ".property", fmt::format("unknown property \"{}\" (one of {})", name, PropertyList()));
  track.property = p->property;
  // The track's easing serves each key that names none of its own.
  const Ease trackEase = j.contains("ease") ? EaseOf(j["ease"], where + ".ease") : Ease::Linear;

  if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
    Fail(where, "needs a \"keys\" array of at least one key");
  const json& keys = j["keys"];
  track.keys.reserve(keys.size());
  Channels channels;
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string at = fmt::format("{}.keys[{}]", where, i);
    const json& k = keys[i];
    if (!k.is_object() || !k.contains("time") || !k.contains("value"))
      Fail(at, "a key is an object with \"time\" and \"value\"");
    CheckMembers(k, at, {"time", "value", "ease"});
    AnimKey key;
    key.time = Number(k["time"], at + ".time");
    if (key.time < 0) Fail(at + ".time", "must not be negative");
    // Equal times are allowed and make a jump: with keys at 0, 1 and 1, the value travels to the
    // second key and switches to the third at time 1.
    if (i > 0 && key.time < track.keys.back().time)
      Fail(at + ".time", fmt::format("{} comes before the previous key's {}", key.time, track.keys.back().time));
    key.ease = k.contains("ease") ? EaseOf(k["ease"], at + ".ease") : trackEase;
    // Sprite and active tracks can't blend, so a written easing is still checked for a valid name
    // but then replaced. This needs track.property to be set already.
    if (track.IsStep()) key.ease = Ease::Step;
    const Channels c = ReadValue(*p, k["value"], at + ".value", key, track);
    // The track stores one channel range for all its keys, so the first key fixes it. A rotation
    // of 90 followed by [0, 0, 90] fails, having one channel and then three.
    if (i == 0)
      channels = c;
    else if (c.first != channels.first || c.count != channels.count)
      Fail(at + ".value", fmt::format("has {} channel(s) where the first key has {}", c.count, channels.count));
    track.keys.push_back(key);
  }
  track.firstChannel = channels.first;
  track.channelCount = channels.count;
  return track;
}

}  // namespace

// The clip is built in a local and moved to `out` only at the end, so after an error the caller's
// clip is unchanged.
std::string ParseAnimationClip(const json& doc, AnimationClip& out) {
  try {
    if (!doc.is_object() || !doc.contains("tracks") || !doc["tracks"].is_array())
      Fail("", "a clip is an object with a \"tracks\" array");
    CheckMembers(doc, "", {"length", "loop", "tracks"});
    AnimationClip clip;
    const json& tracks = doc["tracks"];
    clip.tracks.reserve(tracks.size());
    for (size_t i = 0; i < tracks.size(); ++i)
      clip.tracks.push_back(ReadTrack(tracks[i], fmt::format("tracks[{}]", i)));
    if (doc.contains("loop")) {
      if (!doc["loop"].is_boolean()) Fail("loop", fmt::format("expected true or false, found {}", QuoteJson(doc["loop"])));
      clip.loop = doc["loop"].get<bool>();
    }
    if (doc.contains("length")) {
      clip.length = Number(doc["length"], "length");
      if (clip.length < 0) Fail("length", "must not be negative");
    } else {
      // Without a "length" the clip ends at its latest key. Times within a track never go back, so
      // its last key is enough: tracks ending at 1.5 and 2 give 2, and no tracks give 0.
      for (const auto& t : clip.tracks) clip.length = std::max(clip.length, t.keys.back().time);
    }
    out = std::move(clip);
    return {};
  } catch (const ClipError& e) {
    return e.what();
  }
}

}  // namespace fc
