#pragma once
// Named messages: each component class publishes one table of the operations reachable by name.
// The same table serves messages, timers that call by name and button bindings.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "platform/core/Math.h"

namespace fc {

class Component;
class Sequence;

using MessageArg = std::variant<std::monostate, int, float, Vec3, std::string>;

std::string DescribeArg(const MessageArg& arg);

class MessageTable {
 public:
  // Returns false when the argument cannot be turned into what the operation takes.
  using Handler = std::function<bool(Component&, const MessageArg&)>;

  explicit MessageTable(const MessageTable* parent = nullptr) : parent_(parent) {}

  template <class C>
  MessageTable& On(std::string name, void (C::*op)());
  template <class C, class A>
  MessageTable& On(std::string name, void (C::*op)(A));
  template <class C>
  MessageTable& On(std::string name, Sequence (C::*op)());  // a message starts the sequence
  template <class C, class A>
  MessageTable& On(std::string name, Sequence (C::*op)(A));

  const Handler* Find(std::string_view name) const;

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  const MessageTable* parent_;
  std::unordered_map<std::string, Handler, Hash, std::equal_to<>> handlers_;
};

// Converts a message argument to the parameter type an operation takes. Numbers convert to
// each other; everything else must match.
template <class A>
bool ConvertArg(const MessageArg& arg, A& out);

}  // namespace fc

#include "platform/core/Message.inl"
