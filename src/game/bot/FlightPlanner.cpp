#include "game/bot/FlightPlanner.h"

#include <algorithm>
#include <cmath>

namespace fc {
namespace {
constexpr float kTick = 1.0f / 60.0f;
// A future that passes closer than this to what kills counts as less safe.
constexpr float kComfort = 0.35f;
// How much larger than its shape the character flies in the bot's mind: moving hazards do not
// keep the straight line they are seen on.
constexpr float kMargin = 0.06f;
constexpr int kNoTap = -1;

struct Flyer {
  Vec2 p, v;
  int dir = 1;
  int sinceTap = 0;
};

struct Rhythm {
  int firstTap;     // ticks from now; kNoTap: none before the rhythm starts
  float tapBelow;   // then tap whenever the upward speed falls below this
};

struct Outcome {
  int lived = 0;
  float clearance = 1e9f;
  float height = 0;
  int pickups = 0;
  bool tapsNext = false;  // taps in the first tick, the one a tap asked for now lands in
  const SeenShape* killer = nullptr;
  double Score(float caution) const {
    return lived * 1000.0 + std::min(clearance, kComfort) * 400.0 * caution + height * 20.0 + pickups * 8.0;
  }
};

// The shapes in reach, filed by the heights they may take within the horizon, so that each
// tick of a future looks only at the few that could be where the character is.
class ShapeBands {
 public:
  static constexpr float kBand = 0.5f;
  static constexpr float kBelow = 4, kAbove = 10;

  ShapeBands(const BotView& view, float reach) : base_(view.position.y - kBelow) {
    const float horizon = FlightPlanner::kHorizonTicks * kTick;
    for (const SeenShape& s : view.shapes) {
      const float h = (s.circle ? s.radius : s.half.y) + std::abs(s.velocity.y) * horizon + reach;
      const int lo = Band(s.centre.y - h), hi = Band(s.centre.y + h);
      if (hi < 0 || lo >= kCount) continue;
      const int index = static_cast<int>(shapes_.size());
      shapes_.push_back(&s);
      for (int b = std::max(lo, 0); b <= std::min(hi, kCount - 1); ++b) bands_[b].push_back(index);
    }
  }
  size_t Count() const { return shapes_.size(); }
  const SeenShape& Shape(int index) const { return *shapes_[index]; }
  // The shapes that may be at height `y`, by index.
  const std::vector<int>& At(float y) const {
    static const std::vector<int> kNone;
    const int b = Band(y);
    return b >= 0 && b < kCount ? bands_[b] : kNone;
  }

 private:
  static constexpr int kCount = static_cast<int>((kBelow + kAbove) / kBand);
  int Band(float y) const { return static_cast<int>(std::floor((y - base_) / kBand)); }
  float base_;
  std::vector<const SeenShape*> shapes_;
  std::vector<int> bands_[kCount];
};

Outcome Fly(const BotView& view, const FlightRules& rules, const ShapeBands& bands, Flyer f, const Rhythm& rhythm,
            float fallLine, float margin, std::vector<bool>& taken) {
  Outcome out;
  const float r = view.radius + margin;
  taken.assign(bands.Count(), false);
  for (int t = 1; t <= FlightPlanner::kHorizonTicks; ++t) {
    f.v.y += rules.gravity * kTick;
    f.p = f.p + f.v * kTick;
    if (f.p.x - view.radius <= view.wallLeft && f.v.x <= 0) {
      f.dir = 1;
      f.v = {rules.wallSide, rules.wallUp};
    } else if (f.p.x + view.radius >= view.wallRight && f.v.x >= 0) {
      f.dir = -1;
      f.v = {-rules.wallSide, rules.wallUp};
    }
    for (const int i : bands.At(f.p.y)) {
      const SeenShape& s = bands.Shape(i);
      const float gap = s.GapTo(f.p, r, static_cast<float>(t) * kTick);
      if (s.kind == SeenShape::Kind::Deadly) {
        out.clearance = std::min(out.clearance, gap);
        if (gap < 0) {
          out.killer = &s;
          return out;
        }
      } else if (gap < 0 && !taken[i]) {
        taken[i] = true;
        if (s.kind == SeenShape::Kind::Box) {
          f.dir = f.p.x < 0 ? 1 : -1;
          f.v = {rules.boxSide * f.dir, rules.boxUp};
        } else {
          ++out.pickups;
        }
      }
    }
    if (f.p.y < fallLine) return out;
    ++f.sinceTap;
    const bool first = t - 1 == rhythm.firstTap;
    const bool rhythmOn = rhythm.firstTap == kNoTap || t - 1 > rhythm.firstTap;
    if (f.sinceTap >= FlightPlanner::kMinTicksBetweenTaps &&
        (first || (rhythmOn && f.v.y < rhythm.tapBelow))) {
      f.v = {rules.flapSide * f.dir, rules.flapUp};
      f.sinceTap = 0;
      if (t == 1) out.tapsNext = true;
    }
    out.lived = t;
    out.height = f.p.y - view.position.y;
  }
  return out;
}
}  // namespace

FlightPlan FlightPlanner::Plan(const BotView& view, const FlightRules& rules, int ticksSinceTap, float fallLine,
                               float caution) const {
  const ShapeBands bands(view, view.radius + kMargin + kComfort);
  std::vector<bool> taken;
  Flyer start{view.position, view.velocity, view.velocity.x < 0 ? -1 : 1, ticksSinceTap};
  FlightPlan best;
  double bestScore = -1e18;
  Outcome bestOutcome;
  for (const float tapBelow : {3.0f, 0.0f, -3.0f})
    for (int first = kNoTap; first <= 30; first += first < 6 ? 1 : 3) {
      const Outcome o = Fly(view, rules, bands, start, {first, tapBelow}, fallLine, kMargin * caution, taken);
      if (o.Score(caution) > bestScore) {
        bestScore = o.Score(caution);
        bestOutcome = o;
      }
    }
  best.tapNow = bestOutcome.tapsNext;
  best.survives = bestOutcome.lived >= kHorizonTicks;
  best.danger = bestOutcome.killer;
  return best;
}

}  // namespace fc
