/*
 * Connects an engine to its PhysicsWorld service and turns a tap into OnTapped calls. The service
 * is looked up on every call, so a query made before Install finds nothing instead of failing.
 * DispatchTap queries with the default mask, so objects in every layer can be tapped.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace fc {

PhysicsWorld& Physics::Install(Engine& engine, PhysicsLayers layers) {
  ComponentRegistry& registry = engine.Components();
  registry.Register<Rigidbody2D>();
  registry.Register<BoxCollider2D>();
  registry.Register<CircleCollider2D>();
  registry.Register<PolygonCollider2D>();
  registry.Register<EdgeCollider2D>();
  // A repeated call keeps the world with its bodies and shapes; SetLayers swaps the matrix and
  // refilters the fixtures already made.
  if (PhysicsWorld* existing = engine.GetService<PhysicsWorld>()) {
    existing->SetLayers(std::move(layers));
    return *existing;
  }
  return engine.AddService(std::make_unique<PhysicsWorld>(engine, std::move(layers)));
}

std::vector<Collider2D*> Physics::OverlapPoint(Engine& engine, Vec2 point, uint32_t layers) {
  PhysicsWorld* world = engine.GetService<PhysicsWorld>();
  return world ? world->OverlapPoint(point, layers) : std::vector<Collider2D*>{};
}

bool DispatchTap(Engine& engine, Vec2 worldPoint) {
  SceneObject* top = nullptr;
  for (Collider2D* shape : Physics::OverlapPoint(engine, worldPoint)) {
    SceneObject& o = shape->Object();
    // Strictly less, so among objects at equal depth the first one the query reported stays on
    // top.
    if (!top || o.Position().z < top->Position().z) top = &o;
  }
  if (!top) return false;
  Scene& scene = engine.GetScene();
  const ObjectHandle handle = top->Handle();
  for (size_t i = 0;; ++i) {
    SceneObject* o = scene.Get(handle);  // a callback may remove or deactivate it
    if (!o || o->IsRemoved() || !o->ActiveInHierarchy() || i >= o->Components().size()) break;
    if (Component& c = *o->Components()[i]; c.IsActive()) c.OnTapped();
  }
  return true;
}

}  // namespace fc
