#pragma once
// Component classes by name, for the loaders, and the class-wide values of the game by
// "Class.name", for the automation protocol.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace fc {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  template <class T>
  void Register() {
    factories_[std::string(T::kClassName)] = [] { return std::make_unique<T>(); };
  }
  std::unique_ptr<Component> Create(std::string_view className) const;
  bool Has(std::string_view className) const { return factories_.count(std::string(className)) > 0; }

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

// A class-wide value reachable by name. Component pointers read as their object's path.
class StaticValues {
 public:
  static StaticValues& Instance();
  void Register(std::string name, int* value);
  void Register(std::string name, float* value);
  void Register(std::string name, bool* value);
  void Register(std::string name, std::string* value);
  template <class T>
    requires std::is_base_of_v<Component, T>
  void Register(std::string name, T** value) {
    RegisterComponent(std::move(name), [value] { return static_cast<Component*>(*value); });
  }
  std::optional<nlohmann::json> Get(std::string_view name) const;
  // Returns an error text, empty on success.
  std::string Set(std::string_view name, const nlohmann::json& value);

 private:
  void RegisterComponent(std::string name, std::function<Component*()> read);
  struct Entry {
    std::function<nlohmann::json()> get;
    std::function<std::string(const nlohmann::json&)> set;
  };
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace fc
