#pragma once
// The physics subsystem's entry points: putting it into an engine, and queries on the world.
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsLayers.h"

namespace fc {

class Collider2D;
class Engine;
class PhysicsWorld;

class Physics {
 public:
  // Adds the physics world service (once) and registers Rigidbody2D and the contact shapes.
  static PhysicsWorld& Install(Engine& engine, PhysicsLayers layers = {});
  // Shapes whose area contains a world point, on objects in the given layers (a mask of
  // 1 << layer); empty without a physics world.
  static std::vector<Collider2D*> OverlapPoint(Engine& engine, Vec2 point, uint32_t layers = PhysicsLayers::kAll);
};

// A tap at a world point: calls OnTapped on every active component of the topmost object (the
// one nearest the viewer, lowest depth z) that has a shape containing the point. Returns whether
// such an object was found.
bool DispatchTap(Engine& engine, Vec2 worldPoint);

}  // namespace fc
