/*
 * Starts from a full set of numbered rows and lets the entries of the file overwrite them by
 * number, so what the file leaves out stays plain. Code that needs the table asks Of, which hands
 * out the installed one or a single shared plain one.
 */
#include "game/online/AchievementTable.h"

#include <fmt/format.h>

#include "game/core/ContentEntry.h"
#include "platform/core/Engine.h"

namespace fc {
namespace {
constexpr int kMaxSteps = 1000000;
}  // namespace

AchievementTable::AchievementTable() {
  for (int n = 1; n <= kCount; ++n) achievements_.push_back({n, fmt::format("Achievement {}", n), "", "", 0});
}

AchievementTable AchievementTable::Load(const std::string& file) {
  AchievementTable table;
  const std::vector<nlohmann::json> entries = ReadContentList(file);
  for (size_t i = 0; i < entries.size(); ++i) {
    ContentEntry entry(file, fmt::format("entry {}", i), entries[i]);
    const int number = entry.Int("number", 0, 0, kCount);
    if (number < 1) {
      entry.Problem(fmt::format("has no \"number\" from 1 to {}; it is left out", kCount));
      entry.Ignore();
      continue;
    }
    // Number n sits at index n - 1, so 12 fills index 11. A number given twice fills the same row
    // again: the later entry wins, and a name it leaves out stays as the earlier one set it.
    Achievement& a = table.achievements_[number - 1];
    a.name = entry.Text("name", a.name);
    a.description = entry.Text("description", "");
    a.picture = entry.Text("picture", "");
    a.steps = entry.Int("steps", 0, 0, kMaxSteps);
    a.stepSize = entry.Int("stepSize", 1, 1, kMaxSteps);
  }
  return table;
}

const AchievementTable& AchievementTable::Of(const Engine& engine) {
  static const AchievementTable kPlain;
  const AchievementTable* installed = engine.GetService<AchievementTable>();
  return installed ? *installed : kPlain;
}

}  // namespace fc
