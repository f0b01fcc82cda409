#pragma once
// The advertising service the game talks to: full-screen interstitials, rewarded videos with a
// reward type and a completion callback, banners at the six screen edges and one box banner.
// HouseAds is our own stand-in; a real ad network's SDK implements the same interface on phones.
// Every call comes from, and every callback arrives on, the main loop.
#include <functional>
#include <string_view>

#include "platform/core/Service.h"

namespace fc {

enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };
inline constexpr int kBannerPositionCount = 6;

// Places of the box banner. The numbers are the ones scene data uses for them.
enum class BoxPosition {
  BottomLeft = 0,
  BottomRight = 1,
  TopLeft = 2,
  TopRight = 3,
  Centre = 4,
  Top = 5,
  Bottom = 6,
  Left = 7,
  Right = 8,
};
inline constexpr int kBoxPositionCount = 9;

// "top", "bottom", "top-left", "top-right", "bottom-left", "bottom-right"
std::string_view PositionName(BannerPosition position);
// "bottom-left", "bottom-right", "top-left", "top-right", "centre", "top", "bottom", "left", "right"
std::string_view PositionName(BoxPosition position);

class AdService : public Service {
 public:
  virtual bool IsInterstitialLoaded() const = 0;
  // Shows the loaded interstitial; with none loaded, starts loading one and shows nothing.
  virtual void ShowInterstitial() = 0;

  // Starts loading a rewarded video for a reward type (0, 1 or 2) unless one is loaded already.
  virtual void RequestRewardedVideo(int rewardType) = 0;
  virtual bool IsRewardedVideoLoaded() const = 0;
  // Plays the loaded video. Watched to the end: the engine's time scale is set back to 1 and
  // then `onCompleted` runs; skipped or closed early, nothing runs. With no video loaded, one
  // starts loading and nothing is shown.
  virtual void ShowRewardedVideo(std::function<void()> onCompleted) = 0;

  // An interstitial or a video is up. On a phone it takes the screen from the game, which stands
  // still behind it; the game holds what would run on unseen.
  virtual bool ShowsFullScreen() const = 0;

  // The back key, while a full-screen ad is up, is the ad's, as on a phone: true then (an
  // interstitial closes; a video plays on, its skip button is the way out). False when no
  // full-screen ad is up: the key is the game's.
  virtual bool TakeBackKey() = 0;

  // One banner per position: showing another at a taken position replaces it.
  virtual void ShowBanner(BannerPosition position) = 0;
  virtual void HideBanner(BannerPosition position) = 0;
  virtual void DestroyBanner(BannerPosition position) = 0;
  // There is one box banner; showing it at another place moves it there.
  virtual void ShowBoxBanner(BoxPosition position) = 0;
  virtual void HideBoxBanner() = 0;
  virtual void DestroyBoxBanner() = 0;
};

}  // namespace fc
