#pragma once
// The numbers a run is tuned by, read once from assets/data/run.json: what revives cost, what a
// burger video gives, how the score turns into stages, and how often jet blocks come. The shipped
// values are also the built-in defaults, so a broken or missing member changes one number only.
//
//   const RunTuning& tuning = RunTuning::Of(GetEngine());
//   if (RunState::ReviveNumber >= tuning.revivePriceLimit) return;
#include <string>

#include "platform/core/Service.h"

namespace fc {

class Engine;

class RunTuning : public Service {
 public:
  // The tuning of one file, a JSON object. Each problem is one log line naming the file and the
  // member, and that member keeps its built-in value.
  static RunTuning Load(const std::string& file);

  // The installed tuning, or the built-in one when the game installed none.
  static const RunTuning& Of(const Engine& engine);

  // Revives: the first costs `firstRevivePrice` burgers, each one paid multiplies the price by
  // `revivePriceFactor`, and none is sold once the price reaches `revivePriceLimit`.
  int firstRevivePrice = 20;
  int revivePriceFactor = 2;
  int revivePriceLimit = 2600;
  // The game-over screen offers no video revive once this many have been taken in the run.
  int videoRevivesPerRun = 7;
  int videoBurgers = 25;  // the reward of a burger video

  int floorsPerStage = 50;
  int lastStage = 6;

  // Jet blocks: the first comes `firstJetSeconds` after the launch plus a drawn whole number of
  // seconds below `firstJetSpreadSeconds`, each later one `jetSeconds` plus one below
  // `jetSpreadSeconds` after the last, and never within `blocksBetweenJets` blocks of it.
  int firstJetSeconds = 10;
  int firstJetSpreadSeconds = 5;
  int jetSeconds = 80;
  int jetSpreadSeconds = 30;
  int blocksBetweenJets = 4;
};

}  // namespace fc
