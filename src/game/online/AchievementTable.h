#pragma once
// The twelve achievements as the player sees them (name, what earns it, picture, and for the
// counted ones the number of reports that unlock them), read once from assets/data/achievements.json.
// Their identifiers on the game-services platform are deployment settings (online.json).
#include <string>
#include <vector>

#include "platform/core/Service.h"

namespace fc {

class Engine;

struct Achievement {
  int number = 0;  // 1 to kCount, the number the reports carry
  std::string name;
  std::string description;
  std::string picture;
  int steps = 0;  // reports that unlock it; 0 for one that a single report unlocks
  int stepSize = 1;  // what one report counts in the player's units, as its description counts
};

class AchievementTable : public Service {
 public:
  static constexpr int kCount = 12;

  // Each problem is one log line naming the file, the entry and the member; a broken entry keeps
  // its number with a plain name, so that every achievement still has a row.
  static AchievementTable Load(const std::string& file);
  // The installed table; one of plain entries when the game installed none.
  static const AchievementTable& Of(const Engine& engine);

  AchievementTable();
  // Numbers 1 to kCount, in order.
  const std::vector<Achievement>& All() const { return achievements_; }

 private:
  std::vector<Achievement> achievements_;
};

}  // namespace fc
