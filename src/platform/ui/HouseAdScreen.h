#pragma once
// Draws what the house-ads stand-in shows: the full-screen house ad with its close button, the
// rewarded video with its countdown and skip button, and the house banners (a 720 x 100 strip
// at each edge position, the 300 x 250 box at its place). What the ads say and picture is the
// game's, handed over in ScreenLook.
//
// The UI is built once, in code, under one canvas kept across scene loads and drawn above every
// game canvas; it is inactive while nothing shows, so it takes no taps then. A full-screen ad
// lays a do-nothing button over the whole canvas under its own buttons, so that no tap reaches
// the game behind it. The countdown and the little motions run on unscaled time, because the
// game is usually paused behind a video.
//
// Objects, for tests and automation (paths from the scene root):
//   HouseAds/Interstitial/Close        calls HouseAds::Close
//   HouseAds/Interstitial/Play         the "keep climbing" button, closes it too
//   HouseAds/Video/Skip                skips the video: no reward
//   HouseAds/Video/Countdown           UiText "Reward in N"
//   HouseAds/Banners/<position>        one strip per BannerPosition ("Bottom", "TopLeft", ...)
//   HouseAds/Banners/Box               the box banner, placed where it was asked for
#include <string>

#include "platform/core/Handle.h"
#include "platform/core/Service.h"
#include "platform/services/HouseAds.h"
#include "platform/ui/ScreenLook.h"

namespace fc {

class Engine;
class SceneObject;

class HouseAdScreen : public Service, public AdPresenter {
 public:
  static constexpr int kSortingOrder = 200;
  static constexpr const char* kRootName = "HouseAds";

  // Builds the UI, in the game's look and words, and starts presenting `ads`' screen.
  HouseAdScreen(Engine& engine, HouseAds& ads, ScreenLook look);

  void Present(const AdScreen& screen) override;
  void LateUpdate(Engine& engine) override;
  void Shutdown(Engine& engine) override;

 private:
  struct Parts {
    ObjectHandle root, interstitial, video, box;
    ObjectHandle banners[kBannerPositionCount];
    ObjectHandle adCharacter, videoCharacter, countdown, progress;
  };
  void Build();
  void BuildInterstitial(SceneObject& root);
  void BuildVideo(SceneObject& root);
  void BuildBanners(SceneObject& root);
  SceneObject* Part(ObjectHandle handle) const;

  Engine& engine_;
  HouseAds* ads_;  // null once shut down
  ScreenLook look_;
  Parts parts_;
  size_t adsShown_ = 0;  // each full-screen ad features the next picture
};

}  // namespace fc
