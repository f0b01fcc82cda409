#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/ShapePiece.h"

namespace fc {
namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Below these an object and its body are taken to agree (float round trips through parents).
constexpr float kSamePlace = 1e-5f;  // metres, and plain factors of a transform
constexpr float kSameAngle = 1e-5f;  // radians

Collider2D* ShapeOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// Where an object's body sits: its world position and its rotation about z.
struct Frame {
  Vec2 position;
  float degrees;
};
Frame FrameOf(const SceneObject& o) { return {o.Position().XY(), o.Rotation()}; }

bool SameFrame(const b2Body& body, const Frame& f) {
  const b2Vec2 p = body.GetPosition();
  return std::abs(p.x - f.position.x) <= kSamePlace && std::abs(p.y - f.position.y) <= kSamePlace &&
         std::abs(body.GetAngle() - f.degrees * kDegToRad) <= kSameAngle;
}

// From the shape object's local units to the frame of the body that sits on `bodyObject`:
// whatever scale, mirroring and offset lie between them ends up in the shape's geometry.
WorldTransform ToBodyFrame(const SceneObject& bodyObject, const SceneObject& shapeObject) {
  const Frame f = FrameOf(bodyObject);
  const float c = std::cos(f.degrees * kDegToRad), s = std::sin(f.degrees * kDegToRad);
  WorldTransform inverse{c, -s, s, c, {}};
  const Vec2 back = inverse.ApplyVector(f.position);
  inverse.origin = {-back.x, -back.y, 0};
  return inverse.Then(shapeObject.World());
}

bool Near(const WorldTransform& p, const WorldTransform& q) {
  return std::abs(p.a - q.a) <= kSamePlace && std::abs(p.b - q.b) <= kSamePlace && std::abs(p.c - q.c) <= kSamePlace &&
         std::abs(p.d - q.d) <= kSamePlace && std::abs(p.origin.x - q.origin.x) <= kSamePlace &&
         std::abs(p.origin.y - q.origin.y) <= kSamePlace;
}

// Bodies resting on a body sleep; they must notice when it moves, changes or loses a shape.
void WakeContacts(b2Body& body) {
  for (b2ContactEdge* e = body.GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

// A body put down onto sleeping bodies has no contacts with them yet; it wakes them, not itself.
void WakeAround(b2Body& body) {
  struct Waker final : b2QueryCallback {
    bool ReportFixture(b2Fixture* f) override {
      // Static and kinematic bodies never meet each other: only a dynamic one needs waking.
      if (b2Body* other = f->GetBody(); other->GetType() == b2_dynamicBody) other->SetAwake(true);
      return true;
    }
  } waker;
  for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, body.GetTransform(), i);
      body.GetWorld()->QueryAABB(&waker, box);
    }
}
}  // namespace

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter {
  struct Side {
    Collider2D* shape;
    ObjectHandle object;      // the shape's
    ObjectHandle bodyObject;  // its body's; the shape's own for a shape with a static body of its own
  };
  struct Began {
    Side a, b;
    bool trigger;
    Vec2 point, normal;  // normal from a towards b
  };
  using Pair = std::pair<const Collider2D*, const Collider2D*>;
  struct PairHash {
    size_t operator()(const Pair& p) const noexcept {
      const auto x = reinterpret_cast<uintptr_t>(p.first), y = reinterpret_cast<uintptr_t>(p.second);
      return std::hash<uintptr_t>()(x * 31 + y);
    }
  };

  explicit Impl(const PhysicsLayers& layers) : world(b2Vec2(0, -9.81f)), layers(layers) {
    world.SetContactListener(this);
    world.SetContactFilter(this);
  }

  static Pair Key(const Collider2D* a, const Collider2D* b) { return std::less<>()(a, b) ? Pair{a, b} : Pair{b, a}; }

  static Side SideOf(Collider2D& shape) {
    const ObjectHandle own = shape.Object().Handle();
    return {&shape, own, shape.body_ ? shape.body_->Object().Handle() : own};
  }

  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    const Collider2D* a = ShapeOf(fa);
    const Collider2D* b = ShapeOf(fb);
    return !a || !b || layers.Meet(a->filterLayer_, b->filterLayer_);
  }

  void BeginContact(b2Contact* contact) override {
    Collider2D* a = ShapeOf(contact->GetFixtureA());
    Collider2D* b = ShapeOf(contact->GetFixtureB());
    if (!a || !b || ++touching[Key(a, b)] > 1) return;
    Began e{SideOf(*a), SideOf(*b), contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor(), {}, {}};
    if (!e.trigger) {
      b2WorldManifold m;
      contact->GetWorldManifold(&m);
      const int n = contact->GetManifold()->pointCount;
      for (int i = 0; i < n; ++i) e.point = e.point + Vec2{m.points[i].x, m.points[i].y} * (1.0f / n);
      e.normal = {m.normal.x, m.normal.y};
    }
    began.push_back(e);
  }

  void EndContact(b2Contact* contact) override {
    const Collider2D* a = ShapeOf(contact->GetFixtureA());
    const Collider2D* b = ShapeOf(contact->GetFixtureB());
    if (!a || !b) return;
    auto it = touching.find(Key(a, b));
    if (it != touching.end() && --it->second <= 0) touching.erase(it);
  }

  // Calls the contact callbacks of `to`'s components, as long as the objects involved live and
  // `to` stays active; a callback may remove or deactivate any of them.
  static void Send(Scene& scene, ObjectHandle to, const Side& own, const Side& other, const Began& e, Vec2 normal) {
    for (size_t i = 0;; ++i) {
      SceneObject* target = scene.Get(to);
      SceneObject* otherObject = scene.Get(other.object);
      if (!target || !otherObject || !scene.Get(own.object)) return;
      if (target->IsRemoved() || !target->ActiveInHierarchy() || i >= target->Components().size()) return;
      Component& c = *target->Components()[i];
      if (!c.IsActive()) continue;
      const Contact contact{other.shape, otherObject, own.shape, e.point, normal};
      if (e.trigger) c.OnTriggerEnter(contact);
      else c.OnCollisionEnter(contact);
    }
  }

  b2World world;
  const PhysicsLayers& layers;
  std::vector<Began> began;
  // Shape pairs in touch, by how many of their pieces touch: a pair reports on its first.
  std::unordered_map<Pair, int, PairHash> touching;
};

PhysicsWorld::PhysicsWorld(Engine& engine, PhysicsLayers layers)
    : engine_(engine), layers_(std::move(layers)), impl_(std::make_unique<Impl>(layers_)) {}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world must not reach into it.
  for (BodySlot& slot : bodies_) {
    slot.rb->registered_ = false;
    slot.rb->body_ = nullptr;
  }
  for (ShapeSlot& slot : shapes_) {
    Collider2D* s = slot.shape;
    s->registered_ = s->attached_ = false;
    s->body_ = nullptr;
    s->ownBody_ = nullptr;
    s->fixtures_.clear();
  }
}

b2World& PhysicsWorld::World() { return impl_->world; }
size_t PhysicsWorld::BodyCount() const { return static_cast<size_t>(impl_->world.GetBodyCount()); }

Vec2 PhysicsWorld::Gravity() const {
  const b2Vec2 g = impl_->world.GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
  impl_->world.SetGravity(b2Vec2(gravity.x, gravity.y));
  for (BodySlot& slot : bodies_)
    if (slot.body) slot.body->SetAwake(true);
}

void PhysicsWorld::SetLayers(PhysicsLayers layers) {
  layers_ = std::move(layers);
  for (ShapeSlot& slot : shapes_)
    for (b2Fixture* f : slot.shape->fixtures_) f->Refilter();
}

void PhysicsWorld::FixedStep(Engine& engine) { Step(engine.Time().fixedDeltaTime); }

void PhysicsWorld::Shutdown(Engine&) { impl_->began.clear(); }

void PhysicsWorld::Step(float seconds) {
  Sync();
  impl_->world.Step(seconds, kVelocityIterations, kPositionIterations);
  WriteBack();
  Deliver();
}

void PhysicsWorld::Sync() {
  Flush();
  const Scene& scene = engine_.GetScene();
  if (followed_ && scene.PlacementChanges() == followedChanges_) return;
  childBodies_.clear();
  for (size_t i = 0; i < bodies_.size(); ++i) Follow(i);
  for (ShapeSlot& slot : shapes_) Follow(slot);
  followed_ = true;
  followedChanges_ = scene.PlacementChanges();
}

// ------------------------------------------------------------------ bodies and shapes coming and going

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
  for (auto& c : rb.Object().Components())
    if (auto* other = dynamic_cast<Rigidbody2D*>(c.get()); other && other != &rb && other->registered_) {
      LogWarning("{}: a second Rigidbody2D on one object is ignored", rb.Object().Path());
      return;
    }
  rb.registered_ = true;
  bodies_.push_back({&rb, &rb.Object()});
  pending_ = true;
  followed_ = false;
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
  rb.registered_ = false;
  std::erase_if(bodies_, [&](const BodySlot& slot) { return slot.rb == &rb; });
  followed_ = false;
  if (!rb.body_) return;
  rb.Pull();
  // Its shapes' fixtures go with it; those shapes still in play find another body.
  for (ShapeSlot& slot : shapes_)
    if (Collider2D* s = slot.shape; s->body_ == &rb) {
      s->fixtures_.clear();
      s->body_ = nullptr;
      s->attached_ = false;
      pending_ = true;
    }
  WakeContacts(*rb.body_);
  impl_->world.DestroyBody(rb.body_);
  rb.body_ = nullptr;
}

void PhysicsWorld::AddShape(Collider2D& s) {
  s.registered_ = true;
  s.attached_ = false;
  SceneObject& o = s.Object();
  shapes_.push_back({&s, &o, o.PlacementVersion(), PhysicsLayers::Index(o.Layer())});
  pending_ = true;
  followed_ = false;
}

void PhysicsWorld::RemoveShape(Collider2D& s) {
  Detach(s);
  s.registered_ = false;
  std::erase_if(shapes_, [&](const ShapeSlot& slot) { return slot.shape == &s; });
  followed_ = false;
}

void PhysicsWorld::ShapeChanged(Collider2D&) { pending_ = true; }

void PhysicsWorld::Refilter(Collider2D& s) {
  s.filterLayer_ = PhysicsLayers::Index(s.Object().Layer());
  for (b2Fixture* f : s.fixtures_) f->Refilter();
  if (b2Body* target = s.ownBody_ ? s.ownBody_ : s.body_ ? s.body_->body_ : nullptr) Touch(*target);
}

void PhysicsWorld::Teleport(Rigidbody2D& rb, Vec2 position, float degrees) {
  rb.body_->SetTransform(b2Vec2(position.x, position.y), degrees * kDegToRad);
  Touch(*rb.body_);
  rb.Object().SetPlacementFromPhysics(position, degrees);
}

void PhysicsWorld::Flush() {
  if (!pending_) return;
  pending_ = false;
  // Bodies first, so that every shape finds the body it belongs to.
  for (BodySlot& slot : bodies_)
    if (!slot.body) CreateBody(slot);
  for (ShapeSlot& slot : shapes_) {
    if (!slot.shape->attached_) Attach(*slot.shape);
    else if (slot.shape->dirty_) Reshape(*slot.shape);
  }
}

void PhysicsWorld::CreateBody(BodySlot& slot) {
  Rigidbody2D& rb = *slot.rb;
  const Frame f = FrameOf(*slot.object);
  slot.body = rb.body_ = rb.MakeBody(impl_->world, f.position, f.degrees);
  slot.seenVersion = slot.object->PlacementVersion();
  slot.wasAwake = true;
  AdoptShapesBelow(*slot.object, rb);
}

// Shapes already in the world below a new body belonged to a body further up, or had static
// bodies of their own; they move over to the new one.
void PhysicsWorld::AdoptShapesBelow(SceneObject& object, Rigidbody2D& rb) {
  for (auto& c : object.Components())
    if (auto* s = dynamic_cast<Collider2D*>(c.get()); s && s->registered_ && s->attached_ && s->body_ != &rb) {
      Detach(*s);
      pending_ = true;
    }
  for (SceneObject* child : object.Children()) {
    auto* own = child->Get<Rigidbody2D>();
    if (!own || !own->registered_) AdoptShapesBelow(*child, rb);
  }
}

Rigidbody2D* PhysicsWorld::NearestBody(const SceneObject& object) const {
  for (const SceneObject* at = &object; at; at = at->Parent())
    for (auto& c : at->Components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && rb->registered_) return rb;
  return nullptr;
}

void PhysicsWorld::Attach(Collider2D& s) {
  SceneObject& o = s.Object();
  Rigidbody2D* rb = NearestBody(o);
  b2Body* target;
  if (rb) {
    if (!rb->body_) {  // made at the next flush, bodies before shapes
      pending_ = true;
      return;
    }
    target = rb->body_;
    s.toBody_ = ToBodyFrame(rb->Object(), o);
  } else {
    const Frame f = FrameOf(o);
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(f.position.x, f.position.y);
    def.angle = f.degrees * kDegToRad;
    target = s.ownBody_ = impl_->world.CreateBody(&def);
    s.toBody_ = ToBodyFrame(o, o);
  }
  s.body_ = rb;
  s.parentChangesSeen_ = engine_.GetScene().ParentChanges();
  s.filterLayer_ = PhysicsLayers::Index(o.Layer());
  MakeFixtures(s, *target);
  s.attached_ = true;
  s.dirty_ = false;
  Touch(*target);
}

void PhysicsWorld::Detach(Collider2D& s) {
  if (s.ownBody_) {
    WakeContacts(*s.ownBody_);
    impl_->world.DestroyBody(s.ownBody_);
  } else if (s.body_ && s.body_->body_) {
    WakeContacts(*s.body_->body_);
    s.body_->body_->SetAwake(true);
    for (b2Fixture* f : s.fixtures_) s.body_->body_->DestroyFixture(f);
  }
  s.fixtures_.clear();
  s.ownBody_ = nullptr;
  s.body_ = nullptr;
  s.attached_ = false;
}

void PhysicsWorld::MakeFixtures(Collider2D& s, b2Body& target) {
  std::vector<ShapePiece> pieces;
  ShapeBuilder builder(s.toBody_, s.Object(), pieces);
  s.Build(builder);
  for (const ShapePiece& piece : pieces) {
    b2FixtureDef def;
    def.shape = &piece.Shape();
    def.friction = s.friction_;
    def.restitution = s.bounciness_;
    def.density = s.density_;
    def.isSensor = s.isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&s);
    s.fixtures_.push_back(target.CreateFixture(&def));
  }
}

// A changed size, scale or material keeps the fixtures where their kinds allow, so that the
// contacts they are in go on instead of ending and beginning again.
void PhysicsWorld::Reshape(Collider2D& s) {
  s.dirty_ = false;
  b2Body* target = s.ownBody_ ? s.ownBody_ : s.body_ ? s.body_->body_ : nullptr;
  if (!target) return;
  std::vector<ShapePiece> pieces;
  ShapeBuilder builder(s.toBody_, s.Object(), pieces);
  s.Build(builder);
  bool same = pieces.size() == s.fixtures_.size();
  for (size_t i = 0; same && i < pieces.size(); ++i) same = s.fixtures_[i]->GetType() == pieces[i].type;
  WakeContacts(*target);
  if (same) {
    for (size_t i = 0; i < pieces.size(); ++i) {
      b2Fixture* f = s.fixtures_[i];
      pieces[i].CopyInto(*f->GetShape());
      f->SetSensor(s.isTrigger_);
      f->SetFriction(s.friction_);
      f->SetRestitution(s.bounciness_);
      f->SetDensity(s.density_);
    }
    target->ResetMassData();
    target->SetTransform(target->GetPosition(), target->GetAngle());  // refreshes the broad-phase boxes
  } else {
    for (b2Fixture* f : s.fixtures_) target->DestroyFixture(f);
    s.fixtures_.clear();
    MakeFixtures(s, *target);
  }
  Touch(*target);
}

void PhysicsWorld::Touch(b2Body& body) {
  WakeContacts(body);
  // Only a dynamic body is moved by the solver. A kinematic one goes where the scene puts it:
  // kept awake, every saw and creature moved each frame would cost a solver island of its own.
  if (body.GetType() == b2_dynamicBody) body.SetAwake(true);
  else WakeAround(body);
}

// ------------------------------------------------------------------ following the scene, and back

void PhysicsWorld::Follow(size_t bodyIndex) {
  BodySlot& slot = bodies_[bodyIndex];
  const SceneObject* parent = slot.object->Parent();
  slot.onChild = parent != nullptr;
  if (parent) {
    int depth = 1;
    for (; parent->Parent(); parent = parent->Parent()) ++depth;
    childBodies_.push_back({depth, bodyIndex});
  }
  const uint32_t version = slot.object->PlacementVersion();
  // A body below a moving parent is carried along without any version change of its own.
  if (!slot.body || (version == slot.seenVersion && !slot.onChild)) return;
  slot.seenVersion = version;
  const Frame f = FrameOf(*slot.object);
  if (SameFrame(*slot.body, f)) return;
  slot.body->SetTransform(b2Vec2(f.position.x, f.position.y), f.degrees * kDegToRad);
  Touch(*slot.body);
}

void PhysicsWorld::Follow(ShapeSlot& slot) {
  if (const int layer = PhysicsLayers::Index(slot.object->Layer()); layer != slot.layer) {
    slot.layer = layer;
    Refilter(*slot.shape);
  }
  const uint32_t version = slot.object->PlacementVersion();
  if (version == slot.seenVersion) return;
  slot.seenVersion = version;
  FollowPlacement(*slot.shape);
}

void PhysicsWorld::FollowPlacement(Collider2D& s) {
  if (!s.attached_) return;
  SceneObject& o = s.Object();
  // Only a new parent somewhere above can put another body nearest.
  if (const uint32_t changes = engine_.GetScene().ParentChanges(); changes != s.parentChangesSeen_) {
    s.parentChangesSeen_ = changes;
    if (NearestBody(o) != s.body_) {
      Detach(s);
      Attach(s);
      return;
    }
  }
  if (s.ownBody_) {
    const Frame f = FrameOf(o);
    if (!SameFrame(*s.ownBody_, f)) {
      s.ownBody_->SetTransform(b2Vec2(f.position.x, f.position.y), f.degrees * kDegToRad);
      Touch(*s.ownBody_);
    }
  }
  const WorldTransform toBody = ToBodyFrame(s.body_ ? s.body_->Object() : o, o);
  if (!Near(toBody, s.toBody_)) {
    s.toBody_ = toBody;
    Reshape(s);
  }
}

void PhysicsWorld::WriteBack() {
  // A body asleep since before the step has not moved; one that fell asleep in it moved first.
  auto write = [](BodySlot& slot) {
    const b2Body* body = slot.body;
    if (!body) return;
    const bool awake = body->IsAwake();
    if (!(awake || slot.wasAwake) || body->GetType() == b2_staticBody || !body->IsEnabled()) return;
    slot.wasAwake = awake;
    const b2Vec2 p = body->GetPosition();
    slot.object->SetPlacementFromPhysics({p.x, p.y}, body->GetAngle() * kRadToDeg);
  };
  // A body below another moved relative to its parent's placement before this step; written
  // back while that placement still holds, it keeps its own motion and no more.
  std::stable_sort(childBodies_.begin(), childBodies_.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
  for (auto [depth, index] : childBodies_) write(bodies_[index]);
  for (BodySlot& slot : bodies_)
    if (!slot.onChild) write(slot);
}

void PhysicsWorld::Deliver() {
  if (impl_->began.empty()) return;
  std::vector<Impl::Began> batch;
  batch.swap(impl_->began);
  Scene& scene = engine_.GetScene();
  for (const Impl::Began& e : batch) {
    const Vec2 back = e.normal * -1.0f;
    Impl::Send(scene, e.a.object, e.a, e.b, e, e.normal);
    if (e.a.bodyObject != e.a.object) Impl::Send(scene, e.a.bodyObject, e.a, e.b, e, e.normal);
    Impl::Send(scene, e.b.object, e.b, e.a, e, back);
    if (e.b.bodyObject != e.b.object) Impl::Send(scene, e.b.bodyObject, e.b, e.a, e, back);
  }
}

// ------------------------------------------------------------------ queries

std::vector<Collider2D*> PhysicsWorld::OverlapPoint(Vec2 point, uint32_t layers) {
  Sync();
  struct Query final : b2QueryCallback {
    b2Vec2 p;
    uint32_t mask;
    std::vector<Collider2D*> found;
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* s = ShapeOf(f);
      if (s && ((mask >> s->filterLayer_) & 1u) && f->TestPoint(p) && std::find(found.begin(), found.end(), s) == found.end())
        found.push_back(s);
      return true;
    }
  } query;
  query.p.Set(point.x, point.y);
  query.mask = layers;
  constexpr float kReach = 1e-4f;
  b2AABB box;
  box.lowerBound.Set(point.x - kReach, point.y - kReach);
  box.upperBound.Set(point.x + kReach, point.y + kReach);
  impl_->world.QueryAABB(&query, box);
  return std::move(query.found);
}

}  // namespace fc
