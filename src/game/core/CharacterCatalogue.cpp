/*
 * Turns a JSON list into Character records, one per entry in file order, and hands them out by
 * number. Load wraps each element in a ContentEntry, ReadCharacter draws the members out of it,
 * and the constructor makes sure at least one record exists. At relies on that record when a
 * number is out of range.
 */
#include "game/core/CharacterCatalogue.h"

#include <fmt/format.h>

#include <climits>

#include "game/core/ContentEntry.h"
#include "platform/core/Engine.h"

namespace fc {
namespace {

// The order must match CreatureLook, because the index Choice returns is cast straight to the
// enum: "space" is at 2, the value of CreatureLook::Space.
const std::vector<std::string_view> kCreatureLooks = {"plain", "ghost", "space", "granny", "hell"};

Character ReadCharacter(ContentEntry& entry) {
  Character c;
  c.name = entry.Text("name", c.name);
  c.price = entry.Int("price", c.price, 0, INT_MAX);
  c.animations = entry.Text("animations", c.animations);
  c.look = entry.Text("look", c.look);
  c.style = entry.Int("style", c.style, 0, INT_MAX);
  c.creatureLook = static_cast<CreatureLook>(entry.Choice("creatureLook", kCreatureLooks, 0));
  c.doubleBurgers = entry.Flag("doubleBurgers", c.doubleBurgers);
  c.giftable = entry.Flag("giftable", c.giftable);
  c.silhouette = entry.Flag("silhouette", c.silhouette);
  return c;
}

}  // namespace

CharacterCatalogue::CharacterCatalogue(std::vector<Character> characters) : characters_(std::move(characters)) {
  if (characters_.empty()) characters_.emplace_back();
}

CharacterCatalogue CharacterCatalogue::Load(const std::string& file) {
  std::vector<Character> characters;
  for (const nlohmann::json& value : ReadContentList(file)) {
    const int number = static_cast<int>(characters.size());
    // Lives for one pass of the loop; its destructor reports the members nobody asked for, so
    // every read has to happen before the pass ends.
    ContentEntry entry(file, fmt::format("character {}", number), value);
    // The number is the entry's place in the list; the member only guards against a slip.
    if (const int given = entry.Int("number", number, 0, INT_MAX); given != number)
      entry.Problem(fmt::format("has \"number\" {}, but its place in the list makes it character {}", given, number));
    characters.push_back(ReadCharacter(entry));
  }
  return CharacterCatalogue(std::move(characters));
}

const CharacterCatalogue& CharacterCatalogue::Of(const Engine& engine) {
  static const CharacterCatalogue kDefault({});
  const CharacterCatalogue* installed = engine.GetService<CharacterCatalogue>();
  return installed ? *installed : kDefault;
}

const Character& CharacterCatalogue::At(int number) const { return characters_[Has(number) ? number : 0]; }

}  // namespace fc
