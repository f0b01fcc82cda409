/*
 * Simulates advertisements without a network. The interstitial and the video each cycle through
 * idle, loading, loaded and showing, while banners load in their own places. Calls from the game
 * change these slots, and LateUpdate runs their timers and ends what has run out. The mode decides
 * the loading: at once, after one to two seconds, or never. What is visible is computed from the
 * slots, and the presenter hears of it only when it differs from what it was last given.
 */
#include "platform/services/HouseAds.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace fc {

std::optional<AdMode> ParseAdMode(std::string_view name) {
  if (name == "normal") return AdMode::Normal;
  if (name == "instant") return AdMode::Instant;
  if (name == "never") return AdMode::Never;
  return std::nullopt;
}

std::string_view AdStateName(AdState state) {
  switch (state) {
    case AdState::Idle: return "idle";
    case AdState::Loading: return "loading";
    case AdState::Loaded: return "loaded";
    case AdState::Showing: return "showing";
  }
  return "idle";
}

// Its own generator: loading times must not shift the game's seeded random sequence.
HouseAds::HouseAds(Engine& engine, AdMode mode)
    : engine_(engine), mode_(mode), random_(engine.Settings().seed ^ 0x5eedad5ULL) {
  Load(interstitial_);
  Load(video_);
}

// Only an idle slot starts loading, so repeated requests do not restart a wait that is already
// running.
void HouseAds::Load(Slot& slot) {
  if (slot.state != AdState::Idle) return;
  slot.state = mode_ == AdMode::Instant ? AdState::Loaded : AdState::Loading;
  slot.loadLeft = mode_ == AdMode::Normal ? random_.Range(1.0f, 2.0f) : 0;
}

void HouseAds::Advance(Slot& slot, float dt) {
  // The mode check matters for Never: its slots load with loadLeft 0 and would otherwise be ready
  // on the first frame.
  if (slot.state != AdState::Loading || mode_ != AdMode::Normal) return;
  slot.loadLeft -= dt;
  if (slot.loadLeft <= 0) slot.state = AdState::Loaded;
}

// One full-screen ad shows at a time. A call that comes before the ad has loaded is not queued;
// the game has to call again later.
void HouseAds::ShowInterstitial() {
  if (interstitial_.state == AdState::Showing || video_.state == AdState::Showing) return;
  if (interstitial_.state == AdState::Loaded)
    interstitial_.state = AdState::Showing;
  else
    Load(interstitial_);
  Present();
}

void HouseAds::RequestRewardedVideo(int rewardType) {
  // A type outside the range is only logged; it is still stored and the video still loads.
  if (rewardType < 0 || rewardType > 2) LogWarning("ads: reward type {} is not 0, 1 or 2", rewardType);
  rewardType_ = rewardType;
  Load(video_);
  Present();
}

// The callback is kept only when the video starts now; otherwise it is dropped and must be passed
// again with the next call. In Instant mode the countdown is 0, so the video ends at the next
// LateUpdate.
void HouseAds::ShowRewardedVideo(std::function<void()> onCompleted) {
  if (interstitial_.state == AdState::Showing || video_.state == AdState::Showing) return;
  if (video_.state == AdState::Loaded) {
    video_.state = AdState::Showing;
    countdown_ = mode_ == AdMode::Instant ? 0 : kVideoSeconds;
    onCompleted_ = std::move(onCompleted);
  } else {
    Load(video_);
  }
  Present();
}

void HouseAds::EndInterstitial() {
  interstitial_.state = AdState::Idle;
  Load(interstitial_);
  Present();
}

// The slot goes idle first because Load ignores any other state. The callback is moved out before
// it runs, so that a video started from inside it can store its own. When the video was not
// watched, the callback is discarded without a call.
void HouseAds::EndVideo(bool watched) {
  video_.state = AdState::Idle;
  countdown_ = 0;
  std::function<void()> completed = std::exchange(onCompleted_, nullptr);
  Load(video_);
  if (watched) engine_.SetTimeScale(1);
  Present();
  // Last: the callback may ask for the next ad.
  if (watched && completed) completed();
}

// Closing a video early counts as not watched, so its callback does not run. The result tells
// whether there was anything to close.
bool HouseAds::Close() {
  if (interstitial_.state == AdState::Showing) {
    EndInterstitial();
    return true;
  }
  if (video_.state == AdState::Showing) {
    EndVideo(false);
    return true;
  }
  return false;
}

// During a video the key is consumed but the video goes on; an interstitial is closed by it.
bool HouseAds::TakeBackKey() {
  if (video_.state == AdState::Showing) return true;
  return Close();
}

// Ends a video as if watched to the end, callback included, whereas Close would drop the callback.
bool HouseAds::Finish() {
  if (video_.state == AdState::Showing) {
    EndVideo(true);
    return true;
  }
  return Close();
}

// Showing a banner again starts a fresh load, even if one was already loaded there. The new serial
// tells it apart from the banner that held the place before.
void HouseAds::Place(BannerSlot& slot) {
  slot.exists = true;
  slot.visible = true;
  slot.loaded = mode_ == AdMode::Instant;
  slot.loadLeft = mode_ == AdMode::Normal ? random_.Range(1.0f, 2.0f) : 0;
  slot.serial = nextSerial_++;
}

void HouseAds::Advance(BannerSlot& slot, float dt) {
  if (!slot.exists || slot.loaded || mode_ != AdMode::Normal) return;
  slot.loadLeft -= dt;
  if (slot.loadLeft <= 0) slot.loaded = true;
}

void HouseAds::ShowBanner(BannerPosition position) {
  Place(banners_[static_cast<int>(position)]);
  Present();
}

// A hidden banner keeps its slot and goes on loading, but stays out of Screen.
void HouseAds::HideBanner(BannerPosition position) {
  banners_[static_cast<int>(position)].visible = false;
  Present();
}

void HouseAds::DestroyBanner(BannerPosition position) {
  // Clears the serial too; nextSerial_ lives outside the slot, so the next banner still gets a new
  // number.
  banners_[static_cast<int>(position)] = {};
  Present();
}

void HouseAds::ShowBoxBanner(BoxPosition position) {
  const int place = static_cast<int>(position);
  if (place < 0 || place >= kBoxPositionCount) {
    LogWarning("ads: there is no box banner place {}; using the centre", place);
    position = BoxPosition::Centre;
  }
  boxPosition_ = position;
  Place(box_);
  Present();
}

void HouseAds::HideBoxBanner() {
  box_.visible = false;
  Present();
}

void HouseAds::DestroyBoxBanner() {
  box_ = {};
  Present();
}

void HouseAds::LateUpdate(Engine& engine) {
  // Unscaled time keeps loading and the video countdown going while the game's time is stopped or
  // slowed.
  const float dt = engine.Time().unscaledDeltaTime;
  Advance(interstitial_, dt);
  Advance(video_, dt);
  for (BannerSlot& slot : banners_) Advance(slot, dt);
  Advance(box_, dt);
  // In Instant mode an interstitial lasts only until the first LateUpdate after it was shown.
  if (interstitial_.state == AdState::Showing && mode_ == AdMode::Instant) EndInterstitial();
  if (video_.state == AdState::Showing) {
    countdown_ -= dt;
    if (countdown_ <= 0) EndVideo(true);
  }
  Present();
}

// Lists banners that are still loading or hidden as well, unlike Screen, which has only those a
// player can see.
std::vector<HouseAds::BannerInfo> HouseAds::Banners() const {
  std::vector<BannerInfo> list;
  for (int i = 0; i < kBannerPositionCount; ++i)
    if (banners_[i].exists) list.push_back({false, i, banners_[i].loaded, banners_[i].visible});
  if (box_.exists) list.push_back({true, static_cast<int>(boxPosition_), box_.loaded, box_.visible});
  return list;
}

AdScreen HouseAds::Screen() const {
  AdScreen s;
  if (interstitial_.state == AdState::Showing) s.fullScreen = AdScreen::FullScreen::Interstitial;
  if (video_.state == AdState::Showing) {
    s.fullScreen = AdScreen::FullScreen::RewardedVideo;
    // Rounds up, so 4.2 seconds left reads as 5 and 0 appears only when the time is over.
    s.secondsLeft = static_cast<int>(std::ceil(std::max(countdown_, 0.0f)));
  }
  for (int i = 0; i < kBannerPositionCount; ++i)
    if (banners_[i].exists && banners_[i].loaded && banners_[i].visible)
      s.banners.push_back({false, i, banners_[i].serial});
  if (box_.exists && box_.loaded && box_.visible) s.banners.push_back({true, static_cast<int>(boxPosition_), box_.serial});
  return s;
}

void HouseAds::SetPresenter(AdPresenter* presenter) {
  presenter_ = presenter;
  if (!presenter_) return;
  // A new presenter has seen nothing yet, so it gets the current screen without the comparison
  // that Present makes.
  presented_ = Screen();
  presenter_->Present(presented_);
}

void HouseAds::Present() {
  if (!presenter_) return;
  AdScreen now = Screen();
  if (now == presented_) return;
  // Stored before the call, so that a Present reached from inside the presenter finds no
  // difference and does not repeat it.
  presented_ = std::move(now);
  presenter_->Present(presented_);
}

}  // namespace fc
