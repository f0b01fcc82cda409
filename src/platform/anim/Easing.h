#pragma once
// Easing curves of animation keys: each maps the progress of a segment (0..1) to how far the value
// has gone (0..1; "back" and "elastic" overshoot on the way, which gives UI pops their bounce).
#include <cstdint>
#include <optional>
#include <string_view>

namespace fc {

enum class Ease : uint8_t { Linear, Step, EaseIn, EaseOut, EaseInOut, BackOut, ElasticOut };

float ApplyEase(Ease ease, float t);
// The data name of a curve: "linear", "step", "easeIn", "easeOut", "easeInOut", "backOut" (or
// "back"), "elasticOut" (or "elastic").
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace fc
