#include "platform/core/PlacementInterpolation.h"

#include <cassert>
#include <cmath>

#include "platform/core/Scene.h"

namespace fc {
namespace {
// Farther than this in one tick (120 units a second) is a jump, not motion.
constexpr float kJumpPerTick = 2.0f;

bool Same(const Placement& a, const Placement& b) {
  auto same = [](Vec3 p, Vec3 q) { return p.x == q.x && p.y == q.y && p.z == q.z; };
  return same(a.position, b.position) && same(a.rotation, b.rotation) && same(a.scale, b.scale);
}

// The shorter way round from `from` to `to`, `t` of the way.
float LerpDegrees(float from, float to, float t) {
  const float turn = std::remainder(to - from, 360.0f);
  return to - turn * (1 - t);
}
}  // namespace

void PlacementInterpolation::Remember() {
  ++tick_;
  before_.clear();
}

void PlacementInterpolation::Note(SceneObject& o) {
  // Nothing moves an object without a note first, so the first note of a tick sees where it
  // stood as the tick began. An object that comes into play in the tick is noted and not kept:
  // it is shown where it is, as one made in the tick.
  if (o.placementNoted_ == tick_) return;
  o.placementNoted_ = tick_;
  if (o.activeInHierarchy_) before_.push_back({o.handle_, o.local_});
}

void PlacementInterpolation::Blend(Scene& scene, float alpha) {
  assert(blended_.empty() && "placements blended twice without a Restore");
  for (const Remembered& r : before_) {
    SceneObject* found = scene.Get(r.object);
    if (!found || !found->ActiveInHierarchy()) continue;
    SceneObject& o = *found;
    const Placement& from = r.placement;
    const Placement& to = o.local_;
    if (Same(from, to)) continue;
    const Vec3 move = to.position - from.position;
    if (std::abs(move.x) > kJumpPerTick || std::abs(move.y) > kJumpPerTick) continue;
    blended_.push_back({&o, to});
    // Turns about x and y only mirror: they switch at once, as they do in the simulation.
    Placement shown = to;
    shown.position = Lerp(from.position, to.position, alpha);
    shown.rotation.z = LerpDegrees(from.rotation.z, to.rotation.z, alpha);
    shown.scale = Lerp(from.scale, to.scale, alpha);
    o.local_ = shown;
    o.InvalidateWorld();
  }
}

void PlacementInterpolation::Restore() {
  for (const Blended& b : blended_) {
    b.object->local_ = b.actual;
    b.object->InvalidateWorld();
  }
  blended_.clear();
}

}  // namespace fc
