#include <fmt/format.h>

#include "platform/core/Registry.h"

#include "platform/core/SceneObject.h"

namespace fc {
using nlohmann::json;

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view className) const {
  auto it = factories_.find(className);
  return it == factories_.end() ? nullptr : it->second();
}

StaticValues& StaticValues::Instance() {
  static StaticValues values;
  return values;
}

namespace {
template <class T>
std::string Assign(T* target, const json& v, bool ok, const char* what) {
  if (!ok) return fmt::format("expected {}, found {}", what, v.dump());
  *target = v.get<T>();
  return {};
}
}  // namespace

void StaticValues::Register(std::string name, int* value) {
  entries_[std::move(name)] = {[value] { return json(*value); },
                               [value](const json& v) { return Assign(value, v, v.is_number_integer(), "a whole number"); }};
}
void StaticValues::Register(std::string name, float* value) {
  entries_[std::move(name)] = {[value] { return json(*value); },
                               [value](const json& v) { return Assign(value, v, v.is_number(), "a number"); }};
}
void StaticValues::Register(std::string name, bool* value) {
  entries_[std::move(name)] = {[value] { return json(*value); },
                               [value](const json& v) { return Assign(value, v, v.is_boolean(), "true or false"); }};
}
void StaticValues::Register(std::string name, std::string* value) {
  entries_[std::move(name)] = {[value] { return json(*value); },
                               [value](const json& v) { return Assign(value, v, v.is_string(), "a text"); }};
}
void StaticValues::RegisterComponent(std::string name, std::function<Component*()> read) {
  entries_[std::move(name)] = {[read] {
                                 Component* c = read();
                                 return c ? json(c->Object().Path()) : json(nullptr);
                               },
                               [](const json&) { return std::string("a component reference is read-only"); }};
}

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
