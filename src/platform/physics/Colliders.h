#pragma once
// The contact shapes. Sizes and points are in the object's local units (its world scale
// applies); every kind also has the common fields of Collider2D: "enabled", "isTrigger",
// "friction", "bounciness", "density", "offset".
#include <vector>

#include "platform/physics/Collider2D.h"

namespace fc {

class BoxCollider2D final : public Collider2D {
 public:
  FC_COMPONENT(BoxCollider2D)
  Vec2 Size() const { return size_; }
  void SetSize(Vec2 size);

 private:
  bool ShapeFields(FieldVisitor& v) override;
  void Build(ShapeBuilder& out) const override;
  Vec2 size_{1, 1};
};

class CircleCollider2D final : public Collider2D {
 public:
  FC_COMPONENT(CircleCollider2D)
  float Radius() const { return radius_; }
  void SetRadius(float radius);

 private:
  bool ShapeFields(FieldVisitor& v) override;
  void Build(ShapeBuilder& out) const override;
  float radius_ = 0.5f;
};

// A closed outline; concave outlines are split into convex pieces.
class PolygonCollider2D final : public Collider2D {
 public:
  FC_COMPONENT(PolygonCollider2D)
  const std::vector<Vec2>& Points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);

 private:
  bool ShapeFields(FieldVisitor& v) override;
  void Build(ShapeBuilder& out) const override;
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

// An open line through its points, solid from both sides; it encloses nothing, so it senses no
// point and a trigger edge senses only what crosses it.
class EdgeCollider2D final : public Collider2D {
 public:
  FC_COMPONENT(EdgeCollider2D)
  const std::vector<Vec2>& Points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);

 private:
  bool ShapeFields(FieldVisitor& v) override;
  void Build(ShapeBuilder& out) const override;
  std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace fc
