#pragma once
// The bot that plays the whole game as a player does, by taps only and from what the screen
// shows: it presses Play, climbs, flies round what kills, picks up burgers, spends its power-up
// stock when a hazard cannot be flown round, revives with burgers while it can pay, and starts
// the next run. Each finished run is reported: floor, burgers picked up, deaths with what caused
// each, and game time.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/bot/BotView.h"
#include "game/bot/FlightPlanner.h"
#include "platform/core/Service.h"

namespace fc {

struct RunReport {
  int run = 0;
  int floor = 0;
  int burgers = 0;
  std::vector<std::string> causes;  // one per death, in order
  std::vector<int> deathFloors;     // the floor of each death
  double seconds = 0;               // game time from Play to the final view
  double longestStall = 0;          // the longest game time alive in flight without a new height
  nlohmann::json ToJson() const;
};

class AutoPlayer : public Service {
 public:
  using ReportRun = std::function<void(const RunReport&)>;
  // Plays `runs` runs and then asks the game to quit (0: plays on until the game quits).
  AutoPlayer(int runs, ReportRun report) : runs_(runs), report_(std::move(report)) {}

  // After each tick the bot looks at the screen and queues its tap for the next one.
  void LateUpdate(Engine& engine) override;

  int RunsPlayed() const { return played_; }

 private:
  enum class Phase { Menus, Flying, Down };
  void Fly(Engine& engine, const BotView& view);
  void Learn(const BotView& view);
  void UsePowerUp(Engine& engine);
  std::string CauseOfDeath(const BotView& view) const;
  void AfterDeath(Engine& engine);
  void OnMenus(Engine& engine);
  void FinishRun(Engine& engine);
  // Taps the button at `path` when it is on screen, on top and pressable; false otherwise.
  bool TapButton(Engine& engine, std::string_view path);
  void Tap(Engine& engine);

  const int runs_;
  const ReportRun report_;
  BotEyes eyes_;
  FlightRules rules_;
  FlightPlanner planner_;
  Phase phase_ = Phase::Menus;
  int played_ = 0;
  RunReport current_;
  double runStart_ = 0;
  int lastWallet_ = 0;
  int ticksSinceTap_ = 1000;
  int ticksSinceMenuTap_ = 1000;
  int ticksDown_ = 0;
  bool tappedLastLook_ = false;
  bool playPressed_ = false;
  bool revivePressed_ = false;
  BotView last_;
  float bestHeight_ = 0;
  double bestHeightAt_ = 0;
  std::string lastDanger_;  // what the last future that did not survive ran into
};

}  // namespace fc
