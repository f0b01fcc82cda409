#pragma once
// A scene object: name, tag, physics layer, active flag, placement in a parent/child hierarchy,
// and the components that give it behaviour. Objects are owned by their Scene.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace fc {

class Scene;

// Placement of an object relative to its parent. Rotation is in degrees about x, y and z; a
// rotation of 180 about y (or x) mirrors the object, as a 2D game expects.
struct Placement {
  Vec3 position;
  Vec3 rotation;
  Vec3 scale{1, 1, 1};
};

// A 2D affine map with a depth offset: where a local point lands in the world.
struct WorldTransform {
  float a = 1, b = 0, c = 0, d = 1;  // columns (a, b) and (c, d)
  Vec3 origin;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + origin.x, b * p.x + d * p.y + origin.y}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  WorldTransform Then(const WorldTransform& local) const;  // this ∘ local
  float RotationDegrees() const;
  Vec2 Scale() const;  // signed: negative when mirrored
};

class SceneObject {
 public:
  SceneObject(Scene& scene, ObjectHandle handle) : scene_(&scene), handle_(handle) {}
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  Scene& GetScene() const { return *scene_; }
  ObjectHandle Handle() const { return handle_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  int Layer() const { return layer_; }
  void SetLayer(int layer);
  bool IsRemoved() const { return removed_; }

  // The object's own flag, and whether it and all its parents are active.
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Placement. Local values are relative to the parent; world values to the scene.
  const Placement& Local() const { return local_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Vec3 degrees);
  void SetLocalScale(Vec3 s);
  WorldTransform World() const;
  Vec3 Position() const;          // world position; z is the drawing depth
  void SetPosition(Vec3 world);   // keeps the local rotation and scale
  float Rotation() const;         // world rotation about z, in degrees
  // Bumped whenever this object's placement is set by code, so that a body can follow it.
  uint32_t PlacementVersion() const { return placementVersion_; }
  // Set by physics when it moves the object, so that it does not mistake its own move for code's.
  void SetPlacementFromPhysics(Vec2 worldPosition, float degrees);

  SceneObject* Parent() const { return parent_; }
  const std::vector<SceneObject*>& Children() const { return children_; }
  void SetParent(SceneObject* parent, bool keepWorldPosition = true);
  // Last among its parent's children: a UI object then draws over its siblings and takes the
  // taps where they overlap.
  void RaiseAboveSiblings();
  SceneObject* FindChild(std::string_view path) const;  // "A/B/C" below this object
  std::string Path() const;                             // "Root/A/B"

  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  // Adds an already built component (the loaders build them by class name).
  Component& Attach(std::unique_ptr<Component> component);

  template <class T>
  T* Get() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetInChildren() const {  // this object first, then the children depth first
    if (auto* t = Get<T>()) return t;
    for (auto* child : children_)
      if (auto* t = child->GetInChildren<T>()) return t;
    return nullptr;
  }
  Component* GetByClassName(std::string_view className) const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Scene;
  friend class PlacementInterpolation;  // shows a frame between ticks, and puts things back
  void RefreshActive(bool parentActive);
  void MarkPlacementChanged();
  void NoteBeforeChange();  // for drawing between ticks
  // For writes to the placement that bump no version (physics, drawing between ticks).
  void InvalidateWorld() const;

  Scene* scene_;
  ObjectHandle handle_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // false until the scene activates it
  bool prototype_ = false;
  bool staged_ = false;
  bool keepAcrossLoads_ = false;
  bool removed_ = false;
  Placement local_;
  uint32_t placementVersion_ = 0;
  uint32_t placementNoted_ = 0;  // PlacementInterpolation's tick when it was last noted
  // World() of the placement as it stands. Only ever valid below valid parents, so that
  // invalidating stops at an object already invalid.
  mutable WorldTransform world_;
  mutable bool worldValid_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
bool ComponentRef<T>::Bind(SceneObject* target) {
  object.Set(target);
  component = target ? target->Get<T>() : nullptr;
  if (!component) object = {};
  return component != nullptr;
}

}  // namespace fc
