#pragma once
// The physics world: a Box2D world with gravity (0, -9.81) in metres, stepped once per fixed
// step of the engine. Each step:
//   1. bodies and shapes made or changed since the last step are built; bodies whose objects
//      code moved jump to them; shapes follow their objects' layers, placement and scale;
//   2. Box2D steps;
//   3. moving bodies write their placement back to their objects;
//   4. the contacts that began during the step are delivered, with Box2D unlocked, so callbacks
//      may create, switch off and remove bodies and shapes freely.
//
// A contact goes to both sides. For each side, OnTriggerEnter (when either shape is a trigger)
// or OnCollisionEnter (with point and normal) is called on every active component of the
// shape's object and, when the shape sits on a child of its body's object, of the body's object
// too. A pair of shapes reports once per entry, however many pieces they touch with. Objects
// removed or deactivated by an earlier callback get nothing more; an object only marked for
// removal stays as it is until the end of the frame, and hears the rest of this step's contacts.
// As in Box2D, a contact needs a dynamic body on at least one side: kinematic and static bodies
// never meet each other.
//
// Layers: the collision matrix (PhysicsLayers) decides which objects' shapes meet, by the
// objects' layers. Box2D's own filter has only 16 category bits, so the world's contact filter
// reads the matrix instead.
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Service.h"
#include "platform/physics/PhysicsLayers.h"

class b2World;
class b2Body;

namespace fc {

class Collider2D;
class Engine;
class Rigidbody2D;
class SceneObject;

class PhysicsWorld final : public Service {
 public:
  explicit PhysicsWorld(Engine& engine, PhysicsLayers layers = {});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void FixedStep(Engine& engine) override;
  void Shutdown(Engine& engine) override;

  // One step of `seconds`, as described above.
  void Step(float seconds);
  // Step 1 alone: brings Box2D up to date with the scene. Queries call it first.
  void Sync();

  // Shapes whose area contains a world point, on objects in the given layers.
  std::vector<Collider2D*> OverlapPoint(Vec2 point, uint32_t layers = PhysicsLayers::kAll);

  const PhysicsLayers& Layers() const { return layers_; }
  void SetLayers(PhysicsLayers layers);
  Vec2 Gravity() const;
  void SetGravity(Vec2 gravity);
  b2World& World();
  // Every body in the world, the static ones of lone shapes (walls, trigger areas) included.
  size_t BodyCount() const;
  Engine& GetEngine() const { return engine_; }

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  struct Impl;

  // Called by the components as they come and go.
  void AddBody(Rigidbody2D& body);
  void RemoveBody(Rigidbody2D& body);
  void AddShape(Collider2D& shape);
  void RemoveShape(Collider2D& shape);
  void ShapeChanged(Collider2D& shape);
  void Refilter(Collider2D& shape);
  void Teleport(Rigidbody2D& body, Vec2 position, float degrees);

  // What the per-step passes read of a body, side by side in one array.
  struct BodySlot {
    Rigidbody2D* rb;
    SceneObject* object;
    b2Body* body = nullptr;  // the same as rb->body_
    uint32_t seenVersion = 0;
    bool onChild = false;   // its object has a parent
    bool wasAwake = true;   // at the last write-back
  };

  // The same for a shape. Both values may lag behind a fresh attach; the next pass then merely
  // finds nothing to change.
  struct ShapeSlot {
    Collider2D* shape;
    SceneObject* object;
    uint32_t seenVersion;
    int layer;  // what its filter was last set from
  };

  void Flush();
  void CreateBody(BodySlot& slot);
  void AdoptShapesBelow(SceneObject& object, Rigidbody2D& body);
  Rigidbody2D* NearestBody(const SceneObject& object) const;
  void Attach(Collider2D& shape);
  void Detach(Collider2D& shape);
  void MakeFixtures(Collider2D& shape, b2Body& target);
  void Reshape(Collider2D& shape);
  void Follow(size_t bodyIndex);
  void Follow(ShapeSlot& slot);
  void FollowPlacement(Collider2D& shape);
  void WriteBack();
  void Deliver();
  void Touch(b2Body& body);

  Engine& engine_;
  PhysicsLayers layers_;
  std::unique_ptr<Impl> impl_;
  std::vector<BodySlot> bodies_;
  std::vector<ShapeSlot> shapes_;
  std::vector<std::pair<int, size_t>> childBodies_;  // bodies on child objects: depth, index
  bool pending_ = false;  // something to build before the next step or query
  // Whether the last pass over every body and shape still holds: no body or shape came or went,
  // and the scene has counted no move since.
  bool followed_ = false;
  uint32_t followedChanges_ = 0;
};

}  // namespace fc
