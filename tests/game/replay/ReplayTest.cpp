// The replay document: every kind of input survives the trip to JSON and back, and an input
// entry that is not one of the kinds is refused, naming it.
#include "game/replay/Replay.h"

#include <gtest/gtest.h>

namespace fc {
namespace {
using nlohmann::json;

// Fills the other fields with fixed values so that tests differ only in their input. With an empty
// list it gives the valid document into which the refusal test puts its bad entries.
Replay WithInput(std::vector<ReplayInput> input) {
  Replay replay;
  replay.gameVersion = "1.2.3";
  replay.seed = 9;
  replay.input = std::move(input);
  replay.endTick = 40;
  replay.endHash = "00ff";
  return replay;
}

TEST(ReplayTest, EveryKindOfInputComesBackAsRecorded) {
  // Ticks may repeat, as 1 and 7 do, but not go back, and the last entry falls on the end tick,
  // 40. The fractions .5 and .25 are exact in binary, so the comparison below can be exact.
  const Replay replay = WithInput({{1, InputEvent::Pointer({360.5f, 600.25f}, true)},
                                   {1, InputEvent::Move({380, 610})},
                                   {2, InputEvent::Pointer({380, 610}, false)},
                                   {7, InputEvent::KeyPress(Key::Right, true)},
                                   {7, InputEvent::Primary(true)},
                                   {9, InputEvent::Primary(false)},
                                   {30, InputEvent::KeyPress(Key::Right, false)},
                                   {40, InputEvent::KeyPress(Key::F3, true)}});
  std::string error;
  // Goes through text, not just the JSON object, so that writing and parsing the numbers is
  // covered as well.
  const std::optional<Replay> back = ReplayFromJson(json::parse(ReplayToJson(replay).dump()), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->input, replay.input);
  EXPECT_EQ(back->endTick, 40u);
}

TEST(ReplayTest, InputEntriesOfNoKindAreRefused) {
  const json good = ReplayToJson(WithInput({}));
  // Among the faults are a missing or unknown kind, tick 0, a lone coordinate, a coordinate that
  // is text or far too large, and a key entry with an unknown name or state.
  const json bad[] = {
      json::array({3}),
      json::array({3, "press"}),
      json::array({0, "down"}),
      json::array({3, "down", 1}),
      json::array({3, "move"}),
      json::array({3, "move", "x", 2}),
      json::array({3, "up", 1e9, 2}),
      json::array({3, "key", "tab", "down"}),
      json::array({3, "key", "left", "pressed"}),
      json::array({3, "key", "left"}),
      json("3 down"),
  };
  for (const json& entry : bad) {
    json doc = good;
    doc["input"] = json::array({entry});
    std::string error;
    EXPECT_FALSE(ReplayFromJson(doc, error)) << entry;
    // The message must quote the entry exactly as it was given, so that a bad line can be found in
    // a long replay.
    EXPECT_NE(error.find(entry.dump()), std::string::npos) << error;
  }
  json outOfOrder = good;
  // Only the order is at fault here: tick 4 comes after tick 5.
  outOfOrder["input"] = json::parse(R"([[5, "down"], [4, "up"]])");
  std::string error;
  EXPECT_FALSE(ReplayFromJson(outOfOrder, error));
}

}  // namespace
}  // namespace fc
