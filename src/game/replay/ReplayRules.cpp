#include "game/replay/ReplayRules.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>

#include "platform/core/JsonInput.h"

namespace fc {
namespace {

// How the game plays: when ads come and which platform's menus it shows. Every other key names
// a file (app.storeFile), a program (platform.linkOpener), an address (online.*) or how the
// window draws, none of which a run needs and all of which a stranger could misuse.
constexpr std::array<std::string_view, 5> kReplayConfigKeys = {
    "ads.mode", "ads.interstitial.freeRuns", "ads.interstitial.minSecondsBetween",
    "ads.interstitial.focusGraceSeconds", "platform.name"};

// A sample scene is a file of assets/scenes/samples/ by its bare name.
bool IsSceneName(std::string_view name) {
  return name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
         });
}

}  // namespace

bool IsReplayConfigKey(std::string_view key) {
  return std::find(kReplayConfigKeys.begin(), kReplayConfigKeys.end(), key) != kReplayConfigKeys.end();
}

std::string ReplayConfigKeys() { return fmt::format("{}", fmt::join(kReplayConfigKeys, ", ")); }

std::string ReplayRefusal(const Replay& replay, std::string_view gameVersion) {
  if (replay.gameVersion != gameVersion)
    return fmt::format("recorded by version {} of the game; this is version {}, which may play it differently",
                       QuoteJson(replay.gameVersion), gameVersion);
  const uint64_t lastInput = replay.input.empty() ? 1 : replay.input.back().tick;
  if (replay.endTick < lastInput || replay.endTick > Replay::kMaxTicks)
    return fmt::format("the replay ends at tick {}; a replay ends from tick {} (its first, or its last input's) to "
                       "tick {} (a day)",
                       replay.endTick, lastInput, Replay::kMaxTicks);
  for (const auto& [key, value] : replay.config)
    if (!IsReplayConfigKey(key))
      return fmt::format("the replay sets the configuration {}, which a replay may not set (only {})",
                         QuoteJson(key), ReplayConfigKeys());
  if (!IsSceneName(replay.scene))
    return fmt::format("the replay's scene {} is not the name of a sample scene", QuoteJson(replay.scene));
  return {};
}

std::string ReplayRefusal(std::string_view text, std::string_view gameVersion, Replay& replay) {
  if (text.size() > kMaxReplayBytes)
    return fmt::format("a replay of more than {} bytes is refused unread", kMaxReplayBytes);
  std::string problem;
  const nlohmann::json doc = ParseJson(text, &problem);
  if (doc.is_discarded()) return fmt::format("not a replay: {} (a file cut short reads so too)", problem);
  std::optional<Replay> read = ReplayFromJson(doc, problem);
  if (!read) return problem;
  if (problem = ReplayRefusal(*read, gameVersion); !problem.empty()) return problem;
  replay = std::move(*read);
  return {};
}

}  // namespace fc
