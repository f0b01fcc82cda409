// What a replay from anywhere must be before it is played: the configuration it may carry, its
// length, its scene, and a text that is no replay of this game refused with a reason, never a
// crash.
#include "game/replay/ReplayRules.h"

#include <gtest/gtest.h>

namespace fc {
namespace {
using nlohmann::json;

// The version is passed into the check, so these tests do not depend on the version being built.
constexpr std::string_view kVersion = "1.2.3";

// A replay that passes every rule. Each test changes one thing in it, so that a refusal can only
// come from that change.
Replay Playable() {
  Replay replay;
  replay.gameVersion = std::string(kVersion);
  replay.input = {{5, InputEvent::Primary(true)}, {6, InputEvent::Primary(false)}};
  replay.endTick = 40;
  replay.endHash = "00ff";
  return replay;
}

// Keys are matched whole against a list of allowed ones. "platform.name" passes while
// "platform.linkOpener" does not, and a trailing dot is enough to have "ads.mode." refused.
TEST(ReplayRulesTest, OnlyConfigurationThatChangesHowTheGamePlaysIsAccepted) {
  const struct {
    const char* key;
    const char* value;
    bool accepted;
  } cases[] = {
      {"ads.mode", "never", true},
      {"ads.interstitial.freeRuns", "0", true},
      {"ads.interstitial.minSecondsBetween", "1", true},
      {"ads.interstitial.focusGraceSeconds", "3", true},
      {"platform.name", "android", true},
      {"platform.linkOpener", "/bin/sh", false},
      {"app.storeFile", "../../home/player/.local/share/flapclimb/flapclimb.db", false},
      {"app.dataFolder", "..", false},
      {"online.storeLinksUrl", "http://127.0.0.1:1/", false},
      {"display.frameCap", "1", false},
      {"ads.mode.", "never", false},
      {"", "", false},
  };
  for (const auto& c : cases) {
    Replay replay = Playable();
    // The key under test stands beside an allowed one, so a good entry must not excuse a bad one.
    replay.config = {{"ads.mode", "never"}, {c.key, c.value}};
    const std::string refusal = ReplayRefusal(replay, kVersion);
    EXPECT_EQ(refusal.empty(), c.accepted) << c.key << ": " << refusal;
    if (!c.accepted) {
      // The key is looked for as JSON writes it, with its quotes, so the reason has to quote it in
      // that form.
      EXPECT_NE(refusal.find(json(c.key).dump()), std::string::npos) << "names the key: " << refusal;
    }
  }
}

// Both limits include their own value: an end at tick 6 is fine when the last input is at 6, one
// at 5 is not, and kMaxTicks itself is still allowed.
TEST(ReplayRulesTest, AReplayEndsWithinADayAndNotBeforeItsLastInput) {
  const struct {
    uint64_t endTick;
    std::vector<ReplayInput> input;
    bool accepted;
  } cases[] = {
      {0, {}, false},  // would play for ever
      {1, {}, true},
      {40, {}, true},
      {6, Playable().input, true},
      {5, Playable().input, false},
      {Replay::kMaxTicks, {}, true},
      {Replay::kMaxTicks + 1, {}, false},
  };
  for (const auto& c : cases) {
    Replay replay = Playable();
    replay.endTick = c.endTick;
    replay.input = c.input;
    EXPECT_EQ(ReplayRefusal(replay, kVersion).empty(), c.accepted) << c.endTick;
  }
}

// Letters, digits, an underscore and a hyphen pass in a scene's name, while a slash or a space is
// refused, so a name cannot lead to another folder.
TEST(ReplayRulesTest, TheSceneIsASampleSceneByItsBareNameAndTheVersionThisOne) {
  for (const auto& [scene, accepted] : {std::pair{"", true}, {"demo", true}, {"power_ups-2", true},
                                        {"../../../../etc/passwd", false}, {"/tmp/x", false}, {"a b", false}}) {
    Replay replay = Playable();
    replay.scene = scene;
    EXPECT_EQ(ReplayRefusal(replay, kVersion).empty(), accepted) << scene;
  }
  // The versions must be equal; a difference in the last number alone is enough to refuse.
  EXPECT_NE(ReplayRefusal(Playable(), "1.2.4"), "");
}

TEST(ReplayRulesTest, TextsThatAreNoPlayableReplayAreRefusedWithAReason) {
  const json good = ReplayToJson(Playable());
  auto with = [&](const char* member, const json& value) {
    json doc = good;
    doc[member] = value;
    return doc.dump();
  };
  // Works on the text because a json value cannot hold a number such as 1e400. The searched part
  // must occur exactly as dump() writes it, without spaces, or replace() throws for a position
  // that was not found.
  auto replaced = [&](std::string_view from, std::string_view to) {
    std::string text = good.dump();
    return text.replace(text.find(from), from.size(), to);
  };
  std::string huge = good.dump();
  // Inserted just before the closing brace, so the text stays valid JSON and only its length is
  // wrong.
  huge.insert(huge.size() - 1, ",\"pad\":\"" + std::string(kMaxReplayBytes, ' ') + "\"");
  const std::pair<const char*, std::string> cases[] = {
      {"a format that is null", with("format", nullptr)},
      {"a version that is a text", with("version", "2")},
      {"a seed beyond a double", replaced("\"seed\":0", "\"seed\":1e400")},
      {"an end tick beyond a double", replaced("\"tick\":40", "\"tick\":-1e400")},
      {"an end that is a list", with("end", json::array({40, "00ff"}))},
      {"saved values that are a list", with("saved", json::array())},
      {"a saved value beyond 32 bits", with("saved", {{"currency_burgar", 4294967296}})},
      {"a config that sets a program", with("config", json::array({json::array({"platform.linkOpener", "sh"})}))},
      {"longer than a replay may be", huge},
      {"not JSON", "{\"format\":"},
  };
  // These go through the overload that takes a text and fills in the replay. 4294967296 is 2 to
  // the power 32, which would turn into 0 if it were simply cut to 32 bits.
  for (const auto& [what, text] : cases) {
    Replay replay;
    EXPECT_NE(ReplayRefusal(text, kVersion, replay), "") << what;
  }
  // The unchanged text has to pass, or the refusals above could all come from the starting
  // document and prove nothing.
  Replay replay;
  EXPECT_EQ(ReplayRefusal(good.dump(), kVersion, replay), "");
  EXPECT_EQ(replay.endTick, 40u);
}

}  // namespace
}  // namespace fc
