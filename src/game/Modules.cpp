#include "game/Modules.h"

#include "platform/core/Engine.h"

namespace fc {

void RegisterGameComponents(Engine&) {}

}  // namespace fc
