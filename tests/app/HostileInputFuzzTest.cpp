// What arrives from outside while the game runs, mutated at random: automation requests to a
// game on its menu, and replay files played back as --replay plays them. Each is answered,
// refused or played, and never crashes, trips a sanitizer or hangs. A case is fixed by the run's
// seed and its number, so a failure repeats alone:
//   FLAPCLIMB_FUZZ_SEED=S FLAPCLIMB_FUZZ_FIRST=N FLAPCLIMB_FUZZ_REQUESTS=1 build/tests/flapclimb_tests --gtest_filter='HostileInputFuzz.Requests*'
// tools/fuzz-assets.sh runs a long one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/Automation.h"
#include "app/Install.h"
#include "app/Options.h"
#include "app/ReplayPlayback.h"
#include "game/Modules.h"
#include "game/replay/ReplayRules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/Mutator.h"
#include "support/WholeGame.h"

namespace fc {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using test::EnvNumber;
using test::Mutator;

// Far beyond the seed replays' own ends: a mutated replay that plays longer is skipped, since
// a long replay is no hang but would make the run long.
constexpr uint64_t kMaxPlayedTicks = 3000;

struct FuzzRun {
  uint64_t seed = EnvNumber("FLAPCLIMB_FUZZ_SEED", 1);
  uint64_t first = EnvNumber("FLAPCLIMB_FUZZ_FIRST", 0);
  bool verbose = EnvNumber("FLAPCLIMB_FUZZ_VERBOSE", 0) != 0;
  void Announce(const char* what, uint64_t n, const std::string& text) const {
    if (verbose) std::fprintf(stderr, "%s case %llu: %.200s\n", what, static_cast<unsigned long long>(n), text.c_str());
  }
};

TEST(HostileInputFuzz, RequestsAreAnsweredWhateverTheyHold) {
  const FuzzRun run;
  const uint64_t cases = EnvNumber("FLAPCLIMB_FUZZ_REQUESTS", 150);
  // One valid request of every command but those that end the game or write a file.
  const char* const seeds[] = {
      R"({"cmd":"scene"})",
      R"({"cmd":"step","frames":3})",
      R"({"cmd":"advance","seconds":0.2})",
      R"({"cmd":"tap"})",
      R"({"cmd":"tap","at":[360,600]})",
      R"({"cmd":"tap","tick":100000})",
      R"({"cmd":"key","key":"space","state":"down"})",
      R"({"cmd":"send","object":"GameManager","message":"StartGame","arg":1})",
      R"({"cmd":"get","object":"Player","component":"MyPlayer","field":"speed"})",
      R"({"cmd":"set","object":"Player","component":"MyPlayer","field":"speed","value":2.5})",
      R"({"cmd":"static","name":"GameManager.Score"})",
      R"({"cmd":"static.set","name":"GameManager.Score","value":3})",
      R"({"cmd":"find","tag":"Player"})",
      R"({"cmd":"find","name":"Player"})",
      R"({"cmd":"place","object":"Player","position":[0,2,0]})",
      R"({"cmd":"stats"})",
      R"({"cmd":"animator","object":"Player"})",
      R"({"cmd":"audio","count":2})",
      R"({"cmd":"focus","focused":false})",
      R"({"cmd":"window"})",
      R"({"cmd":"click","path":"Canvas/MainMenu/Play"})",
      R"({"cmd":"hit","at":[360,600]})",
      R"({"cmd":"buttons"})",
      R"({"cmd":"body","object":"Player"})",
      R"({"cmd":"settings.get","key":"BestScore","type":"int"})",
      R"({"cmd":"settings.set","key":"currency_burgar","value":40})",
      R"({"cmd":"config","key":"ads.mode"})",
      R"({"cmd":"system"})",
      R"({"cmd":"ads"})",
      R"({"cmd":"ads.show","kind":"banner","position":"bottom"})",
      R"({"cmd":"ads.close"})",
      R"({"cmd":"gameservices"})",
  };
  test::WholeGame game;
  game.BootToMainMenu();
  Automation& automation = game.automation();
  for (uint64_t n = run.first; n < run.first + cases; ++n) {
    std::mt19937_64 pick(run.seed * 1000003 + n);
    const std::string line = Mutator(pick(), "").Mutate(seeds[pick() % std::size(seeds)]);
    const json request = json::parse(line, nullptr, false);
    if (request.is_object() && request.contains("cmd") &&
        (request["cmd"] == "quit" || request["cmd"] == "screenshot"))
      continue;
    run.Announce("request", n, line);
    SCOPED_TRACE(::testing::Message() << "FLAPCLIMB_FUZZ_SEED=" << run.seed << " FLAPCLIMB_FUZZ_FIRST=" << n << ": "
                                      << line.substr(0, 200));
    const json reply = automation.Answer(game.engine(), line);
    ASSERT_TRUE(reply.is_object() && reply.contains("ok")) << reply;
    reply.dump(-1, ' ', false, json::error_handler_t::replace);  // as the protocol prints it
  }
}

// A replay that stays well formed and plays otherwise: a saved value changed (a text mutated as
// any document, a number at random), an input moved to another tick or point, another seed or
// end. Saved values are where a stranger's replay reaches the game's own readers.
std::string Varied(Replay replay, std::mt19937_64& pick) {
  const char* const numbers[] = {"currency_burgar", "PlayerSelect", "GamePlayed",   "BestScore",  "ShieldNumber",
                                 "TurboUpgrade",    "MusicVolium",  "RandomCharacter", "GetGift", "GhostHidden"};
  const char* const texts[] = {"gameservices.achievements", "gameservices.leaderboard.flapclimb.android.leaderboard.best",
                               "LastTimePlayed", "CountryName"};
  auto within = [&](int64_t low, int64_t high) { return std::uniform_int_distribution<int64_t>(low, high)(pick); };
  switch (pick() % 4) {
    case 0: {
      const char* key = texts[pick() % std::size(texts)];
      const std::string was = replay.saved.value(key, R"({"1":{"unlocked":true,"progress":1}})");
      replay.saved[key] = Mutator(pick(), "").Mutate(was);
      break;
    }
    case 1:
      replay.saved[numbers[pick() % std::size(numbers)]] = static_cast<int32_t>(within(INT32_MIN, INT32_MAX));
      break;
    case 2: {
      ReplayInput& entry = replay.input[pick() % replay.input.size()];
      entry.tick = static_cast<uint64_t>(within(1, 399));
      entry.event.at = {static_cast<float>(within(-100000, 100000)), static_cast<float>(within(-100000, 100000))};
      std::stable_sort(replay.input.begin(), replay.input.end(),
                       [](const ReplayInput& a, const ReplayInput& b) { return a.tick < b.tick; });
      break;
    }
    default:
      replay.seed = pick();
      replay.endTick = static_cast<uint64_t>(within(321, static_cast<int64_t>(kMaxPlayedTicks)));
  }
  return ReplayToJson(replay).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Plays `file` as `flapclimb --headless --replay file` does, in this process; the refusal when
// it is refused, empty when it played to its end.
std::string PlayBack(const std::string& file, uint64_t& endTick) {
  Options options;
  options.headless = true;
  options.replay = file;
  const ReplayPlayback playback(options);
  if (!playback.Error().empty()) return playback.Error();
  endTick = playback.EndTick();
  if (endTick > kMaxPlayedTicks) return {};
  EngineSettings settings;
  settings.assetsDir = FLAPCLIMB_SOURCE_ASSETS;
  settings.fixedFrameTime = true;
  settings.drawEveryFrame = false;
  settings.seed = options.seed;
  settings.lastTick = endTick;
  Engine engine(settings);
  Automation automation;
  InstallServices(engine, options, automation);
  InstallPhysics(engine, options, automation);
  InstallGraphics(engine, options, automation);
  InstallAnimation(engine, options, automation);
  InstallAudio(engine, options, automation);
  RegisterGameComponents(engine);
  LoadGameContent(engine, engine.AssetFile("data"));
  playback.Start(engine);
  const std::string error = options.scene.empty() ? engine.LoadSceneNow(0)
                                                  : engine.LoadSceneFile("scenes/samples/" + options.scene + ".json");
  if (error.empty())
    while (!engine.ReachedLastTick() && !engine.QuitRequested()) engine.RunFrame(1.0f / 60);
  engine.Shutdown();
  return {};
}

TEST(HostileInputFuzz, ReplaysAreRefusedOrPlayedToTheirEnd) {
  SetLogQuiet(true);
  const FuzzRun run;
  const uint64_t cases = EnvNumber("FLAPCLIMB_FUZZ_REPLAYS", 12);
  const fs::path dir = fs::temp_directory_path() / ("flapclimb-replay-fuzz-" + std::to_string(getpid()));
  fs::create_directories(dir);
  // A short session: Play tapped, a few flaps, a pointer drag and keys, with saved values.
  Replay start;
  start.gameVersion = FLAPCLIMB_VERSION;
  start.seed = 5;
  start.config = {{"ads.mode", "never"}};
  start.saved = {{"currency_burgar", 40}, {"BestScore", 12}, {"LastTimePlayed", "1/2/2026 3:04:05 PM"},
                 {"gameservices.achievements", R"({"1":{"unlocked":false,"progress":2}})"}};
  start.input = {{160, InputEvent::Pointer({360, 600}, true)}, {161, InputEvent::Pointer({360, 600}, false)},
                 {220, InputEvent::Primary(true)},             {221, InputEvent::Primary(false)},
                 {260, InputEvent::Move({300, 700})},           {280, InputEvent::KeyPress(Key::Space, true)},
                 {283, InputEvent::KeyPress(Key::Space, false)}, {320, InputEvent::KeyPress(Key::Escape, true)},
                 {321, InputEvent::KeyPress(Key::Escape, false)}};
  start.endTick = 400;
  start.endHash = "0000000000000000";
  const std::string seed = ReplayToJson(start).dump();
  int refused = 0, played = 0;
  for (uint64_t n = run.first; n < run.first + cases; ++n) {
    std::mt19937_64 pick(run.seed * 1000003 + n);
    const std::string text = pick() % 2 ? Varied(start, pick) : Mutator(pick(), "").Mutate(seed);
    const std::string file = (dir / "replay.json").string();
    std::ofstream(file, std::ios::trunc) << text;
    run.Announce("replay", n, text);
    SCOPED_TRACE(::testing::Message() << "FLAPCLIMB_FUZZ_SEED=" << run.seed << " FLAPCLIMB_FUZZ_FIRST=" << n);
    uint64_t endTick = 0;
    const std::string refusal = PlayBack(file, endTick);
    ++(refusal.empty() ? played : refused);
    if (run.verbose && !refusal.empty()) std::fprintf(stderr, "  refused: %.200s\n", refusal.c_str());
  }
  fs::remove_all(dir);
  if (run.verbose) std::fprintf(stderr, "replays: %d refused, %d played\n", refused, played);
}

}  // namespace
}  // namespace fc
