#pragma once
// The stand-in advertising service: it "loads" the game's own house ads after a short delay and
// shows them through a presenter (the UI draws the full-screen ad with its close button, the
// video's countdown and the banner rectangles). Its state machine needs no drawing, so tests and
// automation drive it directly.
//
// Modes (ads.mode): "normal" loads in 1 to 2 s of unscaled time and counts a video down for 5 s;
// "instant" loads at once and ends a shown ad in the same frame (a video as watched); "never"
// never finishes loading. An interstitial shows until it is closed. Once an ad has been shown
// the next one of its kind starts loading, so one of each is kept loaded.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Random.h"
#include "platform/services/AdService.h"

namespace fc {

class Engine;

enum class AdMode { Normal, Instant, Never };
std::optional<AdMode> ParseAdMode(std::string_view name);  // "normal", "instant", "never"

enum class AdState { Idle, Loading, Loaded, Showing };
std::string_view AdStateName(AdState state);  // "idle", "loading", "loaded", "showing"

// What the presenter draws.
struct AdScreen {
  enum class FullScreen { None, Interstitial, RewardedVideo };
  struct Banner {
    bool box = false;
    int position = 0;  // a BannerPosition, or a BoxPosition when `box`
    unsigned serial = 0;  // a replaced banner has a new serial
    bool operator==(const Banner&) const = default;
  };
  FullScreen fullScreen = FullScreen::None;
  int secondsLeft = 0;  // of the video, rounded up
  std::vector<Banner> banners;  // loaded and visible ones
  bool operator==(const AdScreen&) const = default;
};

// Implemented by the UI. Present is called whenever what is on screen changes; the close button
// of the full-screen ad calls HouseAds::Close.
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  virtual void Present(const AdScreen& screen) = 0;
};

class HouseAds : public AdService {
 public:
  static constexpr float kVideoSeconds = 5;

  HouseAds(Engine& engine, AdMode mode);

  bool IsInterstitialLoaded() const override { return interstitial_.state == AdState::Loaded; }
  void ShowInterstitial() override;
  void RequestRewardedVideo(int rewardType) override;
  bool IsRewardedVideoLoaded() const override { return video_.state == AdState::Loaded; }
  void ShowRewardedVideo(std::function<void()> onCompleted) override;
  bool ShowsFullScreen() const override {
    return interstitial_.state == AdState::Showing || video_.state == AdState::Showing;
  }
  bool TakeBackKey() override;
  void ShowBanner(BannerPosition position) override;
  void HideBanner(BannerPosition position) override;
  void DestroyBanner(BannerPosition position) override;
  void ShowBoxBanner(BoxPosition position) override;
  void HideBoxBanner() override;
  void DestroyBoxBanner() override;

  // The player closes what is showing (a video is skipped). False when nothing is showing.
  bool Close();
  // The video is watched to the end now (an interstitial is closed). False when nothing is showing.
  bool Finish();

  AdMode Mode() const { return mode_; }
  AdState InterstitialState() const { return interstitial_.state; }
  AdState RewardedVideoState() const { return video_.state; }
  int RewardType() const { return rewardType_; }
  float SecondsLeft() const { return video_.state == AdState::Showing ? countdown_ : 0; }
  struct BannerInfo {
    bool box;
    int position;
    bool loaded;
    bool visible;
  };
  // The banners that exist, edge positions first.
  std::vector<BannerInfo> Banners() const;
  AdScreen Screen() const;

  // The presenter is told the current screen at once; null stops presenting.
  void SetPresenter(AdPresenter* presenter);

  // Loading and the countdown move on with unscaled time (the game is usually paused).
  void LateUpdate(Engine& engine) override;

 private:
  struct Slot {
    AdState state = AdState::Idle;
    float loadLeft = 0;
  };
  struct BannerSlot {
    bool exists = false;
    bool loaded = false;
    bool visible = false;
    float loadLeft = 0;
    unsigned serial = 0;
  };
  void Load(Slot& slot);
  void Advance(Slot& slot, float dt);
  void Place(BannerSlot& slot);
  void Advance(BannerSlot& slot, float dt);
  void EndInterstitial();
  void EndVideo(bool watched);
  void Present();

  Engine& engine_;
  AdMode mode_;
  Random random_;
  Slot interstitial_;
  Slot video_;
  int rewardType_ = 0;
  float countdown_ = 0;
  std::function<void()> onCompleted_;
  BannerSlot banners_[kBannerPositionCount];
  BannerSlot box_;
  BoxPosition boxPosition_ = BoxPosition::Centre;
  unsigned nextSerial_ = 1;
  AdPresenter* presenter_ = nullptr;
  AdScreen presented_;
};

}  // namespace fc
