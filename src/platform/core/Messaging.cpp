/*
 * Delivers a named message to one object. SendMessage asks each component's table for the name,
 * and Find climbs from that table through its parents until one has a handler. The handler
 * converts the argument and runs the operation, and DescribeArg words the argument for the warning
 * when it refuses.
 */
#include "platform/core/Messaging.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace fc {

std::string DescribeArg(const MessageArg& arg) {
  struct Describe {
    std::string operator()(std::monostate) const { return "no argument"; }
    std::string operator()(int v) const { return fmt::format("{}", v); }
    std::string operator()(float v) const { return fmt::format("{}", v); }
    std::string operator()(const Vec3& v) const { return fmt::format("({}, {}, {})", v.x, v.y, v.z); }
    std::string operator()(const std::string& v) const { return fmt::format("\"{}\"", v); }
  };
  return std::visit(Describe{}, arg);
}

// The nearest table wins, so a name published by a class hides the same name in its parent table.
const MessageTable::Handler* MessageTable::Find(std::string_view name) const {
  for (const MessageTable* t = this; t; t = t->parent_)
    if (auto it = t->handlers_.find(name); it != t->handlers_.end()) return &it->second;
  return nullptr;
}

int SendMessage(SceneObject& target, std::string_view name, const MessageArg& arg) {
  int received = 0;
  // A receiver may add components to its object; only those present now take the message.
  const size_t count = target.Components().size();
  for (size_t i = 0; i < count; ++i) {
    Component& c = *target.Components()[i];
    const MessageTable::Handler* handler = c.Messages().Find(name);
    if (!handler) continue;
    // A refusal does not count as received, so when every handler refuses, the no-receiver warning
    // below is reached as well.
    if ((*handler)(c, arg))
      ++received;
    else
      LogOnce(LogLevel::Warning, fmt::format("{}.{} cannot take {} as its argument", c.ClassName(), name,
                                             DescribeArg(arg)));
  }
  if (received == 0)
    LogOnce(LogLevel::Warning, fmt::format("message \"{}\" to \"{}\" has no receiver", name, target.Path()));
  return received;
}

}  // namespace fc
