/*
 * Supplies each collider kind's own geometry to the shared base: setters store a value and report
 * the change, ShapeFields reports whether a visitor altered it, and Build passes local shapes with
 * the offset applied to the ShapeBuilder.
 */
#include "platform/physics/Colliders.h"

namespace fc {

void BoxCollider2D::SetSize(Vec2 size) {
  size_ = size;
  GeometryChanged();
}
bool BoxCollider2D::ShapeFields(FieldVisitor& v) {
  const Vec2 before = size_;
  v("size", size_);
  return size_ != before;
}
// Size (2, 1) with offset (1, 0) spans x from 0 to 2 and y from -0.5 to 0.5. One negative side
// only reverses the corner order, which Polygon corrects.
void BoxCollider2D::Build(ShapeBuilder& out) const {
  const Vec2 o = Offset(), h = size_ * 0.5f;
  out.Polygon({{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}});
}

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  GeometryChanged();
}
bool CircleCollider2D::ShapeFields(FieldVisitor& v) {
  const float before = radius_;
  v("radius", radius_);
  return radius_ != before;
}
void CircleCollider2D::Build(ShapeBuilder& out) const { out.Circle(Offset(), radius_); }

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  GeometryChanged();
}
bool PolygonCollider2D::ShapeFields(FieldVisitor& v) {
  const std::vector<Vec2> before = points_;
  v("points", points_);
  return points_ != before;
}
// The offset is added in local units, so the object's scale and rotation apply to it too.
void PolygonCollider2D::Build(ShapeBuilder& out) const {
  std::vector<Vec2> moved = points_;
  for (Vec2& p : moved) p = p + Offset();
  out.Polygon(moved);
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  GeometryChanged();
}
bool EdgeCollider2D::ShapeFields(FieldVisitor& v) {
  const std::vector<Vec2> before = points_;
  v("points", points_);
  return points_ != before;
}
// Each neighbouring pair of points gives an edge, so four points give three and the ends stay
// unjoined.
void EdgeCollider2D::Build(ShapeBuilder& out) const {
  if (points_.size() < 2) out.Degenerate("an edge line of fewer than two points");
  for (size_t i = 1; i < points_.size(); ++i) out.Edge(points_[i - 1] + Offset(), points_[i] + Offset());
}

}  // namespace fc
