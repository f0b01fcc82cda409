#pragma once
// The bot that plays the whole game as a player does, by taps only and from what the screen
// shows: it presses Play, climbs, flies round what kills, picks up burgers, spends its power-up
// stock when a hazard cannot be flown round, revives with burgers while it can pay (and once a
// run by a video), deals with every panel that comes on top as the panel table says, and starts
// the next run. Each finished run is reported: floor, burgers picked up, deaths with what caused
// each, and game time.
//
// A run that makes no progress for a minute (no new height, no change on screen, no step of the
// run) is a fault, not a wait: the bot reports it as stuck, with what was on top and a
// screenshot, and goes on with a fresh game scene.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/bot/BotView.h"
#include "game/bot/FlightPlanner.h"
#include "game/bot/PanelAnswers.h"
#include "platform/core/Math.h"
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
  // Set when the run was ended by the watchdog: the run's phase, what a tap could reach, and the
  // screenshot of that moment (empty when none could be saved).
  bool stuck = false;
  std::string phase;
  std::vector<std::string> onTop;
  std::string screenshot;
  nlohmann::json ToJson() const;
};

class AutoPlayer : public Service {
 public:
  using ReportRun = std::function<void(const RunReport&)>;
  // No progress for this long (unscaled game time, so that a pause counts) ends a run as stuck.
  static constexpr double kStuckSeconds = 60;

  // Plays `runs` runs and then asks the game to quit (0: plays on until the game quits).
  AutoPlayer(int runs, ReportRun report) : runs_(runs), report_(std::move(report)) {}

  // After each tick the bot looks at the screen and queues its tap for the next one.
  void LateUpdate(Engine& engine) override;

  int RunsPlayed() const { return played_; }
  int StuckRuns() const { return stuck_; }

 private:
  enum class Phase { Menus, Flying, Down };
  // The steps of the run that the screen shows without a press: the run begins, the character
  // dies, it is revived.
  void FollowRun(Engine& engine, const BotView& view);
  void ReadScreen(Engine& engine);
  void AnswerScreen(Engine& engine);
  struct OnScreen {
    std::string path;
    Vec2 at;  // where a tap presses it, on the reference canvas
  };
  void Press(Engine& engine, const OnScreen& button);
  void PressBack(Engine& engine);
  void Fly(Engine& engine, const BotView& view);
  void Learn(const BotView& view);
  void UsePowerUp(Engine& engine);
  std::string CauseOfDeath(const BotView& view) const;
  void StartRun(Engine& engine);
  void FinishRun(Engine& engine);
  void Watch(Engine& engine);
  void Progressed(Engine& engine);
  std::string SaveScreenshot(Engine& engine) const;  // its file; empty when there is nothing drawn
  // Taps the flight's button at `path` when a tap could reach it; false otherwise.
  bool TapButton(Engine& engine, std::string_view path);
  void Tap(Engine& engine);

  const int runs_;
  const ReportRun report_;
  BotEyes eyes_;
  FlightRules rules_;
  FlightPlanner planner_;
  Phase phase_ = Phase::Menus;
  int played_ = 0;
  int stuck_ = 0;
  RunReport current_;
  double runStart_ = 0;
  int lastWallet_ = 0;
  int ticksSinceTap_ = 1000;
  int ticksSinceMenuTap_ = 1000;
  bool tappedLastLook_ = false;
  bool playPressed_ = false;
  bool revivePressed_ = false;  // one press per death: the button stays up while its panel slides away
  bool videoWatched_ = false;
  BotView last_;
  float bestHeight_ = 0;
  double bestHeightAt_ = 0;
  // The last plan: its tick, whether its best future survived, when that future taps first.
  uint64_t plannedAt_ = 0;
  bool planSurvives_ = false;
  int plannedTap_ = 0;
  std::string lastDanger_;  // what the last future that did not survive ran into
  // The screen: what a tap could reach, read every look outside a flight and now and then in one.
  std::vector<OnScreen> onTop_;
  std::vector<std::string> onTopPaths_;
  bool flyingOnTop_ = false;  // the play menu is on top: the flight decides
  int looksSinceScreen_ = 0;
  std::string settling_;  // the button the bot means to press, while its panel settles
  Vec2 settlingAt_;
  int settledLooks_ = 0;
  std::string pressed_;  // the last button pressed, and when (unscaled time)
  double pressedAt_ = -1e9;
  bool backOnMenu_ = false;
  double unknownSince_ = 0;  // unscaled time since when what is on top is not in the table
  double lastBack_ = -1e9;
  double lastProgress_ = 0;  // unscaled time
};

}  // namespace fc
