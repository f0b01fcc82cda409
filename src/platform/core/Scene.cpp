/*
 * Owns the objects in reusable slots and carries them from staging through activation to removal.
 * CreateStaged fills a slot, Activate brings the tree into play, OnActiveChanged runs the
 * activation callbacks and queues Start, and StartPending runs that queue. Remove only queues a
 * handle; ApplyRemovals later runs the removal callbacks and then frees the slots. A handle pairs
 * a slot index with a generation, so it stops resolving once its object is freed. The component
 * lists are nulled on removal and compacted afterwards.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneData.h"

namespace fc {

Scene::~Scene() { Shutdown(); }

SceneObject& Scene::CreateStaged(std::string name, SceneObject* parent, bool prototype) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  // The object has its own allocation, so its address holds when slots_ grows; the `slot`
  // reference would not survive that.
  slot.object = std::make_unique<SceneObject>(*this, ObjectHandle{index, slot.generation});
  SceneObject& object = *slot.object;
  object.name_ = std::move(name);
  object.prototype_ = prototype;
  object.staged_ = !prototype;
  if (parent) {
    object.parent_ = parent;
    parent->children_.push_back(&object);
  } else if (!prototype) {
    roots_.push_back(&object);
  }
  if (!prototype) ++liveCount_;
  return object;
}

SceneObject& Scene::Create(std::string name) {
  SceneObject& object = CreateStaged(std::move(name), nullptr, false);
  Activate(object);
  return object;
}

// After slot 3 is freed its generation goes from 1 to 2, so handle {3, 1} gives null even when a
// new object sits there.
SceneObject* Scene::Get(ObjectHandle handle) const {
  if (handle.index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[handle.index];
  return slot.generation == handle.generation ? slot.object.get() : nullptr;
}

// The whole tree is unstaged before RefreshActive, so no part of it is still staged when activity
// is worked out. A root counts as having an active parent.
void Scene::Activate(SceneObject& root) {
  auto unstage = [](auto& self, SceneObject& o) -> void {
    o.staged_ = false;
    for (auto* c : o.children_) self(self, *c);
  };
  unstage(unstage, root);
  root.RefreshActive(root.parent_ ? root.parent_->activeInHierarchy_ : true);
}

void Scene::OnComponentAdded(Component& component) {
  // The stored positions let FreeSlot null the list entries without a search.
  component.sceneIndex_ = components_.size();
  components_.push_back(&component);
  component.callbacks_ = component.PerFrameCallbacks();
  if (component.callbacks_.update) {
    component.updateIndex_ = updaters_.size();
    updaters_.push_back(&component);
  }
  if (component.callbacks_.fixedUpdate) {
    component.fixedUpdateIndex_ = fixedUpdaters_.size();
    fixedUpdaters_.push_back(&component);
  }
  SceneObject& object = component.Object();
  // A component added to an object already in play is activated at once; the flags in
  // OnActiveChanged keep its older siblings from being called again.
  if (object.activeInHierarchy_) OnActiveChanged(object, true);
}

// A null old parent means the object was a root. One that becomes a root joins the end of roots_;
// prototypes are never listed there.
void Scene::OnParentChanged(SceneObject& object, SceneObject* oldParent) {
  ++parentChanges_;
  if (object.prototype_) return;
  if (!oldParent) std::erase(roots_, &object);
  if (!object.parent_) roots_.push_back(&object);
}

void Scene::OnActiveChanged(SceneObject& object, bool nowActive) {
  Scheduler& scheduler = engine_->GetScheduler();
  auto& list = object.components_;
  // Goes by index and rereads the size, because a callback may add components to this object.
  for (size_t i = 0; i < list.size(); ++i) {
    Component& c = *list[i];
    if (nowActive) {
      if (!object.activeInHierarchy_) return;  // a callback deactivated it again
      if (!c.activated_) {
        // Each flag is set before its callback, so a nested call for the same object cannot run
        // that callback twice.
        c.activated_ = true;
        c.OnActivate();
      }
      if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
      }
      // enabled_ is read again because OnEnable may have switched it off. started_ is set on
      // queuing, which keeps a second activation from queuing Start twice.
      if (c.enabled_ && !c.started_) {
        c.started_ = true;
        pendingStarts_.push_back({object.Handle(), &c});
      }
    } else {
      // OnDisable runs only to match an earlier OnEnable, while StopAllOf runs for disabled
      // components too.
      if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
      }
      scheduler.StopAllOf(c);
    }
  }
}

void Scene::StartPending() {
  // Start callbacks may activate further objects; those start in this same call.
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    // The handle is checked before the component pointer is touched, since the component dies with
    // its object.
    if (!IsValid(pendingStarts_[i].object)) continue;
    Component* c = pendingStarts_[i].component;
    if (c->IsActive())
      c->Start();
    else
      c->started_ = false;  // deactivated before its first frame: starts when it comes back
  }
  pendingStarts_.clear();
}

void Scene::Remove(SceneObject& object) { Remove(object.Handle()); }

// The same object can be queued twice in a frame, because removed_ is not set until ApplyRemovals;
// the second entry is harmless there.
void Scene::Remove(ObjectHandle handle) {
  SceneObject* object = Get(handle);
  if (!object || object->prototype_ || object->removed_) return;
  pendingRemovals_.push_back(handle);
}

// The flag goes on the root because Clear looks at roots only.
void Scene::KeepAcrossLoads(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parent_) root = root->parent_;
  root->keepAcrossLoads_ = true;
}

void Scene::RemoveNow(SceneObject& object) {
  if (object.removed_) return;
  // Set before any callback, so a repeated or nested removal returns at once. Children get their
  // callbacks before this object's own components.
  object.removed_ = true;
  for (size_t i = 0; i < object.children_.size(); ++i) RemoveNow(*object.children_[i]);
  Scheduler& scheduler = engine_->GetScheduler();
  for (auto& c : object.components_) {
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
    scheduler.StopAllOf(*c);
    scheduler.CancelTimersOf(*c);
    c->OnRemoved();
  }
}

void Scene::FreeSlot(SceneObject& object) {
  for (auto* child : object.children_) {
    // With parent_ null the child does not erase itself from children_ while this loop walks it.
    child->parent_ = nullptr;  // freed below with their own slots
    FreeSlot(*child);
  }
  object.children_.clear();
  if (!object.prototype_)
    for (auto& c : object.components_) {
      // Nulled rather than erased, so the indices stored in other components stay right until
      // CompactComponents.
      components_[c->sceneIndex_] = nullptr;
      if (c->callbacks_.update) updaters_[c->updateIndex_] = nullptr;
      if (c->callbacks_.fixedUpdate) fixedUpdaters_[c->fixedUpdateIndex_] = nullptr;
    }
  if (object.parent_) std::erase(object.parent_->children_, &object);
  else std::erase(roots_, &object);
  if (!object.prototype_) --liveCount_;
  Slot& slot = slots_[object.handle_.index];
  // Raised before the object is destroyed, so its old handles no longer resolve during the
  // destructor.
  ++slot.generation;
  freeSlots_.push_back(object.handle_.index);
  slot.object.reset();
}

void Scene::ApplyRemovals() {
  if (pendingRemovals_.empty()) return;
  // OnRemoved may remove more objects; those go in the same pass.
  while (!pendingRemovals_.empty()) {
    std::vector<ObjectHandle> batch;
    batch.swap(pendingRemovals_);
    // All callbacks of the batch run before anything is freed, so they can still reach the other
    // objects in it. Handles are looked up again for freeing, because a child may have gone with
    // its parent.
    for (ObjectHandle h : batch)
      if (SceneObject* o = Get(h)) RemoveNow(*o);
    for (ObjectHandle h : batch)
      if (SceneObject* o = Get(h)) FreeSlot(*o);
  }
  CompactComponents();
}

// Erasing shifts the later entries, so each stored index is rewritten. Must not run inside a
// ForEachActive loop over these lists, which keeps the size it started with.
void Scene::CompactComponents() {
  auto compact = [](std::vector<Component*>& list, size_t Component::*index) {
    std::erase(list, nullptr);
    for (size_t i = 0; i < list.size(); ++i) list[i]->*index = i;
  };
  compact(components_, &Component::sceneIndex_);
  compact(updaters_, &Component::updateIndex_);
  compact(fixedUpdaters_, &Component::fixedUpdateIndex_);
}

void Scene::Clear() {
  // A copy is needed because FreeSlot erases from roots_.
  std::vector<SceneObject*> doomed;
  for (auto* root : roots_)
    if (!root->keepAcrossLoads_) doomed.push_back(root);
  for (auto* o : doomed) RemoveNow(*o);
  for (auto* o : doomed) FreeSlot(*o);
  pendingRemovals_.clear();
  CompactComponents();
}

void Scene::Shutdown() {
  std::vector<SceneObject*> doomed(roots_.begin(), roots_.end());
  for (auto* o : doomed) RemoveNow(*o);
  for (auto* o : doomed) FreeSlot(*o);
  // Prototypes are freed without callbacks, as they were never in play.
  for (auto& [path, handle] : prototypes_)
    if (SceneObject* p = Get(handle)) FreeSlot(*p);
  prototypes_.clear();
  pendingRemovals_.clear();
  components_.clear();
  updaters_.clear();
  fixedUpdaters_.clear();
}

// No callbacks run and nothing is compacted: null entries may stay in the component lists, and
// their loops skip them.
void Scene::DestroyStaged(SceneObject& root) { FreeSlot(root); }

SceneObject* Scene::FindByName(std::string_view name) const {
  // A name with a slash is taken as a path. FindByPath also returns inactive objects, so activity
  // is checked here.
  if (name.find('/') != std::string_view::npos) {
    SceneObject* o = FindByPath(name);
    return o && o->activeInHierarchy_ ? o : nullptr;
  }
  for (const Slot& slot : slots_) {
    const SceneObject* o = slot.object.get();
    if (o && o->activeInHierarchy_ && o->name_ == name) return slot.object.get();
  }
  return nullptr;
}

// For "A/B/C" the root must be "A" and FindChild gets "B/C". Roots may share a name, so a miss
// under one moves on to the next.
SceneObject* Scene::FindByPath(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (auto* root : roots_) {
    if (root->name_ != first) continue;
    if (slash == std::string_view::npos) return root;
    if (SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

SceneObject* Scene::FindByTag(std::string_view tag) const {
  for (const Slot& slot : slots_) {
    const SceneObject* o = slot.object.get();
    if (o && o->activeInHierarchy_ && o->tag_ == tag) return slot.object.get();
  }
  return nullptr;
}

std::vector<SceneObject*> Scene::FindAllByTag(std::string_view tag) const {
  std::vector<SceneObject*> found;
  for (const Slot& slot : slots_) {
    SceneObject* o = slot.object.get();
    if (o && o->activeInHierarchy_ && o->tag_ == tag) found.push_back(o);
  }
  return found;
}

Component* Scene::FindComponent(std::string_view className) const {
  for (Component* c : components_)
    if (c && c->IsActive() && c->ClassName() == className) return c;
  return nullptr;
}

SceneObject* Scene::Prototype(const std::string& templatePath, std::string* error) {
  if (auto it = prototypes_.find(templatePath); it != prototypes_.end()) return Get(it->second);
  std::string reason;
  SceneObject* prototype = nullptr;
  // If A includes B and B includes A, the chain is A, B when A is asked for again, and the error
  // reads "A -> B -> A".
  if (std::find(templatesLoading_.begin(), templatesLoading_.end(), templatePath) != templatesLoading_.end()) {
    reason = fmt::format("{}: the template includes itself ({} -> {})", templatePath, fmt::join(templatesLoading_, " -> "),
                         templatePath);
  } else {
    templatesLoading_.push_back(templatePath);
    prototype = LoadTemplate(*this, templatePath, reason);
    templatesLoading_.pop_back();
  }
  if (!prototype) {
    if (error) *error = reason;
    else LogOnce(LogLevel::Error, reason);
    return nullptr;
  }
  // Only successes are cached, so a failed template is loaded again on the next request.
  prototypes_[templatePath] = prototype->Handle();
  return prototype;
}

SceneObject* Scene::Clone(const std::string& templatePath, Vec3 position) {
  SceneObject* prototype = Prototype(templatePath);
  return prototype ? Clone(*prototype, position) : nullptr;
}

SceneObject* Scene::Clone(SceneObject& original, Vec3 position) {
  SceneObject& copy = CloneTree(*this, original);
  // Placed before Activate, so the activation callbacks already see the final position. local_ is
  // written directly, hence the InvalidateWorld; scale is not touched here.
  copy.local_.position = position;
  copy.local_.rotation = {};
  copy.InvalidateWorld();
  Activate(copy);
  return &copy;
}

}  // namespace fc
