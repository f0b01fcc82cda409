// The bot's judgement of when to tap, on small hand-made views of the shaft.
#include <gtest/gtest.h>

#include "game/bot/FlightPlanner.h"

namespace fc {
namespace {

// Checks the planner's decisions on views filled in by hand, with no engine or scene. Bar and
// Flying build the hazards and the character's state, and Plan answers for that single moment
// whether to tap, whether any future survives and which hazard is to blame. The last test checks
// the forecast of moving hazards by itself.
SeenShape Bar(SeenShape::Kind kind, Vec2 centre, Vec2 half) {
  SeenShape s;
  s.kind = kind;
  s.centre = centre;
  s.half = half;
  s.name = "bar";
  return s;
}

BotView Flying(Vec2 position, Vec2 velocity) {
  BotView view;
  view.characterSeen = true;
  view.position = position;
  view.velocity = velocity;
  view.cameraY = position.y + 2;
  return view;
}

constexpr float kFallLine = -5;
constexpr int kRested = 100;  // ticks since the last tap: free to tap

// In the second case the bar's underside is at 0.9 - 0.2 = 0.7 above the character's centre, and
// it reaches 2.4 to either side, so a tap would lift the character into it.
TEST(FlightPlannerTest, TapsWhenFallingInAnEmptyShaftAndNotUnderAHazardItWouldRiseInto) {
  const FlightPlanner planner;
  const FlightRules rules;
  const struct {
    const char* what;
    Vec2 velocity;
    std::vector<SeenShape> shapes;
    bool tap;
  } cases[] = {
      {"falling towards the bottom of the view, nothing around", {4, -8}, {}, true},
      {"falling, a spike bar just above across the whole shaft", {4, -2}, {Bar(SeenShape::Kind::Deadly, {0, 0.9f}, {2.4f, 0.2f})}, false},
  };
  for (const auto& c : cases) {
    BotView view = Flying({0, 0}, c.velocity);
    view.shapes = c.shapes;
    const FlightPlan plan = planner.Plan(view, rules, kRested, kFallLine);
    EXPECT_EQ(plan.tapNow, c.tap) << c.what;
  }
}

TEST(FlightPlannerTest, NamesTheHazardThatEndsEveryFuture) {
  // A spike floor under the character and a spike ceiling a tap's height above: no way out.
  BotView view = Flying({0, 0}, {0, -1});
  // The floor's top is at -0.8 + 0.3 = -0.5 and the ceiling's underside at 0.7 - 0.2 = 0.5, which
  // leaves one unit around the character.
  view.shapes = {Bar(SeenShape::Kind::Deadly, {0, -0.8f}, {3, 0.3f}), Bar(SeenShape::Kind::Deadly, {0, 0.7f}, {3, 0.2f})};
  const FlightPlan plan = FlightPlanner().Plan(view, FlightRules(), kRested, kFallLine);
  EXPECT_FALSE(plan.survives);
  ASSERT_NE(plan.danger, nullptr);
  EXPECT_EQ(plan.danger->name, "bar");
}

// The view is the one in which a rested planner does tap, so only the time since the last tap can
// hold it back.
TEST(FlightPlannerTest, NeverTapsFasterThanAThumb) {
  const BotView view = Flying({0, 0}, {4, -8});
  for (int since = 0; since < FlightPlanner::kMinTicksBetweenTaps - 1; ++since)
    EXPECT_FALSE(FlightPlanner().Plan(view, FlightRules(), since, kFallLine).tapNow) << since << " ticks after a tap";
}

TEST(FlightPlannerTest, AToAndFroHazardIsExpectedBackFromItsEndsAndSlowsThere) {
  SeenShape::Travel upperEnd;
  upperEnd.hi = 1;
  upperEnd.hiKnown = true;
  SeenShape::Travel bothEnds = upperEnd;
  bothEnds.lo = -1;
  bothEnds.loKnown = true;
  SeenShape::Travel swing = bothEnds;
  swing.halfPeriod = 1;
  const struct {
    const char* what;
    const SeenShape::Travel& travel;
    float at, speed, ahead, expected;
  } cases[] = {
      {"straight on below the end", upperEnd, 0, 1, 0.5f, 0.5f},
      {"folded back at the end seen", upperEnd, 0, 1, 1.5f, 0.5f},
      {"folded back at either end", bothEnds, 0, -1, 1.25f, -0.75f},
      {"at rest at an end, a swing gets going", swing, -1, 0.1f, 0.5f, 0},
      {"from end to end in a half period", swing, -1, 0.1f, 1, 1},
      {"fastest in the middle", swing, 0, -3, 0.25f, -0.70710678f},
      {"and back", swing, 0, -3, 1, 0},
  };
  // Folding example: from 0 at speed -1 for 1.25 s gives -1.25, which is 0.25 past the end at -1
  // and comes back to -0.75. The swing cases follow a sine between the ends: a quarter of the half
  // period from the middle gives -sin(45°), about -0.707, and there the speed matters only by its
  // sign.
  for (const auto& c : cases) EXPECT_NEAR(c.travel.After(c.at, c.speed, c.ahead), c.expected, 1e-5) << c.what;
}

}  // namespace
}  // namespace fc
