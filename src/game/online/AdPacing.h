#pragma once
// How often the game may show an interstitial (ads.json "interstitial"): none in a new player's
// first runs, then at most one every few minutes, and none soon after the window lost the player
// (coming back to an ad is the last thing a player wants). Kept for the whole process, since a
// restart reloads the game scene.
#include "platform/core/Service.h"

namespace fc {

class Engine;

struct AdPacingRules {
  int freeRuns = 3;                 // runs started before the first interstitial
  float minSecondsBetween = 180;    // of unscaled time, from one shown interstitial to the next
  float focusGraceSeconds = 20;     // after the window has the player again

  // ads.interstitial.* of the configuration; these defaults for what it does not give.
  static AdPacingRules FromConfig(const Engine& engine);
};

class AdPacing : public Service {
 public:
  explicit AdPacing(AdPacingRules rules) : rules_(rules) {}
  // The installed pacing; installed on first use with the configuration's rules.
  static AdPacing& Of(Engine& engine);

  // Whether an interstitial may show now, `runsStarted` runs into the player's life.
  bool Allows(const Engine& engine, int runsStarted) const;
  void Shown(const Engine& engine);

  void FocusChanged(Engine& engine, bool focused) override;

 private:
  AdPacingRules rules_;
  double lastShown_ = -1;      // unscaled time; < 0: none yet
  double focusRegained_ = -1;  // unscaled time the window last had the player back
  bool focused_ = true;
};

}  // namespace fc
