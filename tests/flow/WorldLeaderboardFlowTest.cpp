// The game against a real leaderboard server: a bot's best run goes up as its replay, is played
// back there and ranked; a run that ended while the server could not be reached goes up at the
// next start; the best-runs view shows the world's board and the player's rank.
#include "server/ServerFixture.h"
#include "support/GameProcess.h"

namespace fc::test {
namespace {
using nlohmann::json;

class WorldLeaderboardFlowTest : public ServerTest {
 protected:
  std::string Url() const { return "online.leaderboardUrl=http://127.0.0.1:" + std::to_string(server_->Port()); }
  std::string Data() const { return (scratch_ / "player").string(); }
};

TEST_P(WorldLeaderboardFlowTest, ABotsBestRunReachesTheWorldBoardEvenWhenTheServerWasAway) {
  // Nobody listens on port 1: the run waits beside the saved data.
  ASSERT_EQ(RunCommand(std::string(FLAPCLIMB_EXE) + " --headless --autoplay --runs 1 --seed 5 --data-dir " + Data() +
                       " --config online.leaderboardUrl=http://127.0.0.1:1 --config online.playerName=Robo >/dev/null "
                       "2>&1"),
            0);
  json waiting = json::parse(ReadFile(scratch_ / "player/world-run.json"), nullptr, false);
  ASSERT_TRUE(waiting.is_object()) << "the run that could not be sent is not kept";
  const int64_t claimed = waiting["end"]["score"].get<int64_t>();
  ASSERT_GT(claimed, 0);

  StartServer();
  GameProcess game({"--headless", "--automation", "--seed", "6", "--data-dir", Data(), "--config", Url(), "--config",
                    "online.playerName=Robo"});
  json top = json::object();
  // The server plays the replay back in real time's terms: half a second or so.
  for (int i = 0; i < 600 && top.value("entries", json::array()).empty(); ++i) {
    game.Send({{"cmd", "step"}, {"frames", 30}});
    top = Call("GET", "/api/top").body;
    usleep(50 * 1000);
  }
  ASSERT_EQ(top["entries"].size(), 1u) << top;
  EXPECT_EQ(top["entries"][0]["name"], "Robo");
  EXPECT_EQ(top["entries"][0]["score"], claimed);
  EXPECT_FALSE(std::filesystem::exists(scratch_ / "player/world-run.json")) << "a sent run is not sent again";

  // The best-runs view, with the world's board below the runs kept here.
  const std::string world = "GameServices/Leaderboard/Card/Face/World/";
  const auto text = [&](const std::string& part) {
    return game.Send({{"cmd", "get"}, {"object", world + part}, {"component", "UiText"}, {"field", "text"}})
        .value("value", "");
  };
  // The rank comes once the game has heard the verdict.
  std::string name, mine;
  for (int i = 0; i < 1000 && (name != "Robo" || mine.empty()); ++i) {
    game.Send({{"cmd", "send"}, {"object", "TeskSocial"}, {"message", "ShowLeaderboard"}});
    game.Send({{"cmd", "step"}, {"frames", 10}});
    name = text("Row1/Name");
    mine = text("Mine/Rank");
    usleep(20 * 1000);
  }
  EXPECT_EQ(name, "Robo");
  EXPECT_EQ(mine, "YOU #1  Robo");
  if (const char* shot = std::getenv("FLAPCLIMB_WORLD_SHOT")) game.Send({{"cmd", "screenshot"}, {"file", shot}});
  game.Send({{"cmd", "quit"}});
  EXPECT_EQ(game.Wait(), 0);

  // Who the player is stays beside the saved data, for the player alone, and out of the saved
  // values, which every replay carries.
  const std::filesystem::path identity = scratch_ / "player/world-leaderboard.json";
  EXPECT_EQ(std::filesystem::status(identity).permissions() & std::filesystem::perms::group_read,
            std::filesystem::perms::none);
  const std::string token = json::parse(ReadFile(identity)).value("token", "");
  ASSERT_FALSE(token.empty());
  std::string saved = ReadFile(scratch_ / "player/flapclimb.db");
  saved += ReadFile(scratch_ / "player/flapclimb.db-wal");
  EXPECT_EQ(saved.find(token), std::string::npos);
}

// Another player who chose the world's ghost climbs beside the world's best run from the first
// game, before any best run of their own: its track comes from the playback the server made.
TEST_P(WorldLeaderboardFlowTest, ThePlayerWhoChoseTheWorldsGhostClimbsBesideTheWorldsBestRun) {
  const std::string ada = (scratch_ / "ada").string();
  ASSERT_EQ(RunCommand(std::string(FLAPCLIMB_EXE) + " --headless --autoplay --runs 1 --seed 5 --data-dir " + ada +
                       " --config online.leaderboardUrl=http://127.0.0.1:1 >/dev/null 2>&1"),
            0);
  StartServer();
  const Answer sent = Call("POST", "/api/runs", ReadFile(scratch_ / "ada/world-run.json"), Register("Ada"));
  ASSERT_EQ(sent.status, 202) << sent.body;
  const int64_t run = sent.body["run"].get<int64_t>();
  ASSERT_EQ(Verdict(run).value("state", ""), "accepted");
  const int64_t best = Call("GET", "/api/top").body["entries"][0]["score"].get<int64_t>();
  const Answer served = Call("GET", "/api/runs/" + std::to_string(run) + "/ghost");
  ASSERT_EQ(served.status, 200);
  EXPECT_EQ(served.body["score"], best);
  EXPECT_FALSE(served.body["track"].empty());

  GameProcess game({"--headless", "--automation", "--seed", "6", "--data-dir", Data(), "--config", Url(), "--config",
                    "online.worldGhost=true", "--config", "ads.mode=never"});
  const std::filesystem::path kept = scratch_ / "player/world-ghost.json";
  for (int i = 0; i < 400 && !std::filesystem::exists(kept); ++i) {
    game.Send({{"cmd", "step"}, {"frames", 10}});
    usleep(20 * 1000);
  }
  ASSERT_TRUE(std::filesystem::exists(kept)) << "the world's best run's ghost is not fetched";
  EXPECT_EQ(json::parse(ReadFile(kept))["score"], best);
  EXPECT_FALSE(std::filesystem::exists(scratch_ / "player/best-run.json"));
  game.Send({{"cmd", "advance"}, {"seconds", 2.6}});
  game.Send({{"cmd", "click"}, {"path", "Canvas/MainMenu/Play"}});
  game.Send({{"cmd", "step"}, {"frames", 30}});
  EXPECT_EQ(game.Send({{"cmd", "find"}, {"name", "BestRunGhost"}})["objects"].size(), 1u)
      << "no ghost climbs in the first game";
  game.Send({{"cmd", "quit"}});
  EXPECT_EQ(game.Wait(), 0);
}

// The identity file lies beside the saved data, where anyone may have edited it: members of the
// wrong kind are a player still to register, never a game that aborts at every start.
TEST_P(WorldLeaderboardFlowTest, AnIdentityFileOfTheWrongKindsIsAPlayerStillToRegister) {
  const std::string url = "http://127.0.0.1:1";
  const json identities[] = {
      {{"url", url}, {"token", "t"}, {"player", "seven"}, {"name", 5}, {"best", "x"}},
      {{"url", url}, {"token", "t"}, {"player", 1e300}, {"name", json::array()}, {"best", -3}},
      {{"url", 5}, {"token", 5}},
  };
  for (const json& identity : identities) {
    SCOPED_TRACE(identity.dump());
    std::filesystem::create_directories(Data());
    std::ofstream(scratch_ / "player/world-leaderboard.json") << identity.dump();
    EXPECT_EQ(RunCommand(std::string(FLAPCLIMB_EXE) + " --headless --frames 120 --data-dir " + Data() +
                         " --config online.leaderboardUrl=" + url + " >/dev/null 2>&1"),
              0);
  }
}

INSTANTIATE_TEST_SUITE_P(Sqlite, WorldLeaderboardFlowTest, ::testing::Values(Backend::Sqlite), BackendName);

}  // namespace
}  // namespace fc::test
