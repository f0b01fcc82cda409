#pragma once
// The bot's judgement: from what it sees, whether to tap now. It flies candidate futures
// forward a little over a second (the first tap now or in a few ticks, then taps at one of a
// few rhythms), with the rules of flight it has learnt by watching, and taps when the best
// future begins with a tap. A future is better when it lives longer, then when it stays clear
// of what kills, climbs higher and picks up more.
#include <memory>
#include <vector>

#include "game/bot/BotView.h"

namespace fc {

class ShapeBands;

// How the character moves, as the bot has seen it move: learnt from watching, so that a
// character with other flight values is flown as well.
struct FlightRules {
  float gravity = -26;                // units per second², seen between taps and bounces
  float flapUp = 8, flapSide = 4;     // the velocity a tap gives
  float wallUp = 3.4f, wallSide = 4;  // the velocity a wall gives back
  float boxUp = 6, boxSide = 4;       // the velocity a box gives back
};

struct FlightPlan {
  bool tapNow = false;
  int firstTap = 0;           // ticks from now to the best future's first tap; 0: it does not tap
  bool survives = false;      // the best future outlives the horizon
  const SeenShape* danger = nullptr;  // what ends the best future, when it does not survive
};

class FlightPlanner {
 public:
  FlightPlanner();
  ~FlightPlanner();

  static constexpr int kHorizonTicks = 66;
  // A human thumb's pace: the bot taps no faster than this.
  static constexpr int kMinTicksBetweenTaps = 8;

  // `ticksSinceTap` counts from the bot's last tap; `fallLine` is how low the character may go;
  // `caution` from 1 (keeps its distance from what kills) to 0 (passes as close as it can).
  FlightPlan Plan(const BotView& view, const FlightRules& rules, int ticksSinceTap, float fallLine,
                  float caution = 1) const;

 private:
  // Where the shapes in reach stand, kept from plan to plan so that a look allocates little.
  std::unique_ptr<ShapeBands> bands_;
};

}  // namespace fc
