// The game's side of the advertising service, over the house-ads stand-in: what a watched,
// skipped or absent video grants, how often the run controller's interstitials may show, and
// the banners that follow their panel.
#include "game/run/GameManager.h"
#include "game/core/SettingsKeys.h"
#include "game/online/AdManager.h"
#include "game/online/AdPacing.h"
#include "game/online/BannerHandler.h"
#include "platform/services/Config.h"
#include "platform/services/HouseAds.h"
#include "support/GameFixture.h"

namespace fc::gametest {
namespace {

class AdHooksTest : public GameFixture {
 protected:
  // A world with a run controller and the stand-in in `mode`; pacing from `pacing` (ads.json's
  // "interstitial" member), the shipped defaults where it is empty.
  void BootAds(AdMode mode, nlohmann::json pacing = nlohmann::json::object()) {
    Boot();
    engine_->AddService(std::make_unique<Config>()).LoadDocument("ads", {{"interstitial", pacing}});
    // Registered under the AdService interface, which is how the game asks for it. The cast back
    // is valid because the object was made as a HouseAds on this line, and the tests need its
    // Close and Banners.
    ads_ = &static_cast<HouseAds&>(engine_->AddService<AdService>(std::make_unique<HouseAds>(*engine_, mode)));
    controller_ = &Create("GameManager").Add<GameManager>();
    Create("AdManager").Add<AdManager>();
    Frames(1);
  }

  HouseAds* ads_ = nullptr;
  GameManager* controller_ = nullptr;
};

TEST_F(AdHooksTest, AWatchedVideoRewardsOnceAndASkippedOrMissingOneGrantsNothing) {
  struct Case {
    const char* name;
    AdMode mode;
    int rewardType;
    bool skip;
    bool paused;
    int burgers;
    int rewardAfter;
  };
  // The last column is the reward type left in the store. A watched type 1 ends at 0, so paying
  // clears it, while a skipped type 2 stays at 2.
  const Case cases[] = {
      {"type 0 watched", AdMode::Instant, 0, false, false, 25, 0},
      {"type 1 watched", AdMode::Instant, 1, false, false, 25, 0},
      {"type 0 watched while paused", AdMode::Instant, 0, false, true, 25, 0},
      {"type 0 skipped", AdMode::Instant, 0, true, true, 0, 0},
      {"type 2 skipped", AdMode::Instant, 2, true, false, 0, 2},
      {"no video loaded", AdMode::Never, 0, false, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BootAds(c.mode);
    if (c.paused) engine_->SetTimeScale(0);
    AdManager::ShowRewardedVideo(*engine_, c.rewardType);
    // The skip has to come before the frames below, in which an unskipped video runs to its end
    // and pays.
    if (c.skip) {
      ASSERT_TRUE(ads_->Close());
    }
    Frames(3);
    EXPECT_EQ(Store().GetInt(keys::kWallet), c.burgers);
    EXPECT_EQ(Store().GetInt(keys::kReward), c.rewardAfter);
    // Only the watched cases pay, so the burgers tell them apart. A paused game ends at time scale
    // 1 after a watched video and stays at 0 after a skipped or missing one.
    const bool watched = c.burgers > 0;
    EXPECT_FLOAT_EQ(engine_->Time().timeScale, c.paused && !watched ? 0 : 1)
        << "a watched video starts the game clock again; nothing else touches it";
    EXPECT_EQ(ads_->RewardedVideoState() == AdState::Showing, false) << "the game is never left behind an ad";
  }
}

// No control asks for a video during a pause; should one end there, the run stays paused: the
// clock waits for Resume, as the pause panel says.
TEST_F(AdHooksTest, AVideoEndingBehindThePausePanelLeavesTheClockStopped) {
  BootAds(AdMode::Instant);
  // This flag is the difference from the paused case in the test above, where the clock starts
  // again.
  GameManager::InMenu = true;
  engine_->SetTimeScale(0);
  AdManager::ShowRewardedVideo(*engine_, keys::kRewardBurgers);
  Frames(3);
  EXPECT_EQ(Store().GetInt(keys::kWallet), 25) << "the reward is granted";
  EXPECT_FLOAT_EQ(engine_->Time().timeScale, 0);
}

TEST_F(AdHooksTest, InterstitialsWaitForTheFirstRunsAndComeAtMostOnceInAWhile) {
  BootAds(AdMode::Instant, {{"freeRuns", 3}, {"minSecondsBetween", 120}, {"focusGraceSeconds", 20}});
  auto shownNow = [&] {
    controller_->Pause();
    const bool shown = ads_->InterstitialState() == AdState::Showing;
    // Closing the ad and restoring the time scale lets the next call start from a running game
    // with no ad up.
    if (shown) ads_->Close();
    engine_->SetTimeScale(1);
    return shown;
  };
  Store().SetInt(keys::kGamePlayed, 3);
  EXPECT_FALSE(shownNow()) << "a new player's first runs have none";
  Store().SetInt(keys::kGamePlayed, 4);
  EXPECT_TRUE(shownNow());
  Seconds(60);
  EXPECT_FALSE(shownNow()) << "a minute later";
  controller_->Restart();
  EXPECT_NE(ads_->InterstitialState(), AdState::Showing) << "a restart counts the same wait";
  // 60 + 61 = 121 s since the last ad shown, just over the 120 set. The refusals in between must
  // not start the wait again, or this one would be refused too.
  Seconds(61);
  EXPECT_TRUE(shownNow()) << "two minutes after the last";
  // Enough to satisfy the spacing by itself, so the next two refusals can only come from the focus
  // rule.
  Seconds(121);
  engine_->SetFocused(false);
  EXPECT_FALSE(shownNow()) << "not while the window has lost the player";
  engine_->SetFocused(true);
  Seconds(10);
  EXPECT_FALSE(shownNow()) << "nor just after the player came back";
  // 10 + 11 = 21 s after the focus returned, past the 20 s of grace.
  Seconds(11);
  EXPECT_TRUE(shownNow());
}

TEST_F(AdHooksTest, ABannerPanelShowsItsBannersJustAfterItAndRemovesThemWithIt) {
  BootAds(AdMode::Instant);
  SceneObject& panel = Create("Panel");
  // Off while the fields are set, so that switching it on below is what brings the banners.
  panel.SetActive(false);
  auto& banners = panel.Add<BannerHandler>();
  banners.bannerBottomLeft = true;
  banners.BannerBox = true;
  banners.bannerBoxPos = 6;
  // Lists only visible banners, as pairs of box flag and position, so one that is kept but hidden
  // counts as removed.
  auto visible = [&] {
    std::vector<std::pair<bool, int>> out;
    for (const auto& b : ads_->Banners())
      if (b.visible) out.emplace_back(b.box, b.position);
    return out;
  };
  panel.SetActive(true);
  EXPECT_TRUE(visible().empty()) << "not in the same frame";
  Seconds(0.05f);
  EXPECT_EQ(visible(), (std::vector<std::pair<bool, int>>{{false, static_cast<int>(BannerPosition::BottomLeft)},
                                                           {true, static_cast<int>(BoxPosition::Bottom)}}));
  panel.SetActive(false);
  EXPECT_TRUE(visible().empty());
}

}  // namespace
}  // namespace fc::gametest
