/*
 * Turns collider geometry into Box2D shape pieces and keeps the physics world informed of changes.
 * ShapeBuilder maps local points into the body's frame, rejects what Box2D cannot build and
 * appends the rest to the caller's list. Collider2D holds the fields common to all kinds; a change
 * marks the shape dirty and notifies the world, but only while the shape is registered there.
 */
#include "platform/physics/Collider2D.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Polygons.h"
#include "platform/physics/ShapePiece.h"

namespace fc {
namespace {
// Box2D merges corners closer than this and cannot build a polygon from less area.
constexpr float kMinLength = b2_linearSlop;
constexpr float kMinArea = b2_linearSlop * b2_linearSlop;

float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
}  // namespace

void ShapeBuilder::Degenerate(const char* what) const {
  LogOnce(LogLevel::Warning, fmt::format("{}: {} is left out of the physics world", owner_.Path(), what));
}

// A Box2D circle cannot become an ellipse, so the longer of the two transformed axes sets the
// radius: scale (2, 3) with radius 0.5 gives 1.5. Lengths ignore sign, so mirroring has no effect.
void ShapeBuilder::Circle(Vec2 center, float radius) {
  const Vec2 c = toBody_.Apply(center);
  const float scale = std::max(std::hypot(toBody_.a, toBody_.b), std::hypot(toBody_.c, toBody_.d));
  const float r = radius * scale;
  // The negated comparison also rejects a radius that is not a number.
  if (!(r >= kMinLength) || !std::isfinite(r) || !std::isfinite(c.x) || !std::isfinite(c.y))
    return Degenerate("a circle with no radius");
  ShapePiece piece;
  piece.type = b2Shape::e_circle;
  piece.circle.m_p.Set(c.x, c.y);
  piece.circle.m_radius = r;
  out_.push_back(piece);
}

void ShapeBuilder::Edge(Vec2 a, Vec2 b) {
  const Vec2 p = toBody_.Apply(a), q = toBody_.Apply(b);
  // One sum checks all four coordinates, since an infinity or NaN in any of them leaves the sum
  // non-finite.
  if (!(Distance(p, q) >= kMinLength) || !std::isfinite(p.x + p.y + q.x + q.y))
    return Degenerate("an edge of no length");
  ShapePiece piece;
  piece.type = b2Shape::e_edge;
  piece.edge.SetTwoSided(b2Vec2(p.x, p.y), b2Vec2(q.x, q.y));
  out_.push_back(piece);
}

// Near-duplicate neighbours are dropped first, including a last corner that repeats the first. The
// outline is then put in counter-clockwise order and becomes one piece if it is convex and within
// Box2D's corner limit, or else a set of triangles.
void ShapeBuilder::Polygon(const std::vector<Vec2>& points) {
  std::vector<Vec2> corners;
  for (Vec2 p : points) {
    const Vec2 q = toBody_.Apply(p);
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) return Degenerate("a polygon with a corner at no number");
    if (corners.empty() || Distance(corners.back(), q) >= kMinLength) corners.push_back(q);
  }
  while (corners.size() > 1 && Distance(corners.front(), corners.back()) < kMinLength) corners.pop_back();
  const float area = SignedArea(corners);
  if (corners.size() < 3 || !(std::abs(area) >= kMinArea)) return Degenerate("a polygon with no area");
  if (area < 0) std::reverse(corners.begin(), corners.end());  // mirrored, or written clockwise

  if (corners.size() <= b2_maxPolygonVertices && IsConvex(corners)) return Convex(corners);
  // Slivers among the triangles are skipped, so the count tells whether any piece was made at all.
  const size_t before = out_.size();
  for (const auto& t : Triangulate(corners))
    if (std::abs(SignedArea({t[0], t[1], t[2]})) >= kMinArea) Convex({t[0], t[1], t[2]});
  if (out_.size() == before) Degenerate("a polygon with no area");
}

// The buffer has a fixed size and is not checked here: callers must pass at most
// b2_maxPolygonVertices corners.
void ShapeBuilder::Convex(const std::vector<Vec2>& bodyPoints) {
  b2Vec2 v[b2_maxPolygonVertices];
  const int n = static_cast<int>(bodyPoints.size());
  for (int i = 0; i < n; ++i) v[i].Set(bodyPoints[i].x, bodyPoints[i].y);
  ShapePiece piece;
  piece.type = b2Shape::e_polygon;
  piece.polygon.Set(v, n);
  out_.push_back(piece);
}

// The visitor may write to the fields, so old values are compared with new ones and the shape is
// rebuilt only on a real difference. The enabled flag goes through a local copy and is applied
// last, when the other fields are already settled.
void Collider2D::Fields(FieldVisitor& v) {
  bool on = Enabled();
  const bool trigger = isTrigger_;
  const float friction = friction_, bounciness = bounciness_, density = density_;
  const Vec2 offset = offset_;
  v("enabled", on);
  v("isTrigger", isTrigger_);
  v("friction", friction_);
  v("bounciness", bounciness_);
  v("density", density_);
  v("offset", offset_);
  bool changed = ShapeFields(v);
  // Also catches NaN. The correction precedes the comparison below, so a density of -1 read over
  // an old 0 counts as no change.
  if (!(density_ >= 0)) {
    LogWarning("{}, {}: density {} is below 0; using 0", Object().Path(), ClassName(), density_);
    density_ = 0;
  }
  changed |= trigger != isTrigger_ || friction != friction_ || bounciness != bounciness_ || density != density_ ||
             offset != offset_;
  if (changed) GeometryChanged();
  if (on != Enabled()) SetEnabled(on);
}

void Collider2D::SetTrigger(bool trigger) {
  isTrigger_ = trigger;
  GeometryChanged();
}
void Collider2D::SetFriction(float friction) {
  friction_ = friction;
  GeometryChanged();
}
void Collider2D::SetBounciness(float bounciness) {
  bounciness_ = bounciness;
  GeometryChanged();
}
void Collider2D::SetDensity(float density) {
  density_ = density >= 0 ? density : 0;
  GeometryChanged();
}
void Collider2D::SetOffset(Vec2 offset) {
  offset_ = offset;
  GeometryChanged();
}

// An unregistered shape just keeps the dirty flag; registered_ also guards world_, which may be
// null.
void Collider2D::GeometryChanged() {
  dirty_ = true;
  if (registered_) world_->ShapeChanged(*this);
}

void Collider2D::OnEnable() {
  world_ = GetEngine().GetService<PhysicsWorld>();
  if (!world_) {
    LogOnce(LogLevel::Warning, "contact shapes are inert: the engine has no physics world");
    return;
  }
  world_->AddShape(*this);
}

void Collider2D::OnDisable() {
  if (registered_) world_->RemoveShape(*this);
}

// Sync runs before fixtures_ is read because the world maintains that list. A concave polygon has
// several fixtures, and a hit in any one is enough.
bool Collider2D::OverlapPoint(Vec2 worldPoint) {
  if (!registered_) return false;
  world_->Sync();
  for (b2Fixture* f : fixtures_)
    if (f->TestPoint(b2Vec2(worldPoint.x, worldPoint.y))) return true;
  return false;
}

void Collider2D::RefreshFilter() {
  if (registered_) world_->Refilter(*this);
}

}  // namespace fc
