#pragma once
// A recorded run: what it started from (the game's version, the seed, the configuration
// overrides, the saved values) and what the player did (every input event and the tick it was
// fed before), up to the tick it ended in and the hash of the state it ended in. One small
// JSON document; doc/replays.md describes it. Played back from the same start, the same inputs
// in the same ticks give the same run to the bit.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Input.h"

namespace fc {

class SettingsStore;

struct ReplayInput {
  uint64_t tick = 0;  // fed as this tick began
  InputEvent event;
  bool operator==(const ReplayInput&) const = default;
};

struct Replay {
  static constexpr std::string_view kFormat = "flapclimb-replay";
  // Version 3 adds the window's focus to the input; version 2 files, which have none, still play.
  static constexpr int kFormatVersion = 3;
  static constexpr int kOldestFormatVersion = 2;
  // A day of ticks: far beyond a run, and a bound on what a replay can make the game do.
  static constexpr uint64_t kMaxTicks = 60ull * 60 * 60 * 24;

  std::string gameVersion;
  uint64_t seed = 0;
  std::string scene;  // a sample scene's name; empty for the game itself
  std::vector<std::pair<std::string, std::string>> config;  // --config overrides, in order
  nlohmann::json saved = nlohmann::json::object();  // saved values at the start: key -> int or text
  std::vector<ReplayInput> input;  // in the order fed
  uint64_t endTick = 0;
  std::string endHash;
  // The score the session ended on, as a leaderboard reads the claim; older files have none.
  std::optional<int> endScore;
};

nlohmann::json ReplayToJson(const Replay& replay);
// The replay in `doc`; nullopt with a sentence in `error` saying what is wrong with it.
std::optional<Replay> ReplayFromJson(const nlohmann::json& doc, std::string& error);

// Reads a replay that this version of the game may play (ReplayRules.h); a file of another game
// version, of another format version, cut short, too long, setting what a replay may not, or not
// a replay at all is refused with the reason.
std::optional<Replay> LoadReplay(const std::string& path, std::string_view gameVersion, std::string& error);
// Writes the whole file or nothing (through a temporary file next to it).
bool SaveReplay(const std::string& path, const Replay& replay, std::string& error);

// Every saved value of the store, and the same put back into one.
nlohmann::json SavedValues(const SettingsStore& store);
void RestoreSavedValues(SettingsStore& store, const nlohmann::json& saved);

}  // namespace fc
