/*
 * Builds components from class names and exposes class-wide variables as JSON. Each Register
 * overload stores a getter and a setter that hold the variable's address; Get and Set find the
 * entry by name and run one of them. A setter checks the JSON before it writes, so a refused value
 * leaves the variable as it was and comes back as an error text.
 */
#include <fmt/format.h>

#include "platform/core/Registry.h"

#include <cfloat>

#include "platform/core/JsonInput.h"
#include "platform/core/SceneObject.h"

namespace fc {
using nlohmann::json;

// Null means that no class is registered under this name.
std::unique_ptr<Component> ComponentRegistry::Create(std::string_view className) const {
  auto it = factories_.find(className);
  return it == factories_.end() ? nullptr : it->second();
}

// Built on the first call, so code that registers values during static initialization finds it
// ready whatever the order of the source files.
StaticValues& StaticValues::Instance() {
  static StaticValues values;
  return values;
}

namespace {
// An empty `read` means that the JSON did not fit: the target is left alone and the error quotes
// what was found. An empty result means success.
template <class T>
std::string Assign(T* target, const json& v, std::optional<T> read, const char* what) {
  if (!read) return fmt::format("expected {}, found {}", what, QuoteJson(v));
  *target = std::move(*read);
  return {};
}

// The cast does no range check, so callers pass a value already limited to T's range.
template <class T, class From>
std::optional<T> Narrow(std::optional<From> x) {
  return x ? std::optional<T>(static_cast<T>(*x)) : std::nullopt;
}

// get<T>() runs only when the type check passed, because it throws on a JSON value of another
// type.
template <class T>
std::optional<T> Of(const json& v, bool ok) {
  return ok ? std::optional<T>(v.get<T>()) : std::nullopt;
}
}  // namespace

// Only the address is kept, so the variable must outlive the entry. Registering a name again
// replaces its earlier entry.
void StaticValues::Register(std::string name, int* value) {
  entries_[std::move(name)] = {[value] { return json(*value); }, [value](const json& v) {
                                 return Assign(value, v, Narrow<int>(WholeNumberIn(v, INT32_MIN, INT32_MAX)),
                                               "a whole number that fits in 32 bits");
                               }};
}
void StaticValues::Register(std::string name, float* value) {
  entries_[std::move(name)] = {[value] { return json(*value); }, [value](const json& v) {
                                 return Assign(value, v, Narrow<float>(NumberIn(v, -FLT_MAX, FLT_MAX)),
                                               "a number that fits in a float");
                               }};
}
void StaticValues::Register(std::string name, bool* value) {
  entries_[std::move(name)] = {[value] { return json(*value); },
                               [value](const json& v) { return Assign(value, v, Of<bool>(v, v.is_boolean()), "true or false"); }};
}
void StaticValues::Register(std::string name, std::string* value) {
  entries_[std::move(name)] = {[value] { return json(*value); }, [value](const json& v) {
                                 return Assign(value, v, Of<std::string>(v, v.is_string()), "a text");
                               }};
}
// `read` runs on each Get, so the path follows the pointer as it changes; a null pointer reads as
// JSON null.
void StaticValues::RegisterComponent(std::string name, std::function<Component*()> read) {
  entries_[std::move(name)] = {[read] {
                                 Component* c = read();
                                 return c ? json(c->Object().Path()) : json(nullptr);
                               },
                               [](const json&) { return std::string("a component reference is read-only"); }};
}

// An unknown name gives nullopt, which is distinct from the JSON null of an empty component
// reference.
std::optional<json> StaticValues::Get(std::string_view name) const {
  auto it = entries_.find(name);
  if (it == entries_.end()) return std::nullopt;
  return it->second.get();
}

std::string StaticValues::Set(std::string_view name, const json& value) {
  auto it = entries_.find(name);
  if (it == entries_.end()) return fmt::format("no class-wide value named \"{}\"", name);
  return it->second.set(value);
}

}  // namespace fc
