#pragma once
#include <string_view>

#include "platform/core/Message.h"

namespace fc {

class SceneObject;

// Calls operation `name` on every component of `target` that publishes it. Returns how many
// received it; a message nobody receives is logged once.
int SendMessage(SceneObject& target, std::string_view name, const MessageArg& arg = {});

}  // namespace fc
