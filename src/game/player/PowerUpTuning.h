#pragma once
// How long the timed power-ups last and how far the magnet reaches, by upgrade level, read once
// from assets/data/powerups.json. The shipped values are also the built-in defaults, so a broken
// or missing member changes nothing a player sees.
//
//   const PowerUpTiming& turbo = PowerUpTuning::Of(GetEngine()).Timing(PowerUp::Turbo);
//   if (const std::optional<float> seconds = turbo.Seconds(upgrade)) co_await Wait(*seconds);
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Service.h"

namespace fc {

class Engine;

enum class PowerUp { Turbo, Shield, Jet };

struct PowerUpTiming {
  std::vector<float> secondsByLevel;  // protected, before the warning; a power-up without upgrades has level 0 only
  float warningSeconds = 0;           // still protected, but showing that the end is near
  float clearingSeconds = 0;          // the large kill area, after the protection ends

  // Null for a level the table does not have (corrupt saved data): that upgrade buys no time.
  std::optional<float> Seconds(int level) const;
};

class PowerUpTuning : public Service {
 public:
  // The tuning of one file: one entry per power-up. Each problem is one log line naming the file,
  // the power-up and the member, and that member keeps its built-in value.
  static PowerUpTuning Load(const std::string& file);
  // The built-in tuning: the values the game ships.
  PowerUpTuning();

  // The installed tuning, or the built-in one when the game installed none.
  static const PowerUpTuning& Of(const Engine& engine);

  const PowerUpTiming& Timing(PowerUp powerUp) const { return timings_[static_cast<size_t>(powerUp)]; }
  // The magnet area's scale; null for a level the table does not have.
  std::optional<float> MagnetScale(int level) const;

 private:
  std::array<PowerUpTiming, 3> timings_;
  std::vector<float> magnetScaleByLevel_;
};

}  // namespace fc
