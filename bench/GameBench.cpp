// The game scene during a climb: one frame without drawing (the scene's components, physics,
// animation and audio bookkeeping, the settings store's end-of-frame commit), one frame drawn by
// SDL's software renderer at 720 x 1280 against a bare full-screen frame, and a whole headless
// climb against real time.
#include <benchmark/benchmark.h>

#include "Climb.h"
#include "Paired.h"
#include "game/run/GameManager.h"
#include "game/player/MyPlayer.h"
#include "platform/render/Renderer.h"

namespace fc {
namespace {
using bench::Climb;
using bench::kFrame;

void BM_GameSceneFrameDuringAClimb(benchmark::State& state) {
  Climb climb(false);
  if (!climb.Loaded()) return state.SkipWithError("the game scene does not load");
  for (auto _ : state) climb.Frame();
  Climb::Report(state);
}
BENCHMARK(BM_GameSceneFrameDuringAClimb)->Unit(benchmark::kMicrosecond)->Iterations(1200);

// Against the bare frame, paired: a target of the same size cleared and one opaque full-screen
// texture copied over it.
void BM_DrawnClimbingFramePairedWithBareFrame(benchmark::State& state) {
  Climb climb(true);
  if (!climb.Loaded()) return state.SkipWithError("the game scene does not load");
  Renderer& renderer = *climb.GetEngine().GetService<Renderer>();
  SDL_Renderer* sdl = renderer.Sdl();
  const int w = renderer.TargetWidth(), h = renderer.TargetHeight();
  SDL_Texture* target = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  SDL_Texture* picture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  std::vector<Uint32> pixels(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xff000000u | static_cast<Uint32>(i * 2654435761u >> 8);
  SDL_UpdateTexture(picture, nullptr, pixels.data(), w * 4);
  bench::Paired paired;
  for (auto _ : state) {
    paired.Start();
    climb.Frame();
    paired.OursDone();
    SDL_SetRenderTarget(sdl, target);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    SDL_RenderCopy(sdl, picture, nullptr, nullptr);
    SDL_RenderFlush(sdl);
    paired.BaselineDone();
  }
  SDL_DestroyTexture(picture);
  SDL_DestroyTexture(target);
  paired.Report(state, "ours_ms", "bare_ms", 1e3);
  Climb::Report(state);
}
BENCHMARK(BM_DrawnClimbingFramePairedWithBareFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Climbs without drawing to floor 1,000 on jets (blocks come five times faster per second of game
// than in a flapped climb, so this is the harder case), or until a death or an hour of game time.
void BM_HeadlessClimb(benchmark::State& state) {
  constexpr int kFloors = 1000;
  constexpr int kMaxFrames = 60 * 3600;
  for (auto _ : state) {
    state.PauseTiming();
    Climb climb(false);
    if (!climb.Loaded()) return state.SkipWithError("the game scene does not load");
    state.ResumeTiming();
    const double start = bench::ThreadSeconds();
    int frames = 0;
    while (GameManager::Score < kFloors && !MyPlayer::isDead && frames < kMaxFrames) climb.JetFrame(frames++);
    const double spent = bench::ThreadSeconds() - start;
    state.counters["game_s"] = frames * kFrame;
    state.counters["x_realtime"] = spent > 0 ? frames * kFrame / spent : 0;
    Climb::Report(state);
  }
}
BENCHMARK(BM_HeadlessClimb)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace fc
