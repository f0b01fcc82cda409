/*
 * Turns a recorded run into JSON and back, and moves saved values between a settings store and
 * JSON. Writing runs from the Replay struct through ReplayToJson to one line of text, which
 * SaveReplay hands to WriteWholeFile. Reading runs the other way: LoadReplay takes in a bounded
 * number of bytes and passes them to ReplayRefusal, which parses them, calls back into
 * ReplayFromJson here and then applies the rules on what a replay may set. The two directions must
 * stay in step: a new form of input needs a case in InputToJson and a matching branch in EventIn.
 */
#include "game/replay/Replay.h"

#include <fmt/format.h>

#include <array>
#include <climits>
#include <filesystem>
#include <fstream>

#include "game/replay/ReplayRules.h"
#include "platform/core/JsonInput.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/WholeFile.h"

namespace fc {
using nlohmann::json;

namespace {
// Far outside the canvas still means nothing a tap could reach, but is no number to refuse.
constexpr double kMaxCanvasCoordinate = 100000;

// Ticks in a file count from 1, so 0 is refused, as is anything beyond kMaxTicks (60 * 60 * 60 *
// 24 = 5184000).
std::optional<uint64_t> TickIn(const json& j) {
  const auto tick = WholeNumberIn(j, 1, static_cast<int64_t>(Replay::kMaxTicks));
  return tick ? std::optional<uint64_t>(static_cast<uint64_t>(*tick)) : std::nullopt;
}

std::string_view UpOrDown(bool down) { return down ? "down" : "up"; }
std::string_view LostOrGained(bool focused) { return focused ? "gained" : "lost"; }

// A JSON value that is not a string compares unequal to both words, so a number or a list ends as
// nullopt without a type check.
std::optional<bool> DownIn(const json& j) {
  if (j == "down") return true;
  if (j == "up") return false;
  return std::nullopt;
}

// The range is checked while the numbers are still doubles, before they are narrowed to the floats
// of Vec2. One bad coordinate refuses the whole point.
std::optional<Vec2> CanvasPointIn(const json& x, const json& y) {
  const auto px = NumberIn(x, -kMaxCanvasCoordinate, kMaxCanvasCoordinate);
  const auto py = NumberIn(y, -kMaxCanvasCoordinate, kMaxCanvasCoordinate);
  if (!px || !py) return std::nullopt;
  return Vec2{static_cast<float>(*px), static_cast<float>(*py)};
}

// [tick, "down" | "up"], [tick, "down" | "up", x, y], [tick, "move", x, y] or
// [tick, "key", name, "down" | "up"] or [tick, "focus", "lost" | "gained"].
json InputToJson(const ReplayInput& input) {
  const InputEvent& e = input.event;
  switch (e.kind) {
    case InputEvent::Kind::Primary: return json::array({input.tick, UpOrDown(e.down)});
    case InputEvent::Kind::Pointer: return json::array({input.tick, UpOrDown(e.down), e.at.x, e.at.y});
    case InputEvent::Kind::Move: return json::array({input.tick, "move", e.at.x, e.at.y});
    case InputEvent::Kind::Key: return json::array({input.tick, "key", KeyName(e.key), UpOrDown(e.down)});
    // A focus event keeps its state in `down`: true is written as "gained", false as "lost".
    case InputEvent::Kind::Focus: return json::array({input.tick, "focus", LostOrGained(e.down)});
  }
  // Reached when the kind matches no case. The null it gives is not a list, so ReadInput would
  // refuse a file that holds it.
  return json();
}

// The caller must have checked that `entry` is a list of at least two elements. The second element
// and the length together pick the form: [12, "down"] is a primary press, while [12, "down", 40,
// 60] is a pointer press at (40, 60).
std::optional<InputEvent> EventIn(const json& entry) {
  const json& what = entry[1];
  const std::optional<bool> down = DownIn(what);
  if (down && entry.size() == 2) return InputEvent::Primary(*down);
  if (what == "focus" && entry.size() == 3) {
    if (entry[2] == "lost" || entry[2] == "gained") return InputEvent::Focus(entry[2] == "gained");
    return std::nullopt;
  }
  if (entry.size() != 4) return std::nullopt;
  if (what == "key") {
    // The type is tested first because get<std::string>() throws on a value that is not a string.
    const std::optional<Key> key = entry[2].is_string() ? KeyNamed(entry[2].get<std::string>()) : std::nullopt;
    const std::optional<bool> keyDown = DownIn(entry[3]);
    if (!key || !keyDown) return std::nullopt;
    return InputEvent::KeyPress(*key, *keyDown);
  }
  // What is left with four elements is a press, a release or a move, each ending in a point. An
  // unknown word with a valid point falls through to the last return.
  const std::optional<Vec2> at = CanvasPointIn(entry[2], entry[3]);
  if (!at) return std::nullopt;
  if (down) return InputEvent::Pointer(*at, *down);
  if (what == "move") return InputEvent::Move(*at);
  return std::nullopt;
}

// Appends to `input` and stops at the first bad entry, leaving the earlier ones in the vector.
// ReplayFromJson then drops the whole replay, so a partial list does not get out.
bool ReadInput(const json& list, std::vector<ReplayInput>& input, std::string& error) {
  if (!list.is_array()) {
    error = "\"input\" is not a list";
    return false;
  }
  for (const json& entry : list) {
    const bool shaped = entry.is_array() && entry.size() >= 2;
    // Each step runs only if the one before held: entry[0] is not touched unless the shape is
    // right, and an event implies a tick, which makes *tick valid below.
    const auto tick = shaped ? TickIn(entry[0]) : std::nullopt;
    const auto event = tick ? EventIn(entry) : std::nullopt;
    // Several events may share a tick, but ticks may not go back: 5, 5, 7 is accepted and 5, 4 is
    // refused.
    if (!event || (!input.empty() && *tick < input.back().tick)) {
      error = fmt::format("the input {} is not [tick, \"down\" or \"up\"(, x, y)], [tick, \"move\", x, y], "
                          "[tick, \"key\", name, \"down\" or \"up\"] or [tick, \"focus\", \"lost\" or "
                          "\"gained\"] with ticks in order",
                          QuoteJson(entry));
      return false;
    }
    input.push_back({*tick, *event});
  }
  return true;
}

// Checks the shape only. Whether a replay may set a key is decided later, in ReplayRefusal, so a
// caller that uses ReplayFromJson alone has not had the keys checked.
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

// RestoreSavedValues relies on this check: it reads whatever is not a string as an int32_t, with
// no range test of its own.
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
  json input = json::array();
  for (const ReplayInput& entry : replay.input) input.push_back(InputToJson(entry));
  json config = json::array();
  // A list of pairs rather than an object keeps the overrides in order and keeps a key that was
  // given twice.
  for (const auto& [key, value] : replay.config) config.push_back(json::array({key, value}));
  json doc = {{"format", Replay::kFormat},
               {"version", Replay::kFormatVersion},
               {"game", replay.gameVersion},
               {"seed", replay.seed},
               {"scene", replay.scene},
               {"config", config},
               {"saved", replay.saved},
               {"input", input},
               {"end", {{"tick", replay.endTick}, {"hash", replay.endHash}}}};
  // Without a score the member is left out, not written as null: ReplayFromJson takes a missing
  // score as none but refuses a null one.
  if (replay.endScore) doc["end"]["score"] = *replay.endScore;
  return doc;
}

std::optional<Replay> ReplayFromJson(const json& doc, std::string& error) {
  if (MemberOf(doc, "format") != Replay::kFormat) {
    error = "not a flapclimb replay";
    return std::nullopt;
  }
  // A missing version becomes null here, which is no whole number, so it is refused by the same
  // test as a version out of range.
  const auto version = WholeNumberIn(doc.value("version", json()), INT32_MIN, INT32_MAX);
  if (!version || *version < Replay::kOldestFormatVersion || *version > Replay::kFormatVersion) {
    error = fmt::format("a replay in format version {}; this game reads versions {} to {}",
                        QuoteJson(doc.value("version", json())), Replay::kOldestFormatVersion,
                        Replay::kFormatVersion);
    return std::nullopt;
  }
  // The lookups below use [] on a const document, which is undefined for a missing key, so
  // presence has to be settled first.
  for (const char* member : {"game", "seed", "scene", "config", "saved", "input", "end"})
    if (!doc.contains(member)) {
      error = fmt::format("the replay has no \"{}\"", member);
      return std::nullopt;
    }
  Replay replay;
  const json& end = doc["end"];
  // Tick 0 passes here. ReplayRefusal sets the tighter lower bound: 1, or the tick of the last
  // input.
  const auto endTick = end.is_object() ? WholeNumberIn(end.value("tick", json()), 0, Replay::kMaxTicks) : std::nullopt;
  // The seed may use all 64 bits, so it is tested as unsigned instead of through WholeNumberIn; -1
  // or 1.5 fails. The test of endTick must come before end.value, which throws if `end` is not an
  // object.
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
  if (end.contains("score")) {
    const auto score = WholeNumberIn(end["score"], 0, INT_MAX);
    if (!score) {
      error = "the replay's end score is not a whole number of at least 0";
      return std::nullopt;
    }
    replay.endScore = static_cast<int>(*score);
  }
  // The first reader that fails ends the chain, so `error` names the first problem found.
  if (!ReadConfig(doc["config"], replay.config, error) || !CheckSaved(doc["saved"], error) ||
      !ReadInput(doc["input"], replay.input, error))
    return std::nullopt;
  replay.saved = doc["saved"];
  return replay;
}

std::optional<Replay> LoadReplay(const std::string& path, std::string_view gameVersion, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::error_code ec;
  // `problem` starts as the reason for a file that does not open and is replaced once the bytes
  // are in. Empty means accepted.
  std::string problem = std::filesystem::exists(path, ec) ? "cannot be read" : "missing file";
  Replay replay;
  if (in) {
    // Read no further than one chunk past the bound: that is enough to refuse the file.
    std::string text;
    std::array<char, 1 << 16> chunk;
    do {
      in.read(chunk.data(), chunk.size());
      // The last read usually comes up short and sets the fail bit, yet its bytes count, so they
      // are appended before the loop tests the stream. A file of 100000 bytes arrives as 65536 and
      // then 34464.
      text.append(chunk.data(), static_cast<size_t>(in.gcount()));
    } while (in && text.size() <= kMaxReplayBytes);
    // Reaching the end of the file does not set bad(). After a real read error the text may be
    // incomplete, so it is not parsed and "cannot be read" stands.
    if (!in.bad()) problem = ReplayRefusal(text, gameVersion, replay);
  }
  if (problem.empty()) return replay;
  error = fmt::format("{}: {}", path, problem);
  return std::nullopt;
}

bool SaveReplay(const std::string& path, const Replay& replay, std::string& error) {
  // A saved text that is not UTF-8 (a store edited by hand) is written with U+FFFD in its place
  // rather than make the library throw.
  const std::string text = ReplayToJson(replay).dump(-1, ' ', false, json::error_handler_t::replace);
  if (WriteWholeFile(path, text + "\n", error)) return true;
  error = "the replay is not written: " + error;
  return false;
}

// The JSON type carries the kind of each value: a stored text "12" is saved as a string and the
// number 12 as a number, and RestoreSavedValues picks the setter by that type.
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

// Expects values that passed CheckSaved or came from SavedValues. It sets the keys in `saved` and
// removes none, so other keys already in the store stay.
void RestoreSavedValues(SettingsStore& store, const json& saved) {
  for (const auto& [key, value] : saved.items()) {
    if (value.is_string())
      store.SetText(key, value.get<std::string>());
    else
      store.SetInt(key, value.get<int32_t>());
  }
}

}  // namespace fc
