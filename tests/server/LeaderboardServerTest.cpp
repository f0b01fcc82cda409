/*
 * Checks that a leaderboard server ranks a submitted run by playing its replay back, and turns
 * away altered, copied, malformed and too frequent requests. A typical test sets the limits it
 * needs, starts the server, registers a player for a token, posts the recorded bot run or a
 * changed copy, and polls until the verdict replaces "pending". The server tests run once per
 * database backend, with a fresh database from the fixture. The lease and restart tests also write
 * to the store directly, to set up states that requests alone would not give. The last test leaves
 * the server out and gives the verifier shell scripts to run as the game.
 */
#include <sys/stat.h>

#include <csignal>
#include <functional>
#include <thread>

#include "game/replay/Replay.h"
#include "server/Secrets.h"
#include "server/ServerFixture.h"

namespace fc::test {
namespace {
using nlohmann::json;

// Parses the recorded text anew on each call, so a test can alter its copy without touching the
// next one's.
json BotRun() { return json::parse(BotReplay()); }

// Moves one tap of the run a tick later: the first from the middle on that makes the run end
// elsewhere (the game plays the candidates itself: some taps fall where none counts).
void MoveOneInput(json& replay) {
  // The search may launch the game many times, so its result, the whole changed input array, is
  // kept for the rest of the process. It stays null when no candidate works.
  static const json moved = [] {
    const std::filesystem::path dir = ScratchFolder("moved-input");
    const json original = BotRun();
    const json& input = original["input"];
    json result;
    // The bound keeps input[i + 1] and input[i + 2] in range, and the null check ends the search
    // at the first tap that works.
    for (size_t i = input.size() / 2; i + 2 < input.size() && result.is_null(); ++i) {
      const json& e = input[i];
      // Takes only a plain "down" directly followed by an "up", with room before the event after
      // them. For a down at tick 100, a following event at 103 is passed over and one at 104 is
      // accepted.
      if (e.size() != 2 || e[1] != "down" || input[i + 1][1] != "up" ||
          input[i + 2][0].get<int>() <= e[0].get<int>() + 3)
        continue;
      json candidate = original;
      // Down and up both shift by one, so the tap keeps its length and only its moment changes.
      candidate["input"][i][0] = e[0].get<int>() + 1;
      candidate["input"][i + 1][0] = input[i + 1][0].get<int>() + 1;
      // The unnamed stream is destroyed at the end of this statement, so the file is written out
      // and closed before the game reads it.
      std::ofstream(dir / "moved.json") << candidate.dump();
      // Only exit status 3 selects a candidate. Any other status, or the -1 that RunCommand gives
      // for a game ended by a signal, moves on to the next tap.
      if (RunCommand(std::string(FLAPCLIMB_EXE) + " --headless --replay " + (dir / "moved.json").string() +
                     " >/dev/null 2>&1") == 3)
        result = candidate["input"];
    }
    std::filesystem::remove_all(dir);
    return result;
  }();
  // ASSERT macros return without a value, so this function has to be void and hand its result back
  // through the reference.
  ASSERT_FALSE(moved.is_null()) << "no tap of the bot's run changes where it ends";
  replay["input"] = moved;
}

// A stand-in for the game's executable: a shell script in `folder`.
std::string StandInGame(const std::filesystem::path& folder, const std::string& body) {
  const std::filesystem::path path = folder / "stand-in-game";
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  // A newly written file has no execute permission, and the script has to be started like a
  // program.
  chmod(path.c_str(), 0755);
  return path.string();
}

TEST_P(ServerTest, ABotRunIsPlayedBackAndRankedOnTheWorldBoard) {
  StartServer();
  const std::string ada = Register("Ada"), bob = Register("Bob");
  ASSERT_FALSE(ada.empty());
  ASSERT_NE(ada, bob);
  const int64_t claimed = BotRun()["end"]["score"].get<int64_t>();
  ASSERT_GT(claimed, 0);

  // 202 means the run was taken but not yet judged, so the score and rank have to come from the
  // verdict.
  Answer submitted = Call("POST", "/api/runs", BotReplay(), ada);
  ASSERT_EQ(submitted.status, 202) << submitted.body;
  EXPECT_EQ(submitted.body["state"], "pending");
  const int64_t run = submitted.body["run"].get<int64_t>();
  json verdict = Verdict(run);
  EXPECT_EQ(verdict["state"], "accepted") << verdict;
  // The default of -1 turns a missing field into an ordinary mismatch instead of an exception.
  EXPECT_EQ(verdict.value("score", int64_t{-1}), claimed);
  EXPECT_EQ(verdict.value("rank", -1), 1);

  Answer top = Call("GET", "/api/top?count=5");
  ASSERT_EQ(top.status, 200);
  ASSERT_EQ(top.body["entries"].size(), 1u) << top.body;
  EXPECT_EQ(top.body["entries"][0]["name"], "Ada");
  EXPECT_EQ(top.body["entries"][0]["score"], claimed);
  EXPECT_EQ(top.body["entries"][0]["rank"], 1);
  Answer best =
      Call("GET", "/api/players/" + std::to_string(top.body["entries"][0]["player"].get<int64_t>()) + "/best");
  EXPECT_EQ(best.body["rank"], 1) << best.body;
  EXPECT_EQ(best.body["run"], run);

  // The kept replay is the same run, for a ghost to climb beside.
  Answer replay = Call("GET", "/api/runs/" + std::to_string(run) + "/replay");
  ASSERT_EQ(replay.status, 200);
  std::string error;
  const std::optional<Replay> kept = ReplayFromJson(replay.body, error);
  ASSERT_TRUE(kept) << error;
  // Compares parsed values, so spacing and key order in the kept text do not matter.
  EXPECT_EQ(ReplayToJson(*kept), BotRun());

  // Another player cannot take the run for their own, in any spacing or with other start values.
  EXPECT_EQ(Call("POST", "/api/runs", BotRun().dump(2), bob).status, 409);
  // The copy above differs in its bytes alone, while this one differs in content too, so comparing
  // whole texts or whole documents would miss it.
  json copy = BotRun();
  copy["saved"]["Copied"] = 1;
  EXPECT_EQ(Call("POST", "/api/runs", copy.dump(), bob).status, 409);
  // The two copies answered with 409 must not have been queued for verification either.
  EXPECT_EQ(Call("GET", "/api/health").body["pending"], 0);
}

// Refusals come at two moments. A replay that fails the first checks gets 422 with the reason in
// the answer, while one that has to be played gets 202 and the reason arrives with its verdict.
TEST_P(ServerTest, ATamperedReplayIsRefusedWithItsReasonAndNothingIsKept) {
  StartServer();
  const std::string token = Register("Mallory");
  struct Case {
    const char* what;
    // A function rather than a string, so the replay is built inside the loop and a failure while
    // building it is reported under its case's trace.
    std::function<std::string()> replay;
    int status;          // at submission
    const char* reason;  // in the refusal
  };
  const Case cases[] = {
      {"one input moved",
       [] {
         json r = BotRun();
         MoveOneInput(r);
         return r.dump();
       },
       202, "another state"},
      {"the claimed score raised",
       [] {
         json r = BotRun();
         r["end"]["score"] = r["end"]["score"].get<int>() + 100;
         return r.dump();
       },
       202, "not the"},
      {"an input moved and the claim raised",
       [] {
         json r = BotRun();
         MoveOneInput(r);
         // Both the end state and the score are now wrong, yet the expected reason is "another
         // state": that mismatch has to be reported ahead of the score's.
         r["end"]["score"] = r["end"]["score"].get<int>() + 100;
         return r.dump();
       },
       202, "another state"},
      {"cut short", [] { return BotReplay().substr(0, BotReplay().size() / 2); }, 422, "not a replay"},
      {"another game version",
       [] {
         json r = BotRun();
         r["game"] = "0.0.1";
         return r.dump();
       },
       422, "version"},
      {"a configuration key a replay may not set",
       [] {
         json r = BotRun();
         r["config"] = json::array({json::array({"online.leaderboardUrl", "http://x"})});
         return r.dump();
       },
       422, "online.leaderboardUrl"},
      {"no claimed score",
       [] {
         json r = BotRun();
         r["end"].erase("score");
         return r.dump();
       },
       422, "claims no score"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Answer a = Call("POST", "/api/runs", c.replay(), token);
    ASSERT_EQ(a.status, c.status) << a.body;
    std::string reason = a.body.value("error", "");
    if (c.status == 202) {
      const int64_t run = a.body["run"].get<int64_t>();
      json verdict = Verdict(run);
      EXPECT_EQ(verdict["state"], "refused") << verdict;
      reason = verdict.value("reason", "");
      EXPECT_EQ(Call("GET", "/api/runs/" + std::to_string(run) + "/replay").status, 404);
    }
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  }
  EXPECT_TRUE(Call("GET", "/api/top").body["entries"].empty());
  // The honest run still counts: a refusal does not hold its replay's place.
  EXPECT_EQ(Verdict(Call("POST", "/api/runs", BotReplay(), token).body.value("run", 0))["state"], "accepted");
}

TEST_P(ServerTest, RequestsAreCheckedBeforeAnythingIsKept) {
  // Must be set before StartServer, which builds the server from these settings. The limit is
  // 262144 bytes, and the 307200 spaces sent below exceed it.
  settings_.limits.maxRequestBytes = 256u << 10;
  StartServer();
  // A text name that breaks the rules gets 422, while a body of the wrong shape, such as a number
  // for the name or an array, gets 400. The first two names sit on either side of the length
  // limit, at 16 and 17 characters.
  const struct {
    json body;
    int status;
  } registrations[] = {
      {{{"name", "Sixteen_chars.ok"}}, 201},
      {{{"name", "Seventeen_chars.x"}}, 422},
      {{{"name", ""}}, 422},
      {{{"name", "<b>Ada</b>"}}, 422},
      {{{"name", " Ada"}}, 422},
      {{{"name", "Zoë"}}, 422},
      {{{"name", 12}}, 400},
      {json::array(), 400},
  };
  for (const auto& r : registrations) {
    Answer a = Call("POST", "/api/players", r.body.dump());
    EXPECT_EQ(a.status, r.status) << r.body << " -> " << a.body;
    EXPECT_TRUE(a.status == 201 || a.body["error"].is_string()) << a.body;
  }
  const std::string token = Register("Ada");
  EXPECT_EQ(Call("POST", "/api/runs", BotReplay()).status, 401);
  EXPECT_EQ(Call("POST", "/api/runs", BotReplay(), std::string(64, 'a')).status, 401);
  Answer tooLarge = Call("POST", "/api/runs", std::string(300u << 10, ' '), token);
  EXPECT_EQ(tooLarge.status, 413);
  EXPECT_TRUE(tooLarge.body["error"].is_string());
  EXPECT_EQ(Call("GET", "/api/nowhere").status, 404);
  EXPECT_EQ(Call("GET", "/api/top?count=0").status, 400);
  // The whole value has to be a number; a parser that stopped after the leading 1 would let this
  // through.
  EXPECT_EQ(Call("GET", "/api/top?count=1;DROP").status, 400);
  EXPECT_EQ(Call("GET", "/api/runs/99").status, 404);

  // The token is known by its hash alone.
  EXPECT_TRUE(server_->Store().PlayerByToken(server::Sha256Hex(token)));
  EXPECT_FALSE(server_->Store().PlayerByToken(token));
  if (GetParam() == Backend::Sqlite) {
    // The server is shut down before its files are read. SQLite may hold recent writes in the -wal
    // file, so the side files are searched too; ReadFile gives an empty string for one that does
    // not exist.
    server_.reset();
    std::string bytes = ReadFile(settings_.database);
    for (const char* part : {"-wal", "-shm"}) bytes += ReadFile(settings_.database + part);
    EXPECT_EQ(bytes.find(token), std::string::npos);
    EXPECT_NE(bytes.find(server::Sha256Hex(token)), std::string::npos);
  }
}

TEST_P(ServerTest, TooManyRequestsAreAnsweredWithWhenToComeBack) {
  // Ada and Bob use up this allowance, so Cy's registration is the one answered with 429.
  settings_.limits.registrationsPerMinute = 2;
  settings_.limits.submissionsPerMinute = 2;  // one at once, then one each 30 s
  StartServer();
  const std::string token = Register("Ada");
  Register("Bob");
  EXPECT_EQ(Call("POST", "/api/players", R"({"name":"Cy"})").status, 429);
  EXPECT_EQ(Call("POST", "/api/runs", BotReplay(), token).status, 202);
  // Uses a client directly because Call drops the response headers, and Retry-After is needed
  // here.
  httplib::Client c = Client();
  const httplib::Result again =
      c.Post("/api/runs", {{"Authorization", "Bearer " + token}}, BotRun().dump(1), "application/json");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 429);
  EXPECT_GE(std::stoi(again->get_header_value("Retry-After")), 1);
}

// Times are passed in as plain numbers, so a lease can run out without any waiting.
TEST_P(ServerTest, ALeaseThatEndsHandsItsRunToTheNextVerifier) {
  StartServer();
  // Otherwise the server's own workers could claim the run before the calls below do.
  server_->Queue().Stop();
  server::LeaderboardStore& store = server_->Store();
  const int64_t player = store.AddPlayer("Ada", "hash", 0);
  const auto run = store.AddRun(player, "{}", "digest", 5, 0);
  ASSERT_TRUE(run);
  // Claims at time 100 with a lease until 200. A claim at 150 finds nothing, and one at exactly
  // 200 gets the run, so the end of the lease is already free.
  ASSERT_TRUE(store.ClaimPending(100, 200));
  EXPECT_FALSE(store.ClaimPending(150, 250)) << "a run is leased to one verifier at a time";
  const auto again = store.ClaimPending(200, 300);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->id, *run);
  store.Accept(*run, 5);
  store.Accept(*run, 9);  // a second verdict on the same run changes nothing
  EXPECT_FALSE(store.ClaimPending(1000, 1100));
  EXPECT_EQ(store.BestOf(player)->score, 5);
  EXPECT_EQ(store.Migrate(), 2) << "migrating again is a no-op";
}

// A real server process is killed while it plays a replay; the next one on the same file keeps
// the accepted score, and plays the half-verified run again from the start.
TEST_P(ServerTest, ARestartMidVerificationLosesNoScoreAndKeepsNoHalfVerifiedOne) {
  if (GetParam() == Backend::Postgres) GTEST_SKIP() << "on a shared database a killed server's lease ends by time";
  StartServer();
  const std::string ada = Register("Ada"), bob = Register("Bob");
  const int64_t first = Call("POST", "/api/runs", BotReplay(), ada).body["run"].get<int64_t>();
  ASSERT_EQ(Verdict(first)["state"], "accepted");
  // With this server gone, the process started below is the only one that can take the second run.
  server_.reset();

  const std::string started = (scratch_ / "playing").string();
  // The script writes its process id, and exec lets sleep keep that id, so the number in the file
  // names the process to kill later.
  const std::string game = StandInGame(scratch_, "echo $$ > " + started + "; exec sleep 60");
  const pid_t server = fork();
  if (server == 0) {
    // On success execl does not return. If it fails, _exit ends the child without running the test
    // program's exit handlers a second time.
    execl(FLAPCLIMB_SERVER_EXE, FLAPCLIMB_SERVER_EXE, "--database", settings_.database.c_str(), "--port", "0", "--game",
          game.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // The server in the other process takes the run once it is pending (as if Bob had sent it).
  const auto store = server::OpenStore(settings_.database);
  const int64_t player = store->PlayerByToken(server::Sha256Hex(bob))->id;
  // Posted by Bob, this copy of Ada's run would get 409, so it goes straight into the store under
  // a different digest.
  const int64_t second =
      *store->AddRun(player, BotReplay(), "another digest", BotRun()["end"]["score"].get<int64_t>(), 0);
  // Waits up to 200 times 50 ms, about 10 s, for the script to show that playback has begun.
  for (int i = 0; i < 200 && !std::filesystem::exists(started); ++i) usleep(50 * 1000);
  ASSERT_TRUE(std::filesystem::exists(started)) << "the killed server never began playing the run";
  // SIGKILL cannot be caught, so the server gets no chance to hand the run back or record
  // anything.
  kill(server, SIGKILL);
  waitpid(server, nullptr, 0);
  kill(std::stoi(ReadFile(started)), SIGKILL);
  EXPECT_EQ(store->Run(second)->state, "pending");
  EXPECT_EQ(store->Top(10).size(), 1u);

  // settings_ still names the real game, so this server plays the second run properly and can
  // accept it.
  StartServer();
  EXPECT_EQ(Verdict(second)["state"], "accepted");
  EXPECT_EQ(Verdict(first)["state"], "accepted");
  EXPECT_EQ(Call("GET", "/api/top").body["entries"].size(), 2u);
}

// The suffix from BackendName tells the two runs of each test apart. Where no PostgreSQL cluster
// can be started, SetUp skips the Postgres ones.
INSTANTIATE_TEST_SUITE_P(Backends, ServerTest, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

// A replay that makes the game hang or crash, or that the game will not play, is refused with
// the reason; a server that cannot start the game says so and refuses nothing.
TEST(ReplayVerifierTest, TheGameThatHangsOrCrashesIsStoppedAndTheReplayRefused) {
  const std::filesystem::path scratch = ScratchFolder("verifier-test");
  // Each script is judged against a claimed score of 9, so ending on 7 is refused and ending on 9
  // accepted. Refused blames the replay, while Failed means that the game gave no usable result.
  // In the first case exec makes sleep the very process the verifier started, so stopping that one
  // is enough.
  const struct {
    const char* game;
    server::Verdict::Kind kind;
    // Looked for as a part of the verdict's reason; the empty text of the accepted case matches
    // any reason.
    const char* reason;
  } cases[] = {
      {"exec sleep 30", server::Verdict::Kind::Refused, "did not end within 0.3 s"},
      {"kill -SEGV $$", server::Verdict::Kind::Refused, "signal 11"},
      {"echo 'cannot play: the scene is missing' >&2; exit 2", server::Verdict::Kind::Refused,
       "cannot play the replay: cannot play: the scene is missing"},
      {"echo '{\"score\":7,\"hash\":\"a\",\"recorded\":\"a\",\"same\":true}'", server::Verdict::Kind::Refused,
       "ends on score 7, not the 9"},
      {"echo '{\"score\":9,\"hash\":\"a\",\"recorded\":\"a\",\"same\":true}'", server::Verdict::Kind::Accepted, ""},
      {"echo 'not json'", server::Verdict::Kind::Failed, "no end state"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.game);
    const server::ReplayVerifier verifier(
        {StandInGame(scratch, c.game), "", scratch.string(), std::chrono::milliseconds(300)});
    const server::Verdict v = verifier.Verify("{}", 9);
    EXPECT_EQ(v.kind, c.kind) << v.reason;
    EXPECT_NE(v.reason.find(c.reason), std::string::npos) << v.reason;
  }
  const server::ReplayVerifier missing(
      {(scratch / "no-such-game").string(), "", scratch.string(), std::chrono::seconds(1)});
  EXPECT_EQ(missing.Verify("{}", 9).kind, server::Verdict::Kind::Failed);
  // Each playback's folder is gone with it.
  std::error_code ec;
  // StandInGame overwrites the same file for every case, so that one script is all that may
  // remain.
  for (const auto& entry : std::filesystem::directory_iterator(scratch, ec))
    EXPECT_EQ(entry.path().filename(), "stand-in-game");
  std::filesystem::remove_all(scratch);
}

}  // namespace
}  // namespace fc::test
