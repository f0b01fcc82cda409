#pragma once
// A physics body. Its contact shapes are the Collider2D components on its object and on the
// children below it (down to any child with a body of its own); their densities give its mass.
//
// The body is made when the component becomes active, at the object's world position and
// rotation, and goes away when the object is deactivated or removed or the component is
// switched off (velocities are kept for when it comes back). After each physics step a moving
// body writes its position and rotation back to its object; before each step, a body whose
// object was moved by code jumps to the object's new placement, keeping its velocity. A body on
// a child object keeps its place relative to its parent, moving with it (its own motion comes on
// top), so a trigger area on a child can have a body of its own that speaks for itself. A body
// that is not simulated neither moves nor takes part in any contact. With a fixed rotation,
// contacts and forces never turn the body.
//
// Fields in data: "bodyType" ("dynamic", "kinematic" or "static"), "simulated",
// "gravityScale", "velocity", "angularVelocity" (degrees per second), "fixedRotation",
// "linearDamping", "angularDamping".
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class b2Body;
class b2World;

namespace fc {

class PhysicsWorld;

class Rigidbody2D final : public Component {
 public:
  FC_COMPONENT(Rigidbody2D)
  enum class BodyType { Dynamic, Kinematic, Static };

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  BodyType Type() const { return state_.type; }
  void SetType(BodyType type);
  bool IsKinematic() const { return state_.type == BodyType::Kinematic; }
  bool Simulated() const { return state_.simulated; }
  void SetSimulated(bool simulated);
  float GravityScale() const { return state_.gravityScale; }
  void SetGravityScale(float scale);
  Vec2 Velocity() const;
  void SetVelocity(Vec2 velocity);
  float AngularVelocity() const;  // degrees per second, counter-clockwise
  void SetAngularVelocity(float degreesPerSecond);
  bool FixedRotation() const { return state_.fixedRotation; }
  void SetFixedRotation(bool fixed);
  float LinearDamping() const { return state_.linearDamping; }
  void SetLinearDamping(float damping);
  float AngularDamping() const { return state_.angularDamping; }
  void SetAngularDamping(float damping);

  // World position and rotation (degrees). Setting them moves body and object together at once.
  Vec2 Position() const;
  void SetPosition(Vec2 position);
  float Rotation() const;
  void SetRotation(float degrees);
  // Kilograms, from the densities and areas of its shapes.
  float Mass();

  // The Box2D body; null while the component is not in a physics world.
  b2Body* Body() const { return body_; }

 private:
  friend class PhysicsWorld;
  struct State {
    BodyType type = BodyType::Dynamic;
    bool simulated = true;
    float gravityScale = 1;
    Vec2 velocity;
    float angularVelocity = 0;  // degrees per second
    bool fixedRotation = false;
    float linearDamping = 0;
    float angularDamping = 0;
  };
  void Pull();  // the body's velocities into state_
  void Apply(const State& before);
  b2Body* MakeBody(b2World& world, Vec2 position, float degrees) const;

  State state_;
  std::string typeText_ = "dynamic";
  PhysicsWorld* world_ = nullptr;
  bool registered_ = false;
  b2Body* body_ = nullptr;
};

}  // namespace fc
