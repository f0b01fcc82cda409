#pragma once
// What every bird shares: its looks, and its death. A kill area that meets a bird takes its own
// shape out, leaves the bird-death effect where the bird was and removes the bird at once.
#include "game/creatures/CreatureLooks.h"
#include "game/world/FxManager.h"
#include "platform/core/Component.h"

namespace fc {

// The look by AnimMode: 0 plain, 1 Ghost, 2 Space, 3 Hell (there is no granny bird).
int BirdLookMode(Engine& engine, CreatureKind kind);

// The bird's own idle state of each look, and its rider's.
inline constexpr const char* kBirdIdle[] = {"Idle", "Idle_Ghost", "Idle_Space", "Idle_Hell"};
inline constexpr const char* kRiderIdle[] = {"", "SpritIdle_Ghost", "SpritIdle_Space", "SpritIdle_Hell"};

// True when `contact` killed the bird that owns `self`.
bool BirdDiesOf(Component& self, const Contact& contact, const ComponentRef<FxManager>& fx);

}  // namespace fc
