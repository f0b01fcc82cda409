/*
 * Holds the durations of the timed power-ups and the magnet's scales, each looked up by upgrade
 * level. Load starts from the built-in values and overwrites what the file gives, so an absent
 * entry keeps its defaults. Of returns the installed table or a built-in one.
 */
#include "game/player/PowerUpTuning.h"

#include <fmt/format.h>

#include "game/core/ContentEntry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace fc {
namespace {

constexpr float kMaxSeconds = 600;
constexpr float kMaxScale = 100;
constexpr size_t kMaxLevels = 100;

// The file's name of each timed power-up, in the order of `PowerUp`.
const std::vector<std::string_view> kTimedNames = {"turbo", "shield", "jet"};
constexpr std::string_view kMagnetName = "magnet";

std::optional<float> ByLevel(const std::vector<float>& values, int level) {
  // With five values, levels 0 to 4 give a number and level 5 or -1 gives none, which callers must
  // handle.
  if (level < 0 || level >= static_cast<int>(values.size())) return std::nullopt;
  return values[level];
}

}  // namespace

std::optional<float> PowerUpTiming::Seconds(int level) const { return ByLevel(secondsByLevel, level); }

// The timings stand in the order of kTimedNames, because Load indexes them by the position of the
// matched name. The jet has a single duration, as it has no upgrades and runs at level 0.
PowerUpTuning::PowerUpTuning()
    : timings_{PowerUpTiming{{3.5f, 5.0f, 6.5f, 8.0f, 10.0f}, 0, 0.2f},
               PowerUpTiming{{6.0f, 7.5f, 9.0f, 10.5f, 12.0f}, 2, 0.2f}, PowerUpTiming{{3}, 0, 0.2f}},
      magnetScaleByLevel_{1.1f, 1.5f, 1.9f, 2.3f, 2.7f} {}

PowerUpTuning PowerUpTuning::Load(const std::string& file) {
  PowerUpTuning tuning;
  // One slot more than the timed names: the last one, index 3, is the magnet's, matching its place
  // in the names list below.
  std::vector<bool> seen(kTimedNames.size() + 1, false);
  const std::vector<nlohmann::json> entries = ReadContentList(file);
  for (size_t i = 0; i < entries.size(); ++i) {
    ContentEntry entry(file, fmt::format("entry {}", i), entries[i]);
    // An entry skipped here marks nothing as seen, so its power-up is reported as missing at the
    // end.
    if (!entry.IsObject()) continue;
    std::vector<std::string_view> names = kTimedNames;
    names.push_back(kMagnetName);
    const std::optional<size_t> which = entry.OptionalChoice("powerUp", names);
    if (!which) {
      entry.Problem("is left out: it names no power-up");
      entry.Ignore();
      continue;
    }
    // The first entry for a power-up wins; a later one is reported and changes nothing.
    if (seen[*which]) {
      entry.Problem(fmt::format("is left out: {} is given earlier in the file", names[*which]));
      entry.Ignore();
      continue;
    }
    seen[*which] = true;
    if (names[*which] == kMagnetName) {
      tuning.magnetScaleByLevel_ = entry.Floats("scaleByLevel", tuning.magnetScaleByLevel_, 0, kMaxScale, kMaxLevels);
      continue;
    }
    // The magnet was dealt with above, so the index is 0 to 2 here. Each member passes its present
    // value as the fallback, which at this point is the built-in one.
    PowerUpTiming& timing = tuning.timings_[*which];
    timing.secondsByLevel = entry.Floats("secondsByLevel", timing.secondsByLevel, 0, kMaxSeconds, kMaxLevels);
    timing.warningSeconds = entry.Float("warningSeconds", timing.warningSeconds, 0, kMaxSeconds);
    timing.clearingSeconds = entry.Float("clearingSeconds", timing.clearingSeconds, 0, kMaxSeconds);
  }
  // An empty list returns before the check below, which would otherwise log a line for all four
  // power-ups.
  if (entries.empty()) return tuning;
  for (size_t i = 0; i < seen.size(); ++i)
    if (!seen[i])
      LogError("{}: has no entry for the {}; built-in values used", file,
               i < kTimedNames.size() ? kTimedNames[i] : kMagnetName);
  return tuning;
}

const PowerUpTuning& PowerUpTuning::Of(const Engine& engine) {
  static const PowerUpTuning kBuiltIn;
  const PowerUpTuning* installed = engine.GetService<PowerUpTuning>();
  return installed ? *installed : kBuiltIn;
}

std::optional<float> PowerUpTuning::MagnetScale(int level) const { return ByLevel(magnetScaleByLevel_, level); }

}  // namespace fc
