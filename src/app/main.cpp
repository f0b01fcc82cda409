// flapclimb: the game, in a window or headless, optionally driven by the automation protocol.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/Automation.h"
#include "app/Install.h"
#include "app/Options.h"
#include "app/ReplayPlayback.h"
#include "game/bot/AutoPlayer.h"
#include "game/ghost/BestRunGhost.h"
#include "game/Modules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/FramePacer.h"
#include "platform/render/Renderer.h"
#ifdef __EMSCRIPTEN__
#include "app/web/Browser.h"
#endif

namespace {

std::string AssetsDir(const fc::Options& options) {
  if (!options.assetsDir.empty()) return options.assetsDir;
  if (const char* env = std::getenv("FLAPCLIMB_ASSETS")) return env;
  // Installed, the assets live under the executable's prefix; a build runs from the source tree.
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path installed = exe.parent_path().parent_path() / FLAPCLIMB_INSTALLED_ASSETS;
  if (!error && std::filesystem::exists(installed / "scenes/scenes.json", error)) return installed.string();
  return FLAPCLIMB_SOURCE_ASSETS;
}

uint64_t Seed(const fc::Options& options) {
  if (options.seedGiven) return options.seed;
  return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

void RunWindowed(fc::Engine& engine, int frames, fc::FramePacer pacer) {
  using Clock = fc::FramePacer::Clock;
  const fc::Renderer* renderer = engine.GetService<fc::Renderer>();
  auto last = Clock::now();
  for (int frame = 0; !engine.QuitRequested() && !engine.ReachedLastTick() && (frames < 0 || frame < frames);
       ++frame) {
    const auto now = Clock::now();
    const float seconds = std::chrono::duration<float>(now - last).count();
    last = now;
    engine.RunFrame(seconds);
    pacer.Rest(now, renderer && renderer->PictureStill());
  }
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // Rasters and the music's render are large and short-lived. Left to itself, glibc raises its
  // threshold for giving such blocks their own pages to the largest one freed, and from then on
  // they are carved from the heap, whose freed middle is never handed back: a few MB for good.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  std::string error;
  auto options = fc::ParseOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "flapclimb: %s\n\n%s", error.c_str(), fc::UsageText().c_str());
    return 2;
  }
  const fc::ReplayPlayback playback(*options);
  if (!playback.Error().empty()) {
    std::fprintf(stderr, "flapclimb: cannot play the replay: %s\n", playback.Error().c_str());
    return 2;
  }
  if (options->help) {
    std::printf("%s", fc::UsageText().c_str());
    return 0;
  }
  if (options->version) {
    std::printf("flapclimb %s\nassets: %s\n", FLAPCLIMB_VERSION, AssetsDir(*options).c_str());
    return 0;
  }

  fc::EngineSettings settings;
  settings.assetsDir = AssetsDir(*options);
  // Headless, nobody waits for the bot: its frames take no real time.
  settings.fixedFrameTime = options->fixedDt || options->automation || (options->autoplay && options->headless);
  settings.displayHz = options->displayHz;
  settings.drawEveryFrame = !options->headless;
  settings.seed = Seed(*options);
  settings.lastTick = playback.EndTick();
  fc::Engine engine(settings);
  fc::Automation automation;
  fc::InstallServices(engine, *options, automation);
  fc::InstallPhysics(engine, *options, automation);
  fc::InstallGraphics(engine, *options, automation);
  fc::InstallAnimation(engine, *options, automation);
  fc::InstallAudio(engine, *options, automation);
  fc::RegisterGameComponents(engine);
  fc::LoadGameContent(engine, engine.AssetFile("data"));
  if (!options->headless && !fc::HasWindow(engine)) {
    std::fprintf(stderr, "flapclimb: cannot open the game's window (see above); --headless runs without one\n");
    return 1;
  }

  engine.AddService(std::make_unique<fc::BestRunGhost>());
  const fc::AutoPlayer* bot = nullptr;
  if (options->autoplay)
    bot = &engine.AddService(std::make_unique<fc::AutoPlayer>(options->runs, [](const fc::RunReport& run) {
      std::printf("%s\n", run.ToJson().dump().c_str());
      std::fflush(stdout);
    }));
  playback.Start(engine);
  fc::StartRecording(engine, *options);
  const std::string loadError = options->scene.empty()
                                    ? engine.LoadSceneNow(0)
                                    : engine.LoadSceneFile("scenes/samples/" + options->scene + ".json");
  if (!loadError.empty()) {
    std::fprintf(stderr, "flapclimb: cannot start: %s\n", loadError.c_str());
    return 1;
  }

#ifdef __EMSCRIPTEN__
  fc::InstallBrowser(engine, automation);
  fc::RunInBrowser(engine);
#endif
  if (options->automation)
    automation.Run(engine, std::cin, std::cout);
  else
    RunWindowed(engine, options->frames,
                fc::FramePacer(options->headless ? fc::FramePacing{0} : fc::WindowPacing(engine)));
  // The screenshot saved at shutdown is of the last frame, which a headless run has not drawn.
  if (!settings.drawEveryFrame && !options->screenshot.empty()) engine.DrawNow();
  int status = fc::SaveRecording(engine, *options) ? 0 : 1;
  if (playback.Active()) status = playback.Report(engine);
  if (bot && bot->StuckRuns() > 0) {
    std::fprintf(stderr, "flapclimb: the bot was stuck in %d of %d runs\n", bot->StuckRuns(), bot->RunsPlayed());
    status = 1;
  }
  engine.Shutdown();
  return status;
}
