// A jet swings the camera's zoom for as long as it lasts. Drawn every frame, the climb keeps
// drawing from the rasters it already holds while the zoom moves, instead of rasterising the
// art at each frame's size, and holds no more of them at the end of the jet than before it.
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
  const size_t heldBefore = textures.Held();

  game.Send("Player", "JetStart");
  int zoomingFrames = 0;
  const uint64_t before = textures.Rasterised();
  for (int i = 0; i < 60; ++i) {
    drawnFrames(1);
    zoomingFrames += textures.Zooming() ? 1 : 0;
  }
  EXPECT_GT(zoomingFrames, 50) << "the jet swings the zoom";
  // Only art first seen during the jet is rasterised, once: its trail and a new block's ledge.
  // Rasterised at each frame's size, the sky alone would have been made some sixty times.
  EXPECT_LE(textures.Rasterised() - before, 2u) << "every frame of the zoom drew from rasters already held";
  EXPECT_LE(textures.Held(), heldBefore + 2);
}

}  // namespace
}  // namespace fc
