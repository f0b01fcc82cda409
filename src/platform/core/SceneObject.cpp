/*
 * Works out where an object stands in the world and keeps that answer, its links to parent and
 * children, and its active state consistent. World() composes local placements up the parent chain
 * and caches the result. Local setters note the old state, write, then mark the whole subtree
 * changed; SetPosition ends in the same path, while moves by physics only drop the caches. The
 * scene's change count is raised by each of these, so PhysicsWorld can skip a pass when nothing
 * moved.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cassert>

#include "platform/core/PlacementInterpolation.h"
#include "platform/core/Scene.h"

namespace fc {
namespace {
WorldTransform LocalTransform(const Placement& p) {
  const float rad = p.rotation.z * kDegToRad;
  float sx = p.scale.x, sy = p.scale.y;
  // Only the cosine's sign counts: 180 about y flips x, while 60 (cosine 0.5) leaves the width as
  // it was.
  if (std::cos(p.rotation.y * kDegToRad) < 0) sx = -sx;
  if (std::cos(p.rotation.x * kDegToRad) < 0) sy = -sy;
  const float cs = std::cos(rad), sn = std::sin(rad);
  return {cs * sx, sn * sx, -sn * sy, cs * sy, p.position};
}

Vec2 InverseApply(const WorldTransform& t, Vec2 world) {
  const float det = t.a * t.d - t.c * t.b;
  // A parent scaled to almost nothing has no inverse; the local origin stands in for a division by
  // nearly zero.
  if (std::abs(det) < 1e-12f) return {0, 0};
  const Vec2 p{world.x - t.origin.x, world.y - t.origin.y};
  return {(t.d * p.x - t.c * p.y) / det, (-t.b * p.x + t.a * p.y) / det};
}
}  // namespace

WorldTransform WorldTransform::Then(const WorldTransform& l) const {
  const Vec2 o = Apply(l.origin.XY());
  // Depth only adds up; the parent's scale and rotation never touch it.
  return {a * l.a + c * l.b, b * l.a + d * l.b, a * l.c + c * l.d, b * l.c + d * l.d,
          Vec3{o.x, o.y, origin.z + l.origin.z}};
}

float WorldTransform::RotationDegrees() const { return std::atan2(b, a) * kRadToDeg; }

Vec2 WorldTransform::Scale() const {
  const float det = a * d - c * b;
  // A mirror is always reported on x: a local scale of (2, -3) comes back as (-2, 3), and two
  // flips cancel out.
  return {std::sqrt(a * a + b * b) * (det < 0 ? -1.0f : 1.0f), std::sqrt(c * c + d * d)};
}

WorldTransform SceneObject::World() const {
  if (!worldValid_) {
    const WorldTransform local = LocalTransform(local_);
    world_ = parent_ ? parent_->World().Then(local) : local;
    worldValid_ = true;
  }
  return world_;
}

void SceneObject::InvalidateWorld() const {
  if (!worldValid_) return;
  worldValid_ = false;
  for (const auto* child : children_) child->InvalidateWorld();
}

Vec3 SceneObject::Position() const { return World().origin; }

float SceneObject::Rotation() const {
  // Summed rather than read from the matrix, so mirroring does not disturb it and it does not
  // wrap: 350 under 20 gives 370.
  return parent_ ? parent_->Rotation() + local_.rotation.z : local_.rotation.z;
}

void SceneObject::NoteBeforeChange() {
  if (PlacementInterpolation* log = scene_->PlacementLog()) log->Note(*this);
}

void SceneObject::SetLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  // PhysicsWorld::Sync returns early while this count stands still, so without it a new layer
  // would not reach the shape's filter.
  scene_->CountPlacementChange();
}

void SceneObject::MarkPlacementChanged() {
  ++placementVersion_;
  scene_->CountPlacementChange();
  worldValid_ = false;
  // Goes down even where the cache is already invalid, because a shape on a child follows its own
  // object's version.
  for (auto* child : children_) child->MarkPlacementChanged();
}

void SceneObject::SetLocalPosition(Vec3 p) {
  NoteBeforeChange();
  local_.position = p;
  MarkPlacementChanged();
}
void SceneObject::SetLocalRotation(Vec3 degrees) {
  NoteBeforeChange();
  local_.rotation = degrees;
  MarkPlacementChanged();
}
void SceneObject::SetLocalScale(Vec3 s) {
  NoteBeforeChange();
  local_.scale = s;
  MarkPlacementChanged();
}

void SceneObject::SetPosition(Vec3 world) {
  if (!parent_) return SetLocalPosition(world);
  const WorldTransform pt = parent_->World();
  const Vec2 xy = InverseApply(pt, world.XY());
  // Inverts the sum in Then: world depth 3 under a parent at 5 is stored as -2.
  SetLocalPosition({xy.x, xy.y, world.z - pt.origin.z});
}

void SceneObject::SetPlacementFromPhysics(Vec2 worldPosition, float degrees) {
  NoteBeforeChange();
  if (parent_) {
    const WorldTransform pt = parent_->World();
    const Vec2 xy = InverseApply(pt, worldPosition);
    local_.position.x = xy.x;
    local_.position.y = xy.y;
    local_.rotation.z = degrees - parent_->Rotation();
  } else {
    local_.position.x = worldPosition.x;
    local_.position.y = worldPosition.y;
    local_.rotation.z = degrees;
  }
  // Children follow without a version bump of their own: only code's moves bump it.
  InvalidateWorld();
  // Still counted, so that the next Sync looks at bodies below this object, which were carried
  // along.
  scene_->CountPlacementChange();
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
  assert(parent != this && "an object cannot be its own parent");
  if (parent == parent_) return;
  // Must be read before relinking; afterwards it could be worked out from the new parent.
  const Vec3 world = Position();
  SceneObject* old = parent_;
  if (old) std::erase(old->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  scene_->OnParentChanged(*this, old);
  if (keepWorldPosition) SetPosition(world);
  // Needed without keepWorldPosition too: the same local values now mean another place in the
  // world.
  MarkPlacementChanged();
  if (!staged_ && !prototype_) RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::RaiseAboveSiblings() {
  if (!parent_) return;
  std::vector<SceneObject*>& siblings = parent_->children_;
  std::erase(siblings, this);
  siblings.push_back(this);
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty() && at) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts and "." stay on the current object, so "./A//B" finds the same child as "A/B",
    // and an empty path returns this object.
    if (part.empty() || part == ".") continue;
    const SceneObject* next = nullptr;
    for (auto* c : at->children_)
      if (c->name_ == part) {
        next = c;
        break;
      }
    at = next;
  }
  return const_cast<SceneObject*>(at);
}

std::string SceneObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& ref = *component;
  // The owner is set before the scene hears of the component, which may then ask for its object.
  ref.object_ = this;
  components_.push_back(std::move(component));
  if (!prototype_) scene_->OnComponentAdded(ref);
  return ref;
}

Component* SceneObject::GetByClassName(std::string_view className) const {
  for (auto& c : components_)
    if (c->ClassName() == className) return c.get();
  return nullptr;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Otherwise only the flag is stored; a root counts as having an active parent.
  if (!staged_ && !prototype_ && !removed_) RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::RefreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf_ && !staged_ && !prototype_;
  if (now != activeInHierarchy_) {
    NoteBeforeChange();
    activeInHierarchy_ = now;
    scene_->OnActiveChanged(*this, now);
  }
  // Children come after their parent's own change. The size is read again each round, so the loop
  // tolerates a list that grows meanwhile.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
}

}  // namespace fc
