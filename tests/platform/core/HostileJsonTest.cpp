// Numbers beyond a double's range and values of the wrong kind, in every kind of JSON the game
// reads from outside: protocol requests, replays, saved texts, its own files beside the saved
// data and fetched documents. Each is refused or read as the safe value, never an abort.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "game/ghost/GhostTrack.h"
#include "game/replay/ReplayRules.h"
#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"
#include "platform/render/WindowPlacement.h"
#include "platform/services/GameServices.h"
#include "platform/services/JsonRecord.h"
#include "platform/services/SettingsStore.h"
#include "support/GameProcess.h"

namespace fc {
namespace {
using nlohmann::json;
namespace fs = std::filesystem;

// Overflowing numbers (the parser throws for them), numbers that fit a double but no int or
// float, and each wrong kind.
const char* const kHostile[] = {"1e400", "-1e400", "0.1e30012", "1e300", "-1e300", "18446744073709551616",
                                "-9223372036854775809", "4294967296", "-1", "null", "true", "\"yes\"",
                                "[]", "{}", "[1e400]"};

// `text` with every "@" replaced by `literal`.
std::string With(std::string text, std::string_view literal) {
  for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + literal.size()))
    text.replace(at, 1, literal);
  return text;
}

class HostileJsonTest : public ::testing::Test {
 protected:
  HostileJsonTest() : dir_(fs::temp_directory_path() / ("flapclimb-hostile-" + std::to_string(getpid()))) {
    SetLogQuiet(true);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~HostileJsonTest() override { fs::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string file = (dir_ / name).string();
    std::ofstream(file, std::ios::trunc) << text;
    return file;
  }
  fs::path dir_;
};

TEST_F(HostileJsonTest, ProtocolRequestsAreAnsweredWithAnError) {
  test::GameProcess game({"--headless", "--automation", "--seed", "1", "--data-dir", (dir_ / "data").string(),
                          "--config", "ads.mode=never"});
  ASSERT_TRUE(game.Send({{"cmd", "step"}, {"frames", 10}}).value("ok", false));
  // Every member a command reads, for every command but the ones that end the game or write a file.
  const char* const commands[] = {"scene", "step", "advance", "tap", "key", "send", "get", "set", "static",
                                  "static.set", "find", "place", "stats", "animator", "audio", "focus", "window",
                                  "click", "hit", "buttons", "body", "settings.get", "settings.set", "config",
                                  "system", "ads", "ads.show", "ads.close", "ads.finish", "gameservices"};
  const char* const members[] = {"at", "arg", "component", "count", "field", "focused", "frames", "index", "key",
                                 "kind", "message", "name", "object", "path", "position", "seconds", "state",
                                 "tag", "tick", "type", "value"};
  for (const char* literal : kHostile)
    for (const char* command : commands)
      for (const char* member : members) {
        const std::string line = With(fmt::format(R"({{"cmd":"{}","{}":@}})", command, member), literal);
        const json reply = json::parse(game.SendLine(line), nullptr, false);
        ASSERT_TRUE(reply.is_object()) << line << " is answered";
      }
  for (const char* literal : kHostile) {
    const json reply = json::parse(game.SendLine(With(R"({"cmd":"step","frames":@,"x":@})", literal)), nullptr, false);
    EXPECT_EQ(reply.value("ok", true), false) << literal;
  }
  EXPECT_EQ(game.Send({{"cmd", "quit"}}).value("ok", false), true);
  EXPECT_EQ(game.Wait(), 0);
}

TEST_F(HostileJsonTest, ReplaysAreRefusedWithAReason) {
  Replay playable;
  playable.gameVersion = "1";
  playable.endTick = 10;
  const std::string good = ReplayToJson(playable).dump();
  const char* const places[] = {"\"format\"", "\"version\"", "\"game\"", "\"seed\"", "\"scene\"", "\"config\"",
                                "\"saved\"", "\"input\"", "\"end\""};
  // The few that are values the member may take.
  const std::set<std::string> fitting = {"\"config\"[]", "\"input\"[]", "\"saved\"{}", "\"seed\"4294967296",
                                         "\"scene\"\"yes\""};
  for (const char* literal : kHostile)
    for (const char* place : places) {
      std::string text = good;
      const size_t value = text.find(':', text.find(place)) + 1;
      text.insert(value, std::string(literal) + ",\"x\":");  // the member's own value is now under "x"
      Replay replay;
      const std::string refusal = ReplayRefusal(text, "1", replay);
      const bool fits = fitting.contains(std::string(place) + literal);
      EXPECT_EQ(refusal.empty(), fits) << text << ": " << refusal;
    }
}

TEST_F(HostileJsonTest, SavedTextsOfTheWrongKindAreResetAndTheRestOfTheStoreKept) {
  const std::vector<AchievementInfo> catalogue = {{"a.once", "Once", "", "", 0}, {"a.three", "Three", "", "", 3}};
  const char* const texts[] = {R"({"a.once":{"unlocked":@,"progress":@},"a.three":{"unlocked":false,"progress":2}})",
                               R"({"a.once":@,"a.three":{"unlocked":false,"progress":2}})"};
  for (const char* literal : kHostile)
    for (const char* text : texts) {
      const fs::path data = dir_ / "store";
      fs::remove_all(data);
      {
        SettingsStore store(data.string());
        store.SetText("gameservices.achievements", With(text, literal));
        store.SetText("gameservices.leaderboard.best", With(R"([{"score":@,"date":@}])", literal));
        store.SetInt("currency_burgar", 40);
      }
      SettingsStore store(data.string());
      GameServices services(&store);
      ASSERT_NO_THROW(services.Describe(catalogue)) << literal;
      ASSERT_NO_THROW(services.Leaderboard("best")) << literal;
      // A text that is no JSON at all is reset whole; otherwise only the entry that cannot be read.
      const bool parses = !ParseJson(With(text, literal)).is_discarded();
      EXPECT_EQ(services.Achievements().at(1).progress, parses ? 2 : 0) << literal;
      EXPECT_EQ(store.GetInt("currency_burgar"), 40);
      services.UnlockAchievement("a.once");
      EXPECT_TRUE(services.Achievements().at(0).unlocked) << literal;
    }
}

TEST_F(HostileJsonTest, FilesBesideTheSavedDataAndFetchedDocumentsReadAsTheirDefaults) {
  struct Links {
    std::string android = "default";
    int count = 3;
    float timeout = 2;
    bool on = true;
    void Fields(FieldVisitor& v) {
      v("android", android);
      v("count", count);
      v("timeout", timeout);
      v("on", on);
    }
  };
  for (const char* literal : kHostile) {
    std::string error;
    const std::string ghost = Write(
        "best-run.json", With(R"({"format":@,"version":@,"score":@,"sampleTicks":@,"track":[[@,@]]})", literal));
    EXPECT_FALSE(LoadGhostTrack(ghost, error)) << literal;
    const std::string placed =
        Write("window.json", With(R"({"x":@,"y":@,"width":@,"height":@,"fullscreen":@})", literal));
    EXPECT_FALSE(LoadWindowPlacement(placed)) << literal;
    Links links;
    EXPECT_NO_THROW(ReadJsonRecord(With(R"({"android":@,"count":@,"timeout":@,"on":@})", literal), links));
    // Only the two literals that are of the member's kind are read.
    EXPECT_EQ(links.android, std::string_view(literal) == "\"yes\"" ? "yes" : "default") << literal;
    EXPECT_EQ(links.count, std::string_view(literal) == "-1" ? -1 : 3) << literal;
  }
}

}  // namespace
}  // namespace fc
