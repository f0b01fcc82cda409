/*
 * Keeps a body's settings in state_ and carries changes over to the Box2D body while there is one.
 * Without a body, the settings wait in state_ until MakeBody builds from them. Setters for type,
 * damping and the like save the old state, change one field and let Apply pass on the difference.
 * Velocities also change on the Box2D side, so Pull or a direct read fetches them from there.
 * Angles are degrees here and radians in Box2D, converted at each crossing.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace fc {
namespace {
// Dynamic leaves the switch and shares the final return, so a value outside the enum would also
// become dynamic.
b2BodyType ToBox2D(Rigidbody2D::BodyType type) {
  switch (type) {
    case Rigidbody2D::BodyType::Kinematic: return b2_kinematicBody;
    case Rigidbody2D::BodyType::Static: return b2_staticBody;
    case Rigidbody2D::BodyType::Dynamic: break;
  }
  return b2_dynamicBody;
}

const char* TypeText(Rigidbody2D::BodyType type) {
  switch (type) {
    case Rigidbody2D::BodyType::Kinematic: return "kinematic";
    case Rigidbody2D::BodyType::Static: return "static";
    case Rigidbody2D::BodyType::Dynamic: break;
  }
  return "dynamic";
}
}  // namespace

// Serves reading and writing alike: the visitor sees current values and may change them, and Apply
// then forwards what changed. Pull has to come before the snapshot; otherwise a written velocity
// equal to an outdated copy would look unchanged and not reach the body.
void Rigidbody2D::Fields(FieldVisitor& v) {
  Pull();
  const State before = state_;
  // Refilled on each visit because SetType changes only state_.type, not the text.
  typeText_ = TypeText(state_.type);
  v("bodyType", typeText_);
  v("simulated", state_.simulated);
  v("gravityScale", state_.gravityScale);
  v("velocity", state_.velocity);
  v("angularVelocity", state_.angularVelocity);
  v("fixedRotation", state_.fixedRotation);
  v("linearDamping", state_.linearDamping);
  v("angularDamping", state_.angularDamping);
  if (typeText_ == "dynamic") state_.type = BodyType::Dynamic;
  else if (typeText_ == "kinematic") state_.type = BodyType::Kinematic;
  else if (typeText_ == "static") state_.type = BodyType::Static;
  else {
    LogError("{}, Rigidbody2D: bodyType \"{}\" is not dynamic, kinematic or static; keeping {}", Object().Path(),
             typeText_, TypeText(state_.type));
    typeText_ = TypeText(state_.type);
  }
  Apply(before);
}

void Rigidbody2D::Pull() {
  if (!body_) return;
  const b2Vec2 v = body_->GetLinearVelocity();
  state_.velocity = {v.x, v.y};
  state_.angularVelocity = body_->GetAngularVelocity() * kRadToDeg;
}

// Compares state_ with the caller's snapshot, taken before the change, and calls Box2D only for
// fields that differ. An outdated velocity is the same on both sides, so it does not overwrite the
// body's real one.
void Rigidbody2D::Apply(const State& before) {
  if (!body_) return;
  const State& s = state_;
  // The type goes first: Box2D ignores velocities set on a static body, so a change from static to
  // dynamic together with a new velocity works only in this order.
  if (s.type != before.type) body_->SetType(ToBox2D(s.type));
  if (s.simulated != before.simulated) body_->SetEnabled(s.simulated);
  if (s.gravityScale != before.gravityScale) {
    body_->SetGravityScale(s.gravityScale);
    // Box2D does not wake a body when its gravity scale changes, so a sleeping one would stay
    // hanging where it is.
    body_->SetAwake(true);
  }
  if (s.velocity != before.velocity) body_->SetLinearVelocity(b2Vec2(s.velocity.x, s.velocity.y));
  if (s.angularVelocity != before.angularVelocity) body_->SetAngularVelocity(s.angularVelocity * kDegToRad);
  if (s.fixedRotation != before.fixedRotation) body_->SetFixedRotation(s.fixedRotation);
  if (s.linearDamping != before.linearDamping) body_->SetLinearDamping(s.linearDamping);
  if (s.angularDamping != before.angularDamping) body_->SetAngularDamping(s.angularDamping);
}

// Builds the body from state_ and returns it without storing it in body_; that is left to the
// caller. It has no fixtures yet.
b2Body* Rigidbody2D::MakeBody(b2World& world, Vec2 position, float degrees) const {
  const State& s = state_;
  b2BodyDef def;
  def.type = ToBox2D(s.type);
  def.position.Set(position.x, position.y);
  def.angle = degrees * kDegToRad;
  def.linearVelocity.Set(s.velocity.x, s.velocity.y);
  def.angularVelocity = s.angularVelocity * kDegToRad;
  def.linearDamping = s.linearDamping;
  def.angularDamping = s.angularDamping;
  def.fixedRotation = s.fixedRotation;
  def.gravityScale = s.gravityScale;
  def.enabled = s.simulated;
  // Leads from the Box2D body back to this component. It is a plain pointer, so it is valid only
  // as long as the component lives.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  return world.CreateBody(&def);
}

void Rigidbody2D::SetType(BodyType type) {
  // Box2D zeroes the velocities of a body that turns static; pulling first keeps the last ones in
  // state_.
  Pull();
  const State before = state_;
  state_.type = type;
  Apply(before);
}

void Rigidbody2D::SetSimulated(bool simulated) {
  Pull();
  const State before = state_;
  state_.simulated = simulated;
  Apply(before);
}

void Rigidbody2D::SetGravityScale(float scale) {
  const State before = state_;
  state_.gravityScale = scale;
  Apply(before);
}

Vec2 Rigidbody2D::Velocity() const {
  if (!body_) return state_.velocity;
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

// Writes to the body without comparing. If state_ holds (3, 0) and friction has slowed the body to
// (1, 0), setting (3, 0) again must still take effect, and Apply would skip it.
void Rigidbody2D::SetVelocity(Vec2 velocity) {
  state_.velocity = velocity;
  if (body_) body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody2D::AngularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRadToDeg : state_.angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  state_.angularVelocity = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
  const State before = state_;
  state_.fixedRotation = fixed;
  Apply(before);
}

void Rigidbody2D::SetLinearDamping(float damping) {
  const State before = state_;
  state_.linearDamping = damping;
  Apply(before);
}

void Rigidbody2D::SetAngularDamping(float damping) {
  const State before = state_;
  state_.angularDamping = damping;
  Apply(before);
}

Vec2 Rigidbody2D::Position() const {
  if (!body_) return Object().Position().XY();
  const b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}

float Rigidbody2D::Rotation() const { return body_ ? body_->GetAngle() * kRadToDeg : Object().Rotation(); }

void Rigidbody2D::SetPosition(Vec2 position) {
  // Teleport takes a whole placement, so the current rotation is passed along to stay as it is.
  if (body_) world_->Teleport(*this, position, Rotation());
  else Object().SetPlacementFromPhysics(position, Rotation());
}

void Rigidbody2D::SetRotation(float degrees) {
  if (body_) world_->Teleport(*this, Position(), degrees);
  else Object().SetPlacementFromPhysics(Position(), degrees);
}

// Zero without a body, and also for static and kinematic bodies, to which Box2D gives no mass. The
// registered_ test comes first because world_ is null until the component has been enabled.
float Rigidbody2D::Mass() {
  if (!registered_) return 0;
  world_->Sync();
  // body_ is read only after Sync, so a body made or replaced by that call is the one weighed.
  return body_ ? body_->GetMass() : 0;
}

void Rigidbody2D::OnEnable() {
  world_ = GetEngine().GetService<PhysicsWorld>();
  if (!world_) {
    LogOnce(LogLevel::Warning, "bodies are inert: the engine has no physics world");
    return;
  }
  world_->AddBody(*this);
}

// When OnEnable found no world, registered_ is still false and there is nothing to undo.
void Rigidbody2D::OnDisable() {
  if (registered_) world_->RemoveBody(*this);
}

}  // namespace fc
