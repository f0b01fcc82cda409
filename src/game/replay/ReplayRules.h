#pragma once
// What a replay from anywhere (a file someone sent, a run posted to a leaderboard) must be before
// the game plays it. A replay is played with the configuration, scene and saved values it
// carries, so whatever it may set is something a stranger may set: only the few configuration
// keys that change how the game plays are accepted, never one that names a file, a program or
// an address. Its length is bounded too, so that no replay keeps a player or a server busy for
// ever.
#include <cstddef>
#include <string>
#include <string_view>

#include "game/replay/Replay.h"

namespace fc {

// Far beyond a day of taps and pointer moves as they are written; a bound on what reading one
// costs.
inline constexpr size_t kMaxReplayBytes = 16u << 20;

// Whether a replay may carry --config `key`.
bool IsReplayConfigKey(std::string_view key);
// The accepted keys, for messages: "ads.mode, ads.interstitial.freeRuns, ...".
std::string ReplayConfigKeys();

// Why this version of the game may not play `replay`; empty when it may.
std::string ReplayRefusal(const Replay& replay, std::string_view gameVersion);
// The same for a replay's whole text (a file's bytes, a request's body): the size, the document
// and then the replay in it. When the answer is empty, `replay` holds it.
std::string ReplayRefusal(std::string_view text, std::string_view gameVersion, Replay& replay);

}  // namespace fc
