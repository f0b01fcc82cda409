// Frame drawing cost on the headless software renderer at the reference 720 x 1280: our sprite
// path against bare SDL_RenderCopy calls of the same texture at the same places, and the cost of
// sprites the camera cannot see.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Paired.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Graphics.h"

namespace fc {
namespace {

struct SpriteField {
  std::unique_ptr<Engine> engine;
  Renderer* renderer = nullptr;
  View view;
  std::vector<SDL_Rect> rects;  // where each sprite lands, for the bare calls
  const Texture* texture = nullptr;

  // `count` 32 px sprites spread over the view, or all beyond its top edge when `outside`.
  SpriteField(int count, bool outside) {
    SetLogQuiet(true);
    EngineSettings s;
    s.assetsDir = FLAPCLIMB_TEST_ASSETS "/render";
    s.fixedFrameTime = true;
    engine = std::make_unique<Engine>(s);
    renderer = &AddGraphics(*engine, RendererSettings::Headless());
    Scene& scene = engine->GetScene();
    scene.Create("Camera").Add<Camera>().viewSize = 6.4f;
    Random random(7);
    for (int i = 0; i < count; ++i) {
      SceneObject& o = scene.Create("S");
      const float x = random.Range(-3.4f, 3.4f);
      const float y = outside ? random.Range(7.0f, 60.0f) : random.Range(-6.2f, 6.2f);
      o.SetLocalPosition({x, y, 0});
      o.Add<SpriteRenderer>().sprite.path = "sprites/dot.svg";
    }
    engine->RunFrame(1.0f / 60);  // rasterises the sprite once
    view = renderer->CurrentView();
    texture = renderer->Textures().Get("sprites/dot.svg", TextureCache::QuantizeScale(1));
    for (SceneObject* o : scene.Roots()) {
      if (!o->Get<SpriteRenderer>()) continue;
      const Vec2 p = view.ToScreen(o->Position().XY());
      rects.push_back({static_cast<int>(p.x) - texture->width / 2, static_cast<int>(p.y) - texture->height / 2,
                       texture->width, texture->height});
    }
    SDL_SetRenderTarget(renderer->Sdl(), nullptr);
    Pixels ignored = renderer->ReadPixels();  // leaves the offscreen target current
    (void)ignored;
  }
};

void BM_SpritesThroughRenderer(benchmark::State& state) {
  SpriteField field(static_cast<int>(state.range(0)), false);
  for (auto _ : state) {
    field.renderer->DrawWorld(field.view);
    SDL_RenderFlush(field.renderer->Sdl());
  }
  state.counters["drawn"] = static_cast<double>(field.renderer->DrawnLastFrame());
}
BENCHMARK(BM_SpritesThroughRenderer)->Arg(2000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SpritesBareRenderCopy(benchmark::State& state) {
  SpriteField field(static_cast<int>(state.range(0)), false);
  SDL_Renderer* sdl = field.renderer->Sdl();
  for (auto _ : state) {
    for (const SDL_Rect& r : field.rects) SDL_RenderCopy(sdl, field.texture->sdl, nullptr, &r);
    SDL_RenderFlush(sdl);
  }
}
BENCHMARK(BM_SpritesBareRenderCopy)->Arg(2000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Our path against the bare calls, paired.
void BM_SpritesPairedRatio(benchmark::State& state) {
  SpriteField field(static_cast<int>(state.range(0)), false);
  SDL_Renderer* sdl = field.renderer->Sdl();
  bench::Paired paired;
  for (auto _ : state) {
    paired.Start();
    field.renderer->DrawWorld(field.view);
    SDL_RenderFlush(sdl);
    paired.OursDone();
    for (const SDL_Rect& r : field.rects) SDL_RenderCopy(sdl, field.texture->sdl, nullptr, &r);
    SDL_RenderFlush(sdl);
    paired.BaselineDone();
  }
  paired.Report(state, "ours_ms", "bare_ms", 1e3);
}
BENCHMARK(BM_SpritesPairedRatio)->Arg(2000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SpritesOutsideTheView(benchmark::State& state) {
  SpriteField field(static_cast<int>(state.range(0)), true);
  for (auto _ : state) {
    field.renderer->DrawWorld(field.view);
    SDL_RenderFlush(field.renderer->Sdl());
  }
  state.counters["drawn"] = static_cast<double>(field.renderer->DrawnLastFrame());
}
BENCHMARK(BM_SpritesOutsideTheView)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace fc
