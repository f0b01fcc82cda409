#include "game/replay/Replay.h"

#include <fmt/format.h>

#include <climits>

#include "platform/core/JsonInput.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/WholeFile.h"

namespace fc {
using nlohmann::json;

namespace {
// Far outside the canvas still means nothing a tap could reach, but is no number to refuse.
constexpr double kMaxCanvasCoordinate = 100000;

std::optional<uint64_t> TickIn(const json& j) {
  const auto tick = WholeNumberIn(j, 1, static_cast<int64_t>(Replay::kMaxTicks));
  return tick ? std::optional<uint64_t>(static_cast<uint64_t>(*tick)) : std::nullopt;
}

bool ReadTaps(const json& list, std::vector<ReplayTap>& taps, std::string& error) {
  if (!list.is_array()) {
    error = "\"taps\" is not a list";
    return false;
  }
  for (const json& entry : list) {
    const bool shaped = entry.is_array() && (entry.size() == 1 || entry.size() == 3);
    const auto tick = shaped ? TickIn(entry[0]) : std::nullopt;
    if (!tick || (!taps.empty() && *tick < taps.back().tick)) {
      error = fmt::format("the tap {} is not [tick] or [tick, x, y] with ticks in order", QuoteJson(entry));
      return false;
    }
    ReplayTap tap{*tick, std::nullopt};
    if (entry.size() == 3) {
      const auto x = NumberIn(entry[1], -kMaxCanvasCoordinate, kMaxCanvasCoordinate);
      const auto y = NumberIn(entry[2], -kMaxCanvasCoordinate, kMaxCanvasCoordinate);
      if (!x || !y) {
        error = fmt::format("the tap {} has no point of the canvas", QuoteJson(entry));
        return false;
      }
      tap.at = Vec2{static_cast<float>(*x), static_cast<float>(*y)};
    }
    taps.push_back(tap);
  }
  return true;
}

bool ReadTicks(const json& list, std::vector<uint64_t>& ticks, std::string& error) {
  if (!list.is_array()) {
    error = "\"back\" is not a list";
    return false;
  }
  for (const json& entry : list) {
    const auto tick = TickIn(entry);
    if (!tick || (!ticks.empty() && *tick < ticks.back())) {
      error = fmt::format("the back key press {} is not a tick in order", QuoteJson(entry));
      return false;
    }
    ticks.push_back(*tick);
  }
  return true;
}

bool ReadConfig(const json& list, std::vector<std::pair<std::string, std::string>>& config, std::string& error) {
  if (!list.is_array()) {
    error = "\"config\" is not a list";
    return false;
  }
  for (const json& entry : list) {
    if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string() || !entry[1].is_string()) {
      error = fmt::format("the configuration entry {} is not [key, value]", QuoteJson(entry));
      return false;
    }
    config.emplace_back(entry[0].get<std::string>(), entry[1].get<std::string>());
  }
  return true;
}

bool CheckSaved(const json& saved, std::string& error) {
  if (!saved.is_object()) {
    error = "\"saved\" is not an object";
    return false;
  }
  for (const auto& [key, value] : saved.items())
    if (!value.is_string() && !WholeNumberIn(value, INT32_MIN, INT32_MAX)) {
      error = fmt::format("the saved value \"{}\" is neither a 32-bit whole number nor a text", key);
      return false;
    }
  return true;
}
}  // namespace

json ReplayToJson(const Replay& replay) {
  json taps = json::array();
  for (const ReplayTap& tap : replay.taps)
    taps.push_back(tap.at ? json::array({tap.tick, tap.at->x, tap.at->y}) : json::array({tap.tick}));
  json config = json::array();
  for (const auto& [key, value] : replay.config) config.push_back(json::array({key, value}));
  return {{"format", Replay::kFormat},
          {"version", Replay::kFormatVersion},
          {"game", replay.gameVersion},
          {"seed", replay.seed},
          {"scene", replay.scene},
          {"config", config},
          {"saved", replay.saved},
          {"taps", taps},
          {"back", replay.backKeys},
          {"end", {{"tick", replay.endTick}, {"hash", replay.endHash}}}};
}

std::optional<Replay> ReplayFromJson(const json& doc, std::string& error) {
  if (!doc.is_object() || doc.value("format", "") != Replay::kFormat) {
    error = "not a flapclimb replay";
    return std::nullopt;
  }
  const auto version = WholeNumberIn(doc.value("version", json()), INT32_MIN, INT32_MAX);
  if (!version || *version != Replay::kFormatVersion) {
    error = fmt::format("a replay in format version {}; this game reads version {}",
                        QuoteJson(doc.value("version", json())), Replay::kFormatVersion);
    return std::nullopt;
  }
  for (const char* member : {"game", "seed", "scene", "config", "saved", "taps", "back", "end"})
    if (!doc.contains(member)) {
      error = fmt::format("the replay has no \"{}\"", member);
      return std::nullopt;
    }
  Replay replay;
  const json& end = doc["end"];
  const auto endTick = end.is_object() ? WholeNumberIn(end.value("tick", json()), 0, Replay::kMaxTicks) : std::nullopt;
  if (!doc["game"].is_string() || !doc["seed"].is_number_unsigned() || !doc["scene"].is_string() || !endTick ||
      !end.value("hash", json()).is_string()) {
    error = "the replay's game version, seed, scene or end is not what it should be";
    return std::nullopt;
  }
  replay.gameVersion = doc["game"].get<std::string>();
  replay.seed = doc["seed"].get<uint64_t>();
  replay.scene = doc["scene"].get<std::string>();
  replay.endTick = static_cast<uint64_t>(*endTick);
  replay.endHash = end["hash"].get<std::string>();
  if (!ReadConfig(doc["config"], replay.config, error) || !CheckSaved(doc["saved"], error) ||
      !ReadTaps(doc["taps"], replay.taps, error) || !ReadTicks(doc["back"], replay.backKeys, error))
    return std::nullopt;
  replay.saved = doc["saved"];
  if ((!replay.taps.empty() && replay.taps.back().tick > replay.endTick) ||
      (!replay.backKeys.empty() && replay.backKeys.back() > replay.endTick)) {
    error = fmt::format("the replay has input after its end, tick {}", replay.endTick);
    return std::nullopt;
  }
  return replay;
}

std::optional<Replay> LoadReplay(const std::string& path, std::string_view gameVersion, std::string& error) {
  std::string problem;
  const json doc = ParseJsonFile(path, &problem);
  std::optional<Replay> replay;
  if (doc.is_discarded())
    problem = fmt::format("not a replay: {} (a file cut short reads so too)", problem);
  else
    replay = ReplayFromJson(doc, problem);
  if (replay && replay->gameVersion != gameVersion) {
    problem = fmt::format("recorded by version {} of the game; this is version {}, which may play it differently",
                          replay->gameVersion, gameVersion);
    replay.reset();
  }
  if (!replay) error = fmt::format("{}: {}", path, problem);
  return replay;
}

bool SaveReplay(const std::string& path, const Replay& replay, std::string& error) {
  if (WriteWholeFile(path, ReplayToJson(replay).dump() + "\n", error)) return true;
  error = "the replay is not written: " + error;
  return false;
}

json SavedValues(const SettingsStore& store) {
  json saved = json::object();
  for (const std::string& key : store.Keys()) {
    if (store.KindOf(key) == SettingsStore::Kind::Text)
      saved[key] = store.GetText(key);
    else
      saved[key] = store.GetInt(key);
  }
  return saved;
}

void RestoreSavedValues(SettingsStore& store, const json& saved) {
  for (const auto& [key, value] : saved.items()) {
    if (value.is_string())
      store.SetText(key, value.get<std::string>());
    else
      store.SetInt(key, value.get<int32_t>());
  }
}

}  // namespace fc
