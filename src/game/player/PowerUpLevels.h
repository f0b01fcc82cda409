#pragma once
// What an upgrade level buys, read once from assets/data/powerups.json: the turbo's and the
// shield's durations and the magnet's reach. The shipped values are also the built-in defaults,
// so a broken or missing member changes nothing a player sees.
//
//   if (const PowerUpLevel* level = PowerUpLevels::Of(GetEngine()).At(upgrade)) co_await Wait(level->turboSeconds);
#include <string>
#include <vector>

#include "platform/core/Service.h"

namespace fc {

class Engine;

struct PowerUpLevel {
  float turboSeconds = 0;
  float shieldSeconds = 0;  // before the two-second warning
  float magnetScale = 1;    // of the magnet's pull area
};

class PowerUpLevels : public Service {
 public:
  // The table of one file, one entry per level from 0 up. Each problem is one log line naming the
  // file, the level and the member, and that member keeps its built-in value.
  static PowerUpLevels Load(const std::string& file);
  // The built-in table: the values the game ships.
  PowerUpLevels();

  // The installed table, or the built-in one when the game installed none.
  static const PowerUpLevels& Of(const Engine& engine);

  // Null for a level the table does not have (corrupt saved data): that upgrade buys nothing.
  const PowerUpLevel* At(int level) const;

 private:
  std::vector<PowerUpLevel> levels_;
};

}  // namespace fc
