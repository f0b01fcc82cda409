#pragma once
// The looks of the world, read once from assets/data/styles.json. A character names its style by
// number (CharacterCatalogue); ModeManager switches the style's effects on and the level
// generator places its decorations.
//
//   const WorldStyle& s = StyleTable::Of(GetEngine()).Find(character.style);
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Service.h"

namespace fc {

class Engine;

// Which of the level generator's decoration lists goes behind the blocks.
enum class DecorationSet { Default, Naked, Christmas, Ghost, Space };

struct WorldStyle {
  int number = 0;
  std::vector<int> filters;    // indices into ModeManager.Filters switched on
  std::vector<int> particles;  // indices into ModeManager.Particles switched on
  std::optional<int> sky;      // index into ModeManager.SkyTextures; none hides the custom sky
  int wall = 0;                // index into ModeManager.WallTextures
  std::optional<DecorationSet> decorations;  // none places no decorations
};

class StyleTable : public Service {
 public:
  // The table of one file. Each problem is logged as one line naming the file, the style and the
  // member, and that member keeps its default (nothing switched on, no decorations); an
  // unreadable file gives an empty table.
  static StyleTable Load(const std::string& file);
  explicit StyleTable(std::vector<WorldStyle> styles);

  // The installed table, or an empty one when the game installed none.
  static const StyleTable& Of(const Engine& engine);

  // Null when the table has no such style.
  const WorldStyle* Get(int number) const;
  // A number the table lacks reads as style 0 (or, lacking that too, as a default style).
  const WorldStyle& Find(int number) const;

 private:
  std::vector<WorldStyle> styles_;
};

}  // namespace fc
