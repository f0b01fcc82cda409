/*
 * Reads the list of world styles and answers lookups by number. Load turns each entry with a
 * usable, unrepeated number into a WorldStyle and reports the others. Of hands out the table
 * installed in the engine, which Get and Find then search.
 */
#include "game/world/StyleTable.h"

#include <fmt/format.h>

#include <climits>
#include <set>

#include "game/core/ContentEntry.h"
#include "platform/core/Engine.h"

namespace fc {
namespace {

// The order must match DecorationSet, because ReadStyle casts the position of the matched name to
// the enum: "ghost" is at 3, as is DecorationSet::Ghost.
const std::vector<std::string_view> kDecorationSets = {"default", "naked", "christmas", "ghost", "space"};

WorldStyle ReadStyle(ContentEntry& entry, int number) {
  WorldStyle s;
  s.number = number;
  s.filters = entry.Ints("filters", 0, INT_MAX);
  s.particles = entry.Ints("particles", 0, INT_MAX);
  s.sky = entry.OptionalInt("sky", 0, INT_MAX);
  s.wall = entry.Int("wall", s.wall, 0, INT_MAX);
  if (const auto set = entry.OptionalChoice("decorations", kDecorationSets)) s.decorations = DecorationSet(*set);
  return s;
}

}  // namespace

StyleTable::StyleTable(std::vector<WorldStyle> styles) : styles_(std::move(styles)) {}

StyleTable StyleTable::Load(const std::string& file) {
  std::vector<WorldStyle> styles;
  std::set<int> seen;
  const std::vector<nlohmann::json> entries = ReadContentList(file);
  for (size_t i = 0; i < entries.size(); ++i) {
    const nlohmann::json& value = entries[i];
    // Affects only how log lines name the entry: by its style if that is an integer, otherwise by
    // its position counted from 0.
    const bool numbered = value.is_object() && value.contains("style") && value["style"].is_number_integer();
    ContentEntry entry(file, numbered ? fmt::format("style {}", value["style"].dump()) : fmt::format("entry {}", i), value);
    // The default of -1 lies outside the accepted range, so it can only mean that no usable number
    // was read.
    const int number = entry.Int("style", -1, 0, INT_MAX);
    if (number < 0) {
      entry.Problem("is left out: it has no style number");
      entry.Ignore();
      continue;
    }
    if (!seen.insert(number).second) {
      entry.Problem(fmt::format("is left out: style {} is given earlier in the file", number));
      entry.Ignore();
      continue;
    }
    styles.push_back(ReadStyle(entry, number));
  }
  return StyleTable(std::move(styles));
}

const StyleTable& StyleTable::Of(const Engine& engine) {
  static const StyleTable kEmpty({});
  const StyleTable* installed = engine.GetService<StyleTable>();
  return installed ? *installed : kEmpty;
}

const WorldStyle* StyleTable::Get(int number) const {
  for (const WorldStyle& s : styles_)
    if (s.number == number) return &s;
  return nullptr;
}

const WorldStyle& StyleTable::Find(int number) const {
  // Static, so the returned reference outlives the call.
  static const WorldStyle kDefault;
  if (const WorldStyle* s = Get(number)) return *s;
  if (const WorldStyle* s = Get(0)) return *s;
  return kDefault;
}

}  // namespace fc
