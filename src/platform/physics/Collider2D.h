#pragma once
// Base of the contact shapes: BoxCollider2D, CircleCollider2D, PolygonCollider2D and
// EdgeCollider2D (Colliders.h).
//
// A shape moves with the Rigidbody2D on its own object or on its nearest parent; a shape with no
// body above it gets a static body of its own (walls, trigger areas), which follows its object
// when code moves it. The object's world scale applies to the shape's size. A trigger senses
// overlaps and pushes nothing. Switching the component off (SetEnabled(false), or "enabled":
// false in data) takes the shape out of the world: it reports nothing until it is switched on
// again, and then reports what it overlaps as new contacts.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

class b2Body;
class b2Fixture;

namespace fc {

class PhysicsWorld;
class Rigidbody2D;
struct ShapePiece;

// Collects a shape's geometry, given in its object's local units, as Box2D shapes in the frame
// of the body it belongs to. Degenerate pieces are logged once and left out.
class ShapeBuilder {
 public:
  ShapeBuilder(const WorldTransform& toBody, const SceneObject& owner, std::vector<ShapePiece>& out)
      : toBody_(toBody), owner_(owner), out_(out) {}
  void Circle(Vec2 center, float radius);
  void Polygon(const std::vector<Vec2>& points);  // any simple polygon; concave ones are split
  void Edge(Vec2 a, Vec2 b);
  // Logs, once per object and reason, a piece that cannot be built.
  void Degenerate(const char* what) const;

 private:
  void Convex(const std::vector<Vec2>& bodyPoints);
  WorldTransform toBody_;
  const SceneObject& owner_;
  std::vector<ShapePiece>& out_;
};

class Collider2D : public Component {
 public:
  // What a ComponentRef<Collider2D> field names in its messages: it binds any kind of shape.
  static constexpr std::string_view kClassName = "Collider2D";

  void Fields(FieldVisitor& v) final;
  void OnEnable() override;
  void OnDisable() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  float Friction() const { return friction_; }
  void SetFriction(float friction);
  float Bounciness() const { return bounciness_; }  // restitution, 0 to 1
  void SetBounciness(float bounciness);
  float Density() const { return density_; }  // mass per square metre
  void SetDensity(float density);
  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 offset);

  // The body this shape moves with; null for a shape with a static body of its own, or one not in
  // the world (switched off, or no physics world installed).
  Rigidbody2D* AttachedBody() const { return body_; }
  // Whether a world point lies inside the shape; edges and shapes out of the world contain none.
  bool OverlapPoint(Vec2 worldPoint);
  // Makes the shape's filter follow its object's layer at once; otherwise it follows at the next step.
  void RefreshFilter();

 protected:
  Collider2D() = default;
  // Each kind lists its own fields, saying whether any of them changed.
  virtual bool ShapeFields(FieldVisitor& v) = 0;
  virtual void Build(ShapeBuilder& out) const = 0;
  void GeometryChanged();

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  bool isTrigger_ = false;
  float friction_ = 0.4f;
  float bounciness_ = 0;
  float density_ = 1;
  Vec2 offset_;

  // Kept by the physics world while the shape is in it.
  bool registered_ = false;
  bool attached_ = false;  // fixtures made
  bool dirty_ = false;     // a field changed since they were made
  Rigidbody2D* body_ = nullptr;
  uint32_t parentChangesSeen_ = 0;  // the scene's count when body_ was last found
  b2Body* ownBody_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  WorldTransform toBody_;  // from the object's local units to the body's frame
  int filterLayer_ = 0;
};

}  // namespace fc
