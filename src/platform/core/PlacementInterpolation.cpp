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

void PlacementInterpolation::Remember(const Scene& scene) {
  before_.resize(scene.SlotCount());
  for (Remembered& r : before_) r.generation = 0;
  scene.ForEachActiveObject([&](const SceneObject& o) {
    before_[o.Handle().index] = {o.Handle().generation, o.Local()};
  });
}

void PlacementInterpolation::Blend(Scene& scene, float alpha) {
  assert(blended_.empty() && "placements blended twice without a Restore");
  scene.ForEachActiveObject([&](SceneObject& o) {
    const ObjectHandle h = o.Handle();
    if (h.index >= before_.size() || before_[h.index].generation != h.generation) return;
    const Placement& from = before_[h.index].placement;
    const Placement& to = o.local_;
    if (Same(from, to)) return;
    const Vec3 move = to.position - from.position;
    if (std::abs(move.x) > kJumpPerTick || std::abs(move.y) > kJumpPerTick) return;
    blended_.push_back({&o, to});
    // Turns about x and y only mirror: they switch at once, as they do in the simulation.
    Placement shown = to;
    shown.position = Lerp(from.position, to.position, alpha);
    shown.rotation.z = LerpDegrees(from.rotation.z, to.rotation.z, alpha);
    shown.scale = Lerp(from.scale, to.scale, alpha);
    o.local_ = shown;
    o.InvalidateWorld();
  });
}

void PlacementInterpolation::Restore() {
  for (const Blended& b : blended_) {
    b.object->local_ = b.actual;
    b.object->InvalidateWorld();
  }
  blended_.clear();
}

}  // namespace fc
