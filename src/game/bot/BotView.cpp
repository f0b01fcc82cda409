#include "game/bot/BotView.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/creatures/Piston.h"
#include "platform/core/Engine.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace fc {
namespace {
// A to-and-fro shorter than this is a shiver, not a swing worth a model.
constexpr float kSmallestSwing = 0.05f;
// Movement smaller than this between two looks is standing still.
constexpr float kStill = 0.01f;
// Half the shaft's width and more: a band this wide spans it whatever the walls.
constexpr float kShaftHalfWidth = 4;
// The gap to a hazard that is not there.
constexpr float kFar = 1e9f;
// A line drawn at most this thick, under a moving hazard, is the rail it rides.
constexpr float kRailThickness = 0.15f;

// What a tag makes an object to the bot's eye. Most objects are scenery, told at the first letter:
// the eye goes over every object at every look.
enum class Role { Scenery, LeftWall, RightWall, Deadly, Box, Burger, Pickup };
Role RoleOf(const std::string& tag) {
  if (tag.empty()) return Role::Scenery;
  switch (tag[0]) {
    case 'D': return tag == "DeadZone" ? Role::Deadly : Role::Scenery;
    case 'O': return tag == "Obstacle" ? Role::Deadly : Role::Scenery;
    case 'B': return tag == "Box" ? Role::Box : tag == "Burgar" || tag == "BurgarBig" ? Role::Burger : Role::Scenery;
    case 'J': return tag == "Jet" ? Role::Pickup : Role::Scenery;
    case 'P': return tag == "Powerup" ? Role::Pickup : Role::Scenery;
    case 'L': return tag == "LeftWall" ? Role::LeftWall : Role::Scenery;
    case 'R': return tag == "RightWall" ? Role::RightWall : Role::Scenery;
    default: return Role::Scenery;
  }
}

SeenShape::Kind KindOf(Role role) {
  switch (role) {
    case Role::Box: return SeenShape::Kind::Box;
    case Role::Burger: return SeenShape::Kind::Burger;
    case Role::Pickup: return SeenShape::Kind::Pickup;
    default: return SeenShape::Kind::Deadly;
  }
}

// The box around a set of local points, in the world.
void FitBox(const WorldTransform& world, const std::vector<Vec2>& points, SeenShape& shape) {
  Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (const Vec2 p : points) {
    const Vec2 w = world.Apply(p);
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
  }
  shape.centre = {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
  shape.half = {(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f};
}

// The shape of the object's first contact shape that is in the world; false when it has none.
bool ShapeOf(const SceneObject& object, SeenShape& shape) {
  const WorldTransform world = object.World();
  if (const auto* circle = object.Get<CircleCollider2D>(); circle && circle->IsActive()) {
    const Vec2 scale = world.Scale();
    shape.circle = true;
    shape.centre = world.Apply(circle->Offset());
    shape.radius = circle->Radius() * std::max(std::abs(scale.x), std::abs(scale.y));
    return true;
  }
  if (const auto* box = object.Get<BoxCollider2D>(); box && box->IsActive()) {
    const Vec2 o = box->Offset(), h = box->Size() * 0.5f;
    FitBox(world, {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}},
           shape);
    return true;
  }
  if (const auto* polygon = object.Get<PolygonCollider2D>(); polygon && polygon->IsActive()) {
    std::vector<Vec2> points = polygon->Points();
    for (Vec2& p : points) p = p + polygon->Offset();
    FitBox(world, points, shape);
    return true;
  }
  return false;
}

}  // namespace

float SeenShape::Travel::After(float at, float speed, float ahead) const {
  const float half = (hi - lo) * 0.5f;
  if (loKnown && hiKnown && halfPeriod > 0 && half > kSmallestSwing) {
    // As a swing mid - half cos(phase): the phase from where it is and which way it goes.
    const float mid = (lo + hi) * 0.5f;
    const float phase = std::acos(std::clamp((mid - at) / half, -1.0f, 1.0f)) * (speed < 0 ? -1.0f : 1.0f);
    return mid - half * std::cos(phase + kPi * ahead / halfPeriod);
  }
  float to = at + speed * ahead;
  if (hiKnown && to > hi) to = hi - (to - hi);
  if (loKnown && to < lo) to = lo + (lo - to);
  return to;
}

bool SeenShape::Strikes::MayStrike(float ahead) const {
  if (!periodic || since < 0) return true;
  const float s = since + ahead;
  if (every <= 0) return s < kLasts || s > kQuiet;
  const float phase = std::fmod(s, every);
  return phase < kLasts || phase > every - kEarly;
}

float SeenShape::GapTo(Vec2 p, float r, float ahead) const {
  return strikes.MayStrike(ahead) ? GapFrom(CentreAfter(ahead), p, r) : kFar;
}

namespace {
uint64_t IdOf(const SceneObject& object) {
  const ObjectHandle h = object.Handle();
  return (static_cast<uint64_t>(h.generation) << 32) | h.index;
}

// A hazard that rides a rail (its parent draws a thin line) turns short of the rail's ends by the
// rail's thickness: its ends along the rail are known at first sight.
void ReadRail(const SceneObject& object, SeenShape::Travel travel[2]) {
  const SceneObject* rail = object.Parent();
  const SpriteRenderer* line = rail ? rail->Get<SpriteRenderer>() : nullptr;
  if (!line) return;
  const Vec2 size = line->size;
  const int along = size.y > size.x ? 1 : 0;
  const float thick = along ? size.x : size.y, length = along ? size.y : size.x;
  if (thick > kRailThickness || length < 4 * thick) return;
  const float reach = length * 0.5f - thick;
  const WorldTransform world = rail->World();
  const Vec2 a = world.Apply(along ? Vec2{0, -reach} : Vec2{-reach, 0});
  const Vec2 b = world.Apply(along ? Vec2{0, reach} : Vec2{reach, 0});
  const float ends[2] = {along ? a.y : a.x, along ? b.y : b.x};
  travel[along].lo = std::min(ends[0], ends[1]);
  travel[along].hi = std::max(ends[0], ends[1]);
  travel[along].loKnown = travel[along].hiKnown = true;
}

// The deadly part of a creature or a piston ("Hurt", a plunger) goes by its owner's name, so
// that a death is put down to the dog and not to its bite.
const std::string& NameOf(const SceneObject& object) {
  const SceneObject* owner = object.Parent();
  const bool part = owner && (owner->Tag() == "Creature" || owner->Get<Piston>());
  return part ? owner->Name() : object.Name();
}

}  // namespace

SceneObject* BotEyes::Find(Scene& scene, std::string_view tag, ObjectHandle& seen) {
  if (SceneObject* known = scene.Get(seen); known && known->Tag() == tag) return known;
  SceneObject* found = scene.FindByTag(tag);
  seen = found ? found->Handle() : ObjectHandle{};
  return found;
}

BotView BotEyes::Look(Engine& engine) {
  BotView view;
  Scene& scene = engine.GetScene();
  if (const SceneObject* camera = Find(scene, "MainCamera", camera_)) {
    view.cameraY = camera->Position().y;
    if (const Camera* lens = camera->Get<Camera>()) view.viewHalfHeight = lens->viewSize;
  }
  if (const SceneObject* character = Find(scene, "Player", character_)) {
    view.characterSeen = true;
    view.position = {character->Position().x, character->Position().y};
    if (const auto* body = character->Get<Rigidbody2D>()) view.velocity = body->Velocity();
    if (const auto* circle = character->Get<CircleCollider2D>()) view.radius = circle->Radius();
  }
  const float bottom = view.cameraY - view.viewHalfHeight, top = view.cameraY + view.viewHalfHeight;
  bool leftSeen = false, rightSeen = false;
  tracksNow_.clear();
  const float since = static_cast<float>(engine.Time().frameCount - lastLook_) * engine.Time().fixedDeltaTime;
  const double now = engine.Time().time;
  scene.ForEachActiveObject([&](SceneObject& object) {
    const Role role = RoleOf(object.Tag());
    if (role == Role::Scenery) return;
    if (const SceneObject* piston = object.Parent(); role == Role::Deadly && piston && piston->Get<Piston>()) {
      SeePiston(object, *piston, now, view);
      return;
    }
    const bool left = role == Role::LeftWall, right = role == Role::RightWall;
    SeenShape shape;
    if (!ShapeOf(object, shape)) return;
    const float halfHeight = shape.circle ? shape.radius : shape.half.y;
    if (shape.centre.y + halfHeight < bottom || shape.centre.y - halfHeight > top) return;
    if (left || right) {
      // The walls of every block in view stand in one line; the innermost face is the one met.
      const float face = left ? shape.centre.x + shape.half.x : shape.centre.x - shape.half.x;
      if (left) view.wallLeft = leftSeen ? std::max(view.wallLeft, face) : face;
      if (right) view.wallRight = rightSeen ? std::min(view.wallRight, face) : face;
      (left ? leftSeen : rightSeen) = true;
      return;
    }
    shape.kind = KindOf(role);
    shape.name = NameOf(object);
    shape.id = IdOf(object);
    Track track{shape.centre, {}, {}, {}};
    // The browser's C++ library has no ranges::lower_bound or ranges::sort.
    const auto before = std::lower_bound(tracks_.begin(), tracks_.end(), shape.id,
                                         [](const SeenTrack& t, uint64_t id) { return t.first < id; });
    if (before != tracks_.end() && before->first == shape.id && since > 0) {
      track = before->second;
      track.velocity = (shape.centre - track.centre) * (1.0f / since);
      const float was[2] = {before->second.velocity.x, before->second.velocity.y};
      const float is[2] = {track.velocity.x, track.velocity.y};
      const float at[2] = {track.centre.x, track.centre.y};
      for (int axis = 0; axis < 2; ++axis) {
        const bool atHi = was[axis] > 0 && is[axis] <= 0, atLo = was[axis] < 0 && is[axis] >= 0;
        if (!atHi && !atLo) continue;
        SeenShape::Travel& travel = track.travel[axis];
        (atHi ? travel.hi : travel.lo) = at[axis];
        (atHi ? travel.hiKnown : travel.loKnown) = true;
        Track::Turn& turn = track.lastTurn[axis];
        if (turn.seen && turn.atHi != atHi) travel.halfPeriod = static_cast<float>(now - turn.time);
        turn = {true, atHi, now};
      }
      track.centre = shape.centre;
    } else if (shape.kind == SeenShape::Kind::Deadly) {
      ReadRail(object, track.travel);
    }
    shape.velocity = track.velocity;
    shape.travel[0] = track.travel[0];
    shape.travel[1] = track.travel[1];
    tracksNow_.push_back({shape.id, track});
    view.shapes.push_back(shape);
  });
  std::sort(tracksNow_.begin(), tracksNow_.end(),
            [](const SeenTrack& a, const SeenTrack& b) { return a.first < b.first; });
  std::swap(tracks_, tracksNow_);
  pistons_ = std::move(pistonsNow_);
  pistonsNow_.clear();
  lastLook_ = engine.Time().frameCount;
  return view;
}

// A piston is seen as the band its plungers sweep, wall to wall (closed, they leave a slit no
// character passes), deadly while they shoot inwards. A strike begins when a plunger is seen
// leaving the wall; after it the plungers draw back and rest, and the piston is safe until the
// next, which comes at the pace seen between two.
void BotEyes::SeePiston(const SceneObject& plunger, const SceneObject& piston, double now, BotView& view) {
  const uint64_t id = IdOf(piston);
  if (pistonsNow_.contains(id)) return;  // its other plunger, the mirror of the first
  const auto* plate = plunger.Get<BoxCollider2D>();
  if (!plate) return;
  const WorldTransform world = plunger.World();
  const float halfHeight = plate->Size().y * 0.5f * std::abs(world.Scale().y);
  const Vec2 at = world.Apply(plate->Offset());
  const float bottom = view.cameraY - view.viewHalfHeight, top = view.cameraY + view.viewHalfHeight;
  if (at.y + halfHeight < bottom || at.y - halfHeight > top) return;
  PistonTrack track;
  const float reach = std::abs(at.x - piston.World().origin.x);
  if (const auto before = pistons_.find(id); before != pistons_.end()) {
    track = before->second;
    // Two looks in a row: a plunger that settles back into its rest is no strike.
    track.inwardLooks = reach < track.reach - kStill ? track.inwardLooks + 1 : 0;
    if (track.inwardLooks == 2) {
      if (track.struckAt >= 0) track.every = now - track.struckAt;
      track.struckAt = now;
    }
  }
  track.reach = reach;
  pistonsNow_[id] = track;

  SeenShape band;
  band.kind = SeenShape::Kind::Deadly;
  band.centre = {(view.wallLeft + view.wallRight) * 0.5f, at.y};
  band.half = {kShaftHalfWidth, halfHeight};
  band.strikes = {true, track.struckAt >= 0 ? static_cast<float>(now - track.struckAt) : -1,
                  static_cast<float>(track.every)};
  band.name = piston.Name();
  band.id = id;
  view.shapes.push_back(band);
}

}  // namespace fc
