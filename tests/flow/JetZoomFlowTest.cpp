// A jet swings the camera's zoom for as long as it lasts. Drawn every frame, the climb keeps
// drawing from the rasters and texts it already holds while the zoom moves, instead of
// rasterising the art and rendering the floor labels at each frame's size.
#include <gtest/gtest.h>

#include "support/WholeGame.h"

namespace fc {
namespace {

TEST(JetZoomFlowTest, ADrawnJetRasterisesNothingWhileTheZoomMoves) {
  test::WholeGame game;
  game.BootToMainMenu();
  game.Ask({{"cmd", "click"}, {"path", "Canvas/MainMenu/Play"}});
  TextureCache& textures = game.renderer().Textures();
  auto drawnFrames = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      game.Ask({{"cmd", "step"}, {"frames", 1}});
      game.Frame();
    }
  };
  drawnFrames(120);
  ASSERT_FALSE(textures.Zooming()) << "the run's view stands before the jet";
  const size_t textsBefore = game.renderer().Texts().Size();

  game.Send("Player", "JetStart");
  int zoomingFrames = 0;
  uint64_t rasterisedWhileZooming = 0;
  // The jet and the zoom's way back to rest, through the tenth floor's label.
  for (int i = 0; i < 180; ++i) {
    const uint64_t before = textures.Rasterised();
    drawnFrames(1);
    if (!textures.Zooming()) continue;
    ++zoomingFrames;
    rasterisedWhileZooming += textures.Rasterised() - before;
  }
  EXPECT_GT(zoomingFrames, 100) << "the jet swings the zoom";
  // Only art first seen during the jet is rasterised, once each: its trail, its sparks, a new
  // block's ledge and decoration. Rasterised at each frame's size, the sky alone would have been
  // made some sixty times.
  EXPECT_LE(rasterisedWhileZooming, 4u) << "every frame of the zoom drew from rasters already held";
  // The floor labels passed are kept at the size they were rendered at, not one per frame's zoom.
  EXPECT_LE(game.renderer().Texts().Size(), textsBefore + 6);
}

}  // namespace
}  // namespace fc
