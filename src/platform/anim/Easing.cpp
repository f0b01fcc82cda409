/*
 * Shapes the progress within a segment and maps data names to curves. Progress outside 0 to 1 is
 * clamped first, which also gives the exact end values that a formula can miss: the elastic one
 * would come to about 1.0005 at t = 1.
 */
#include "platform/anim/Easing.h"

#include <cmath>

#include "platform/core/Math.h"

namespace fc {

float ApplyEase(Ease ease, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::Step:
      return 0;  // the value jumps when the segment ends
    case Ease::EaseIn:
      return t * t;
    case Ease::EaseOut:
      return 1 - (1 - t) * (1 - t);
    case Ease::EaseInOut:
      // Two halves that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::BackOut: {
      constexpr float kOvershoot = 1.70158f;  // about 10% past the target
      const float u = t - 1;
      return 1 + (kOvershoot + 1) * u * u * u + kOvershoot * u * u;
    }
    case Ease::ElasticOut:
      return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
  }
  return t;
}

std::optional<Ease> ParseEase(std::string_view name) {
  struct Named {
    std::string_view name;
    Ease ease;
  };
  static constexpr Named kNames[] = {
      {"linear", Ease::Linear},       {"step", Ease::Step},
      {"easeIn", Ease::EaseIn},       {"easeOut", Ease::EaseOut},
      {"easeInOut", Ease::EaseInOut}, {"backOut", Ease::BackOut},
      {"back", Ease::BackOut},        {"elasticOut", Ease::ElasticOut},
      {"elastic", Ease::ElasticOut},
  };
  // Matching is exact and case-sensitive; an unknown name is left for the caller to report.
  for (const auto& n : kNames)
    if (n.name == name) return n.ease;
  return std::nullopt;
}

}  // namespace fc
