#pragma once
// Base class of every behaviour. Callback order, per object and component in creation order:
//
//   OnActivate   once, the first time the component's object is active (before any Start)
//   OnEnable     every time it becomes active and enabled (after OnActivate the first time)
//   Start        once, at the start of the first frame in which it is active
//   FixedUpdate  every fixed physics step, before the physics world steps
//   OnTriggerEnter / OnCollisionEnter   after each physics step, for contacts that began in it
//   Update       once per frame, after the physics steps
//   (timers that call by name, then timed sequences whose wait is over)
//   OnTapped     when a tap lands on the object's contact shape (input phase of the frame)
//   OnDisable    when it becomes inactive or disabled; its sequences end then
//   OnRemoved    when its object is removed, at the end of the frame
//   OnApplicationFocus  when the window loses the player (another window took the focus, or it
//                was minimised) and when it gets them back; between frames
//   OnApplicationQuit   when the game closes, before any object goes: the scene is still whole
//
// Components are created only by SceneObject::Add or the loaders, never on their own.
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Contact.h"
#include "platform/core/Fields.h"
#include "platform/core/Message.h"

namespace fc {

class Engine;
class Scene;
class SceneObject;
class Sequence;
struct Clock;
struct SequenceId {
  uint32_t value = 0;
  constexpr bool operator==(const SequenceId&) const = default;
};

// The per-frame callbacks a class overrides; the frame loop calls a component only for those.
struct FrameCallbacks {
  bool update = true;
  bool fixedUpdate = true;
};

class Component {
 public:
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual std::string_view ClassName() const = 0;
  virtual const MessageTable& Messages() const;
  virtual void Fields(FieldVisitor&) {}

  virtual void OnActivate() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void OnTriggerEnter(const Contact&) {}
  virtual void OnCollisionEnter(const Contact&) {}
  virtual void Update() {}
  virtual void OnTapped() {}
  virtual void OnDisable() {}
  virtual void OnRemoved() {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  // FC_COMPONENT answers this for its class; a class without it is called for both.
  virtual FrameCallbacks PerFrameCallbacks() const { return {}; }

  SceneObject& Object() const { return *object_; }
  Scene& GetScene() const;
  Engine& GetEngine() const;
  const Clock& Time() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Active and enabled, on an object that is active in its hierarchy.
  bool IsActive() const;

  // Starts a timed sequence owned by this component: its first step runs now.
  SequenceId StartSequence(Sequence sequence);
  void StopSequence(SequenceId id);
  void StopAllSequences();

  // Calls the operation `name` from this class's message table after `delay` seconds of game
  // time, and then every `interval` seconds when one is given.
  void Invoke(std::string name, float delay);
  void InvokeRepeating(std::string name, float delay, float interval);
  void CancelInvoke();

 protected:
  Component() = default;

 private:
  friend class SceneObject;
  friend class Scene;
  SceneObject* object_ = nullptr;
  // Slots in the scene's component lists, for removal without a search.
  size_t sceneIndex_ = 0;
  size_t updateIndex_ = 0;
  size_t fixedUpdateIndex_ = 0;
  FrameCallbacks callbacks_;  // read once, when it joins the scene
  bool enabled_ = true;
  bool activated_ = false;  // OnActivate has run
  bool started_ = false;    // Start has run or is queued
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
};

// A member function of the class itself (or of a base between it and Component) has another
// type than Component's own: that is how a class is seen to override it.
template <class UpdateOf, class FixedUpdateOf>
constexpr FrameCallbacks FrameCallbacksOf() {
  using Empty = void (Component::*)();
  return {!std::is_same_v<UpdateOf, Empty>, !std::is_same_v<FixedUpdateOf, Empty>};
}

// Declares the class name used in data files and messages. Put it in the public section.
#define FC_COMPONENT(Class)                                                                       \
  static constexpr std::string_view kClassName = #Class;                                          \
  std::string_view ClassName() const override { return kClassName; }                              \
  ::fc::FrameCallbacks PerFrameCallbacks() const override {                                       \
    return ::fc::FrameCallbacksOf<decltype(&Class::Update), decltype(&Class::FixedUpdate)>();     \
  }

}  // namespace fc
