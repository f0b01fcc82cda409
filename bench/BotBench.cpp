// What the bot costs: ten minutes of game as `flapclimb --headless --autoplay` plays them from
// fresh saved data (menus, ads, climbs, deaths, revives, restarts), against the same ten minutes
// of the game alone: the bot's taps, recorded, fed to a second game with the same seed. The
// difference is the bot's looking and planning; x_realtime is the game seconds a CPU second of
// the bot's run plays, on one core.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Climb.h"
#include "Paired.h"
#include "game/bot/AutoPlayer.h"
#include "game/ghost/BestRunGhost.h"
#include "game/replay/ReplayRecorder.h"

namespace fc {
namespace {

constexpr int kFrames = 60 * 600;
constexpr uint64_t kSeed = 3;

// The game as the headless executable builds it, from fresh saved data.
class HeadlessGame {
 public:
  explicit HeadlessGame(const std::string& name)
      : dataDir_(std::filesystem::temp_directory_path() / ("flapclimb-bench-" + name + std::to_string(getpid()))) {
    SetLogQuiet(true);
    std::filesystem::remove_all(dataDir_);
    EngineSettings settings;
    settings.assetsDir = FLAPCLIMB_SOURCE_ASSETS;
    settings.fixedFrameTime = true;
    settings.drawEveryFrame = false;
    settings.seed = kSeed;
    engine_ = std::make_unique<Engine>(settings);
    Options options;
    options.headless = true;
    options.dataDir = dataDir_.string();
    Automation automation;
    InstallServices(*engine_, options, automation);
    InstallPhysics(*engine_, options, automation);
    InstallGraphics(*engine_, options, automation);
    InstallAnimation(*engine_, options, automation);
    InstallAudio(*engine_, options, automation);
    RegisterGameComponents(*engine_);
    LoadGameContent(*engine_, engine_->AssetFile("data"));
    engine_->AddService(std::make_unique<BestRunGhost>());
  }
  ~HeadlessGame() {
    engine_.reset();
    std::filesystem::remove_all(dataDir_);
  }
  Engine& GetEngine() { return *engine_; }
  bool Start() { return engine_->LoadSceneNow(0).empty(); }
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) engine_->RunFrame(bench::kFrame);
  }

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<Engine> engine_;
};

void BM_BotRunPairedWithTheGameAlone(benchmark::State& state) {
  bench::Paired paired;
  int runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    HeadlessGame withBot("bot");
    withBot.GetEngine().AddService(std::make_unique<AutoPlayer>(0, [&](const RunReport&) { ++runs; }));
    ReplayRecorder& recorder = withBot.GetEngine().AddService(std::make_unique<ReplayRecorder>(Replay{}));
    if (!withBot.Start()) return state.SkipWithError("the game does not start");
    state.ResumeTiming();
    paired.Start();
    withBot.Play(kFrames);
    paired.OursDone();
    state.PauseTiming();
    const Replay taps = recorder.Finish(withBot.GetEngine());
    HeadlessGame alone("alone");
    if (!alone.Start()) return state.SkipWithError("the game does not start");
    QueueReplayInput(alone.GetEngine(), taps);
    state.ResumeTiming();
    paired.Start();
    alone.Play(kFrames);
    paired.BaselineDone();
  }
  paired.Report(state, "bot_run_ms", "game_alone_ms", 1e3);
  const double botSeconds = state.counters["bot_run_ms"] / 1e3;
  state.counters["x_realtime"] = botSeconds > 0 ? kFrames * bench::kFrame / botSeconds : 0;
  state.counters["runs"] = static_cast<double>(runs) / static_cast<double>(state.iterations());
  state.counters["score"] = GameManager::Score;
}
BENCHMARK(BM_BotRunPairedWithTheGameAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace fc
