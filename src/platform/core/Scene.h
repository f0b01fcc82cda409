#pragma once
// The objects of the running scene, their creation, lookup, cloning and deferred removal.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"

namespace fc {

class Engine;
class PlacementInterpolation;

class Scene {
 public:
  explicit Scene(Engine& engine) : engine_(&engine) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& GetEngine() const { return *engine_; }

  // Creates an active object at the scene root. Its components are activated by Activate.
  SceneObject& Create(std::string name);
  SceneObject* Get(ObjectHandle handle) const;
  bool IsValid(ObjectHandle handle) const { return Get(handle) != nullptr; }

  // Brings an object tree into play: OnActivate and OnEnable for what is active, Start queued.
  // The loaders and Clone call it once the tree's fields are filled.
  void Activate(SceneObject& root);

  // Removal happens at the end of the frame; until then the object stays as it is.
  void Remove(SceneObject& object);
  void Remove(ObjectHandle handle);
  // Keeps a root object (and its children) when another scene is loaded.
  void KeepAcrossLoads(SceneObject& object);

  // Active objects only, in creation order.
  SceneObject* FindByName(std::string_view name) const;
  SceneObject* FindByPath(std::string_view path) const;  // "A/B/C" from a root; inactive too
  SceneObject* FindByTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllByTag(std::string_view tag) const;
  // The first active component of a class, in creation order.
  Component* FindComponent(std::string_view className) const;
  const std::vector<SceneObject*>& Roots() const { return roots_; }
  size_t ObjectCount() const { return liveCount_; }

  // Clones a template object at a world position, with no rotation. Returns null, after one log
  // line, when the template cannot be loaded.
  SceneObject* Clone(const std::string& templatePath, Vec3 position);
  SceneObject* Clone(SceneObject& original, Vec3 position);

  // --- used by the engine ---
  void StartPending();  // Start callbacks queued by activation
  template <class F>
  void ForEachActiveComponent(F&& f) {
    ForEachActiveIn(components_, f);
  }
  // Only the components whose class has an Update (FixedUpdate), in creation order.
  template <class F>
  void ForEachActiveUpdater(F&& f) {
    ForEachActiveIn(updaters_, f);
  }
  template <class F>
  void ForEachActiveFixedUpdater(F&& f) {
    ForEachActiveIn(fixedUpdaters_, f);
  }
  // Every object in play (active in the hierarchy), in slot order.
  template <class F>
  void ForEachActiveObject(F&& f) const {
    for (const Slot& slot : slots_)
      if (SceneObject* o = slot.object.get(); o && o->ActiveInHierarchy()) f(*o);
  }
  void ApplyRemovals();
  // Removes every object not kept across loads (prototypes stay cached).
  void Clear();
  // Removes everything, prototypes included, calling OnRemoved on what is live.
  void Shutdown();

  // --- used by SceneObject and the loaders ---
  // A staged object takes no callbacks until Activate is called on its root; a prototype never
  // does, and is invisible to lookups.
  SceneObject& CreateStaged(std::string name, SceneObject* parent, bool prototype);
  void DestroyStaged(SceneObject& root);  // a load failed: drop what it built, with no callbacks
  void OnParentChanged(SceneObject& object, SceneObject* oldParent);
  // Where objects note their placement before they move; none while nothing draws between ticks.
  PlacementInterpolation* PlacementLog() const { return placementLog_; }
  void SetPlacementLog(PlacementInterpolation* log) { placementLog_ = log; }
  // Counts changes to any object's placement (code's, physics' own) or layer, so that physics
  // can tell a world where nothing moved.
  uint32_t PlacementChanges() const { return placementChanges_; }
  void CountPlacementChange() { ++placementChanges_; }
  // Counts SetParent calls that changed a parent: who is below whom is as it was while this is.
  uint32_t ParentChanges() const { return parentChanges_; }
  void OnComponentAdded(Component& component);
  void OnActiveChanged(SceneObject& object, bool nowActive);
  // Loaded once, then cached. On failure: null, and the reason in `error` if given (else logged).
  // A template that includes itself, directly or through others, fails.
  SceneObject* Prototype(const std::string& templatePath, std::string* error = nullptr);

 private:
  struct Slot {
    std::unique_ptr<SceneObject> object;
    uint32_t generation = 1;
  };
  template <class F>
  static void ForEachActiveIn(const std::vector<Component*>& list, F& f) {
    // Components added while this runs are seen from the next call on.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = list[i];
      if (c && c->IsActive()) f(*c);
    }
  }
  void Destroy(SceneObject& object);
  void RemoveNow(SceneObject& object);
  void FreeSlot(SceneObject& object);

  Engine* engine_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<SceneObject*> roots_;            // live roots, creation order
  std::vector<Component*> components_;         // live components, creation order; null once removed
  std::vector<Component*> updaters_;           // the same, of classes with an Update
  std::vector<Component*> fixedUpdaters_;      // the same, of classes with a FixedUpdate
  void CompactComponents();
  struct PendingStart {
    ObjectHandle object;  // checked first: the component may be gone with its object
    Component* component;
  };
  std::vector<PendingStart> pendingStarts_;
  std::vector<ObjectHandle> pendingRemovals_;
  std::unordered_map<std::string, ObjectHandle> prototypes_;
  std::vector<std::string> templatesLoading_;  // the chain of templates including one another
  size_t liveCount_ = 0;
  uint32_t parentChanges_ = 0;
  uint32_t placementChanges_ = 0;
  PlacementInterpolation* placementLog_ = nullptr;
};

}  // namespace fc
