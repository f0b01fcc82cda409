/*
 * Builds a table of upgrade values by level, from a content file or from built-in numbers, and
 * hands out entries by index. Load checks each member against a range and gives it a fallback.
 */
#include "game/player/PowerUpLevels.h"

#include <fmt/format.h>

#include <climits>

#include "game/core/ContentEntry.h"
#include "platform/core/Engine.h"

namespace fc {
namespace {

constexpr float kMaxSeconds = 600;
constexpr float kMaxScale = 100;

}  // namespace

PowerUpLevels::PowerUpLevels()
    : levels_{{3.5f, 6.0f, 1.1f}, {5.0f, 7.5f, 1.5f}, {6.5f, 9.0f, 1.9f}, {8.0f, 10.5f, 2.3f}, {10.0f, 12.0f, 2.7f}} {}

PowerUpLevels PowerUpLevels::Load(const std::string& file) {
  PowerUpLevels table;
  const std::vector<nlohmann::json> entries = ReadContentList(file);
  if (entries.empty()) return table;
  const std::vector<PowerUpLevel> builtIn = table.levels_;
  // Emptied after the copy above, so the file decides how many levels exist: three entries make
  // three levels, and At(3) is then null.
  table.levels_.clear();
  for (size_t i = 0; i < entries.size(); ++i) {
    ContentEntry entry(file, fmt::format("level {}", i), entries[i]);
    // Levels past the built-in five fall back to the last one, so a seventh entry without
    // turboSeconds gets 10.
    const PowerUpLevel fallback = i < builtIn.size() ? builtIn[i] : builtIn.back();
    const int level = static_cast<int>(i);
    // The place in the list decides the level; a differing number is reported but moves nothing.
    if (const int given = entry.Int("level", level, 0, INT_MAX); given != level)
      entry.Problem(fmt::format("has \"level\" {}, but its place in the list makes it level {}", given, level));
    PowerUpLevel l;
    l.turboSeconds = entry.Float("turboSeconds", fallback.turboSeconds, 0, kMaxSeconds);
    l.shieldSeconds = entry.Float("shieldSeconds", fallback.shieldSeconds, 0, kMaxSeconds);
    l.magnetScale = entry.Float("magnetScale", fallback.magnetScale, 0, kMaxScale);
    table.levels_.push_back(l);
  }
  return table;
}

const PowerUpLevels& PowerUpLevels::Of(const Engine& engine) {
  static const PowerUpLevels kBuiltIn;
  const PowerUpLevels* installed = engine.GetService<PowerUpLevels>();
  return installed ? *installed : kBuiltIn;
}

const PowerUpLevel* PowerUpLevels::At(int level) const {
  // The pointer refers into this table, so it must not be kept longer than the table itself.
  return level >= 0 && level < static_cast<int>(levels_.size()) ? &levels_[level] : nullptr;
}

}  // namespace fc
