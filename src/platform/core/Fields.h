#pragma once
// Every component lists its fields once, in `Fields(FieldVisitor&)`. That one list serves the
// scene loader, template cloning and the automation protocol's inspection, so a field can never
// be loadable but not clonable, or inspectable under another name.
#include <concepts>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace fc {

class Scene;
class SceneObject;
class Component;
class FieldVisitor;

// A reference to a scene object, written in data as the object's path.
struct ObjectRef {
  Scene* scene = nullptr;
  ObjectHandle handle;
  SceneObject* Get() const;  // null once the object is gone
  explicit operator bool() const { return Get() != nullptr; }
  SceneObject* operator->() const { return Get(); }
  void Set(SceneObject* object);
};

// Base of typed component references, so that visitors need only one overload for them all.
struct ComponentRefBase {
  ObjectRef object;
  Component* component = nullptr;
  Component* GetBase() const { return object.Get() ? component : nullptr; }
};

// A component reference as visitors see it. FieldVisitor makes it inside a component's Fields,
// where the referenced class is complete, so that a header may hold a ComponentRef of a class
// it only declares.
struct ComponentRefField {
  ComponentRefBase& ref;
  bool (*bind)(ComponentRefBase&, SceneObject*);  // finds the component on the target; false if none
  std::string_view typeName;
  bool Bind(SceneObject* target) const { return bind(ref, target); }
};

// A reference to the component of type T on an object; it reads null once the object is gone.
template <class T>
struct ComponentRef : ComponentRefBase {
  using Target = T;
  T* Get() const { return static_cast<T*>(GetBase()); }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool Bind(SceneObject* target);  // defined with SceneObject
  static bool BindBase(ComponentRefBase& ref, SceneObject* target) {
    return static_cast<ComponentRef&>(ref).Bind(target);
  }
};

// A file under assets/, written in data as its path relative to assets/. What it holds is
// loaded by the subsystem that uses it, through its own cache.
struct AssetPath {
  std::string path;
  bool operator==(const AssetPath&) const = default;
};

// A template object file under assets/, cloned by Scene::Clone.
struct TemplateRef {
  std::string path;
  bool operator==(const TemplateRef&) const = default;
};

// The values a number field may take from data. Every number read from data is finite; a field
// whose value becomes a size, a count or a pixel measure narrows that further.
struct FloatRange {
  float min = -std::numeric_limits<float>::max();
  float max = std::numeric_limits<float>::max();
};

template <class T>
concept FieldRecord = requires(T& t, FieldVisitor& v) { t.Fields(v); };

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Field(std::string_view name, bool& v) = 0;
  virtual void Field(std::string_view name, int& v) = 0;
  virtual void Field(std::string_view name, float& v) = 0;
  // Only readers of data check the range; every other visitor treats it as a plain number.
  virtual void Field(std::string_view name, float& v, FloatRange) { Field(name, v); }
  virtual void Field(std::string_view name, std::string& v) = 0;
  virtual void Field(std::string_view name, Vec2& v) = 0;
  virtual void Field(std::string_view name, Vec3& v) = 0;
  virtual void Field(std::string_view name, Color& v) = 0;
  virtual void Field(std::string_view name, ObjectRef& v) = 0;
  virtual void Field(std::string_view name, const ComponentRefField& v) = 0;
  virtual void Field(std::string_view name, AssetPath& v) = 0;
  virtual void Field(std::string_view name, TemplateRef& v) = 0;
  // A nested record; its fields are visited between the two calls.
  virtual void BeginRecord(std::string_view name) = 0;
  virtual void EndRecord() = 0;
  // An array: returns the element count to use, given the current one. Elements are visited
  // with empty names between the two calls.
  virtual size_t BeginArray(std::string_view name, size_t size) = 0;
  virtual void EndArray() = 0;

  template <class T>
  void operator()(std::string_view name, T& value) {
    if constexpr (FieldRecord<T>) {
      BeginRecord(name);
      value.Fields(*this);
      EndRecord();
    } else if constexpr (std::derived_from<T, ComponentRefBase>) {
      Field(name, ComponentRefField{value, &T::BindBase, T::Target::kClassName});
    } else if constexpr (std::is_enum_v<T>) {
      int raw = static_cast<int>(value);
      Field(name, raw);
      value = static_cast<T>(raw);
    } else {
      Field(name, value);
    }
  }
  void operator()(std::string_view name, float& value, FloatRange range) { Field(name, value, range); }
  template <class T>
  void operator()(std::string_view name, std::vector<T>& values) {
    values.resize(BeginArray(name, values.size()));
    for (auto& v : values) (*this)(std::string_view{}, v);
    EndArray();
  }
  // A reference that data may leave empty on purpose (an optional material, say). Readers of a
  // scene report every other reference the data leaves empty.
  template <class T>
  void Optional(std::string_view name, T& reference) {
    optional_ = true;
    (*this)(name, reference);
    optional_ = false;
  }

 protected:
  bool InOptional() const { return optional_; }

 private:
  bool optional_ = false;
};

}  // namespace fc
