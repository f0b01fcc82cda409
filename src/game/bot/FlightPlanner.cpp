#include "game/bot/FlightPlanner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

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
  int firstTap = 0;       // the tick of its first tap; 0: none
  const SeenShape* killer = nullptr;
  double Score(float caution) const {
    return lived * 1000.0 + std::min(clearance, kComfort) * 400.0 * caution + height * 20.0 + pickups * 8.0;
  }
};

}  // namespace

// The shapes in reach, filed by the heights they may take within the horizon, so that each
// tick of a future looks only at the few that could be where the character is; and where each of
// them stands at each tick, worked out the first time a future asks and kept for the others.
class ShapeBands {
 public:
  static constexpr float kBand = 0.5f;
  static constexpr float kBelow = 4, kAbove = 10;
  static constexpr int kTicks = FlightPlanner::kHorizonTicks + 1;

  struct Placed {
    Vec2 centre;
    bool there = false;  // may be where it could kill (a piston between strikes is not)
    bool known = false;
  };
  // What a future asks of a shape at each tick, kept side by side for the many asks.
  struct Outline {
    Vec2 half;
    float radius;
    bool circle;
    SeenShape::Kind kind;
    float GapFrom(Vec2 c, Vec2 p, float r, float within) const {
      return SeenShape::OutlineGap(circle, radius, half, c, p, r, within);
    }
  };

  void Fill(const BotView& view, float reach) {
    base_ = view.position.y - kBelow;
    shapes_.clear();
    outlines_.clear();
    for (std::vector<int>& band : bands_) band.clear();
    const float horizon = FlightPlanner::kHorizonTicks * kTick;
    for (const SeenShape& s : view.shapes) {
      const float h = (s.circle ? s.radius : s.half.y) + std::abs(s.velocity.y) * horizon + reach;
      const int lo = Band(s.centre.y - h), hi = Band(s.centre.y + h);
      if (hi < 0 || lo >= kCount) continue;
      const int index = static_cast<int>(shapes_.size());
      shapes_.push_back(&s);
      outlines_.push_back({s.half, s.radius, s.circle, s.kind});
      for (int b = std::max(lo, 0); b <= std::min(hi, kCount - 1); ++b) bands_[b].push_back(index);
    }
    placed_.assign(shapes_.size() * kTicks, Placed{});
  }
  size_t Count() const { return shapes_.size(); }
  const SeenShape& Shape(int index) const { return *shapes_[index]; }
  const Outline& OutlineOf(int index) const { return outlines_[index]; }
  // The shapes that may be at height `y`, by index.
  const std::vector<int>& At(float y) const {
    static const std::vector<int> kNone;
    const int b = Band(y);
    return b >= 0 && b < kCount ? bands_[b] : kNone;
  }
  const Placed& Where(int index, int tick) {
    Placed& p = placed_[static_cast<size_t>(index) * kTicks + tick];
    if (!p.known) {
      const SeenShape& s = *shapes_[index];
      const float ahead = static_cast<float>(tick) * kTick;
      p = {s.CentreAfter(ahead), s.strikes.MayStrike(ahead), true};
    }
    return p;
  }

 private:
  static constexpr int kCount = static_cast<int>((kBelow + kAbove) / kBand);
  // Every height below the lowest band is band -1: the truncation needs no floor.
  int Band(float y) const {
    const float band = (y - base_) / kBand;
    return band < 0 ? -1 : static_cast<int>(band);
  }
  float base_ = 0;
  std::vector<const SeenShape*> shapes_;
  std::vector<Outline> outlines_;
  std::vector<int> bands_[kCount];
  std::vector<Placed> placed_;
};

namespace {
// Where a future stands and what it has met so far.
struct Course {
  Flyer f;
  Outcome out;
  uint64_t taken = 0;  // the boxes and pickups met, by filed index (the first 64)
};

struct Future {
  Rhythm rhythm;
  size_t index;  // where its outcome goes
};

// Flies every future at once: futures that tap alike fly alike, so a group of them is flown as
// one until its members decide differently, and splits there in two.
class Flight {
 public:
  Flight(const BotView& view, const FlightRules& rules, ShapeBands& bands, float fallLine, float margin,
         std::vector<Outcome>& outcomes)
      : view_(view), rules_(rules), bands_(bands), fallLine_(fallLine), r_(view.radius + margin), outcomes_(outcomes) {}

  void Fly(Course c, int t, std::span<Future> group) {
    for (; t <= FlightPlanner::kHorizonTicks; ++t) {
      if (!Advance(c, t)) break;
      // Until the thumb may tap again the group flies as one.
      if (c.f.sinceTap < FlightPlanner::kMinTicksBetweenTaps) {
        Decide(c, t, false);
        continue;
      }
      const auto tapping = std::partition(group.begin(), group.end(),
                                          [&](const Future& f) { return Taps(c.f, t, f.rhythm); });
      const size_t taps = static_cast<size_t>(tapping - group.begin());
      const bool allTap = taps == group.size();
      if (taps > 0 && !allTap) {
        Course tapped = c;
        Decide(tapped, t, true);
        Fly(tapped, t + 1, group.first(taps));
        group = group.subspan(taps);
      }
      Decide(c, t, allTap);
    }
    for (const Future& f : group) outcomes_[f.index] = c.out;
  }

 private:
  // One tick of flight; false when the future ends in it.
  bool Advance(Course& c, int t) const {
    Flyer& f = c.f;
    f.v.y += rules_.gravity * kTick;
    f.p = f.p + f.v * kTick;
    if (f.p.x - view_.radius <= view_.wallLeft && f.v.x <= 0) {
      f.dir = 1;
      f.v = {rules_.wallSide, rules_.wallUp};
    } else if (f.p.x + view_.radius >= view_.wallRight && f.v.x >= 0) {
      f.dir = -1;
      f.v = {-rules_.wallSide, rules_.wallUp};
    }
    for (const int i : bands_.At(f.p.y)) {
      const ShapeBands::Outline& s = bands_.OutlineOf(i);
      const ShapeBands::Placed& at = bands_.Where(i, t);
      if (!at.there) continue;
      const bool deadly = s.kind == SeenShape::Kind::Deadly;
      if (!deadly && i >= 64) continue;
      // Closer than comfort is all a future's score asks of a deadly shape; of the others, touching.
      const float gap = s.GapFrom(at.centre, f.p, r_, deadly ? kComfort : 0);
      if (deadly) {
        c.out.clearance = std::min(c.out.clearance, gap);
        if (gap < 0) {
          c.out.killer = &bands_.Shape(i);
          return false;
        }
      } else if (const uint64_t bit = uint64_t{1} << i; gap < 0 && !(c.taken & bit)) {
        c.taken |= bit;
        if (s.kind == SeenShape::Kind::Box) {
          f.dir = f.p.x < 0 ? 1 : -1;
          f.v = {rules_.boxSide * f.dir, rules_.boxUp};
        } else {
          ++c.out.pickups;
        }
      }
    }
    if (f.p.y < fallLine_) return false;
    ++f.sinceTap;
    return true;
  }

  static bool Taps(const Flyer& f, int t, const Rhythm& rhythm) {
    const bool first = t - 1 == rhythm.firstTap;
    const bool rhythmOn = rhythm.firstTap == kNoTap || t - 1 > rhythm.firstTap;
    return f.sinceTap >= FlightPlanner::kMinTicksBetweenTaps && (first || (rhythmOn && f.v.y < rhythm.tapBelow));
  }

  void Decide(Course& c, int t, bool tap) const {
    if (tap) {
      c.f.v = {rules_.flapSide * c.f.dir, rules_.flapUp};
      c.f.sinceTap = 0;
      if (t == 1) c.out.tapsNext = true;
      if (c.out.firstTap == 0) c.out.firstTap = t;
    }
    c.out.lived = t;
    c.out.height = c.f.p.y - view_.position.y;
  }

  const BotView& view_;
  const FlightRules& rules_;
  ShapeBands& bands_;
  const float fallLine_, r_;
  std::vector<Outcome>& outcomes_;
};
}  // namespace

FlightPlanner::FlightPlanner() : bands_(std::make_unique<ShapeBands>()) {}
FlightPlanner::~FlightPlanner() = default;

FlightPlan FlightPlanner::Plan(const BotView& view, const FlightRules& rules, int ticksSinceTap, float fallLine,
                               float caution) const {
  ShapeBands& bands = *bands_;
  bands.Fill(view, view.radius + kMargin + kComfort);
  // Every future, in the order they are judged: of two that score the same, the first wins.
  std::vector<Future> futures;
  for (const float tapBelow : {3.0f, 0.0f, -3.0f})
    for (int first = kNoTap; first <= 30; first += first < 6 ? 1 : 3) futures.push_back({{first, tapBelow}, futures.size()});
  std::vector<Outcome> outcomes(futures.size());
  Flight(view, rules, bands, fallLine, kMargin * caution, outcomes)
      .Fly({{view.position, view.velocity, view.velocity.x < 0 ? -1 : 1, ticksSinceTap}, {}, 0}, 1, futures);
  FlightPlan best;
  double bestScore = -1e18;
  Outcome bestOutcome;
  for (const Outcome& o : outcomes)
    if (o.Score(caution) > bestScore) {
      bestScore = o.Score(caution);
      bestOutcome = o;
    }
  best.tapNow = bestOutcome.tapsNext;
  best.firstTap = bestOutcome.firstTap;
  best.survives = bestOutcome.lived >= kHorizonTicks;
  best.danger = bestOutcome.killer;
  return best;
}

}  // namespace fc
