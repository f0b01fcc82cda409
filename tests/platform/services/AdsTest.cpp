// The house-ads stand-in's state machine (no drawing), its presenter hook, the game-services
// stand-in, and their automation commands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/Automation.h"
#include "app/Install.h"
#include "app/Options.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/GameServices.h"
#include "platform/services/HouseAds.h"

namespace fc {
namespace {
using nlohmann::json;
using Full = AdScreen::FullScreen;

// Each test gets its own engine and picks the ad mode through Make. Time moves only when a test
// runs frames, so waits are exact and take no real time.
class AdsTest : public ::testing::Test {
 protected:
  AdsTest() {
    SetLogQuiet(true);
    EngineSettings s;
    s.fixedFrameTime = true;
    engine_ = std::make_unique<Engine>(s);
  }
  // The engine owns the ads; the reference is good for as long as engine_ is.
  HouseAds& Make(AdMode mode) {
    return engine_->AddService(std::make_unique<HouseAds>(*engine_, mode));
  }
  // Runs frames for `seconds` of unscaled time (the game clock may be paused).
  void Seconds(double seconds) {
    // Summed frame times can land a hair under the target; the small slack keeps that from costing
    // one more frame.
    const double end = engine_->Time().unscaledTime + seconds - 1e-6;
    while (engine_->Time().unscaledTime < end) engine_->RunFrame(0);
  }
  std::unique_ptr<Engine> engine_;
};

TEST_F(AdsTest, AnInterstitialLoadsInOneToTwoSecondsAndShowsUntilClosed) {
  HouseAds& ads = Make(AdMode::Normal);
  EXPECT_EQ(ads.InterstitialState(), AdState::Loading) << "one is kept loading from the start";
  ads.ShowInterstitial();
  EXPECT_EQ(ads.InterstitialState(), AdState::Loading) << "not loaded: nothing is shown";
  // Just under the shortest load time of one second. The 1.1 that follows makes 2.05 in all, just
  // past the longest.
  Seconds(0.95);
  EXPECT_FALSE(ads.IsInterstitialLoaded());
  Seconds(1.1);
  ASSERT_TRUE(ads.IsInterstitialLoaded());
  ads.ShowInterstitial();
  EXPECT_EQ(ads.InterstitialState(), AdState::Showing);
  EXPECT_EQ(ads.Screen().fullScreen, Full::Interstitial);
  Seconds(30);
  EXPECT_EQ(ads.InterstitialState(), AdState::Showing) << "it stays until the player closes it";
  // The video has loaded meanwhile, so only the interstitial on screen can be what refuses it. It
  // stays Loaded: a refused request does not use it up.
  ads.ShowRewardedVideo([] {});
  EXPECT_EQ(ads.RewardedVideoState(), AdState::Loaded) << "one full-screen ad at a time";
  EXPECT_TRUE(ads.Close());
  EXPECT_EQ(ads.Screen().fullScreen, Full::None);
  EXPECT_EQ(ads.InterstitialState(), AdState::Loading) << "the next one starts loading";
  EXPECT_FALSE(ads.Close()) << "nothing is showing any more";
  Seconds(2.05);
  EXPECT_TRUE(ads.IsInterstitialLoaded());
}

// Goes through the ways a video can end: watched through, closed early, finished by call, and
// never shown for want of a loaded one. Only the first and third may run the callback and restart
// the clock.
TEST_F(AdsTest, ARewardedVideoRewardsOnlyWhenWatchedToTheEnd) {
  HouseAds& ads = Make(AdMode::Normal);
  ads.RequestRewardedVideo(2);
  EXPECT_EQ(ads.RewardType(), 2);
  Seconds(2.05);
  ASSERT_TRUE(ads.IsRewardedVideoLoaded());

  int rewards = 0;
  // With the game clock stopped, a countdown on scaled time would never move, so this also proves
  // which clock the video uses.
  engine_->SetTimeScale(0);  // the game pauses behind the video
  ads.ShowRewardedVideo([&] { ++rewards; });
  EXPECT_EQ(ads.RewardedVideoState(), AdState::Showing);
  EXPECT_FLOAT_EQ(ads.SecondsLeft(), HouseAds::kVideoSeconds);
  Seconds(2.5);
  EXPECT_NEAR(ads.SecondsLeft(), 2.5, 0.05) << "the countdown runs on unscaled time";
  // The screen shows whole seconds rounded up: 2.5 left reads as 3.
  EXPECT_EQ(ads.Screen().secondsLeft, 3);
  EXPECT_EQ(rewards, 0);
  // Brings the total to 5.05 seconds, just past the end of the video.
  Seconds(2.55);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(engine_->Time().timeScale, 1) << "a watched video resumes the game clock";
  EXPECT_EQ(ads.RewardedVideoState(), AdState::Loading);
  // Long enough for the next video to load, which the second showing below needs, and for a
  // repeated reward to turn up.
  Seconds(10);
  EXPECT_EQ(rewards, 1) << "once";

  engine_->SetTimeScale(0);
  ads.ShowRewardedVideo([&] { ++rewards; });
  Seconds(1);
  EXPECT_TRUE(ads.Close());
  // Longer than the rest of the closed video, so a callback still pending would have run by now.
  // It also loads the next one.
  Seconds(10);
  EXPECT_EQ(rewards, 1) << "a skipped video grants nothing";
  EXPECT_EQ(engine_->Time().timeScale, 0) << "and leaves the game paused";

  ASSERT_TRUE(ads.IsRewardedVideoLoaded());
  ads.ShowRewardedVideo([&] { ++rewards; });
  EXPECT_TRUE(ads.Finish());
  EXPECT_EQ(rewards, 2);
  EXPECT_EQ(engine_->Time().timeScale, 1);

  // Finish has just used up the loaded video, so this request finds none. The ten seconds below
  // load one, and it must not start by itself for the old request.
  ads.ShowRewardedVideo([&] { ++rewards; });
  EXPECT_EQ(ads.RewardedVideoState(), AdState::Loading) << "none loaded: nothing shows";
  Seconds(10);
  EXPECT_EQ(rewards, 2) << "and that request's callback never runs";
}

TEST_F(AdsTest, TheBackKeyIsTheFullScreenAdsWhileOneIsUp) {
  HouseAds& ads = Make(AdMode::Normal);
  ads.RequestRewardedVideo(0);
  // Enough for both kinds of ad: the interstitial loads from the start, the video since the
  // request.
  Seconds(2.05);
  EXPECT_FALSE(ads.TakeBackKey()) << "no ad up: the key is the game's";
  ads.ShowInterstitial();
  EXPECT_TRUE(ads.TakeBackKey());
  EXPECT_EQ(ads.Screen().fullScreen, Full::None) << "it closes the interstitial";
  int rewards = 0;
  // Can be shown at once, as the back key has already closed the interstitial.
  ads.ShowRewardedVideo([&] { ++rewards; });
  EXPECT_TRUE(ads.TakeBackKey());
  EXPECT_EQ(ads.Screen().fullScreen, Full::RewardedVideo) << "a video plays on: the key costs no reward";
  Seconds(HouseAds::kVideoSeconds + 0.05);
  EXPECT_EQ(rewards, 1);
}

// Instant mode still takes one frame to end an ad: it is Showing after the call, and the reward
// and the next load come with RunFrame.
TEST_F(AdsTest, InstantModeEndsEveryAdInTheFrameItIsShown) {
  HouseAds& ads = Make(AdMode::Instant);
  EXPECT_TRUE(ads.IsInterstitialLoaded());
  EXPECT_TRUE(ads.IsRewardedVideoLoaded());
  int rewards = 0;
  engine_->SetTimeScale(0);
  ads.ShowRewardedVideo([&] { ++rewards; });
  ads.ShowInterstitial();  // refused: the video is up
  engine_->RunFrame(0);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(engine_->Time().timeScale, 1);
  EXPECT_TRUE(ads.IsRewardedVideoLoaded()) << "the next one is there at once";
  ads.ShowInterstitial();
  EXPECT_EQ(ads.InterstitialState(), AdState::Showing);
  engine_->RunFrame(0);
  EXPECT_TRUE(ads.IsInterstitialLoaded());
  // No frame is run before the check, so in this mode a banner must be loaded as soon as it is
  // asked for.
  ads.ShowBanner(BannerPosition::Top);
  EXPECT_EQ(ads.Screen().banners.size(), 1u);
}

TEST_F(AdsTest, NeverModeNeverLoadsAnything) {
  HouseAds& ads = Make(AdMode::Never);
  int rewards = 0;
  ads.RequestRewardedVideo(0);
  ads.ShowBanner(BannerPosition::Bottom);
  ads.ShowBoxBanner(BoxPosition::Centre);
  // Far beyond the two seconds a normal load may take, so Loading here means that it will not end.
  Seconds(30);
  ads.ShowInterstitial();
  ads.ShowRewardedVideo([&] { ++rewards; });
  Seconds(10);
  EXPECT_EQ(ads.InterstitialState(), AdState::Loading);
  EXPECT_EQ(ads.RewardedVideoState(), AdState::Loading);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(ads.Screen(), AdScreen{}) << "nothing ever reaches the screen";
  // The banner list keeps what was asked for, while Screen holds only what is loaded and visible;
  // here that is two against none.
  EXPECT_EQ(ads.Banners().size(), 2u) << "the banners wait, loading";
}

TEST_F(AdsTest, BannersTakeOnePlacePerPositionAndTheBoxMoves) {
  HouseAds& ads = Make(AdMode::Normal);
  // One banner for each position, plus the box, makes the seven expected below.
  for (int p = 0; p < kBannerPositionCount; ++p) ads.ShowBanner(static_cast<BannerPosition>(p));
  ads.ShowBoxBanner(BoxPosition::TopRight);
  EXPECT_TRUE(ads.Screen().banners.empty()) << "banners load first";
  Seconds(2.05);
  AdScreen s = ads.Screen();
  ASSERT_EQ(s.banners.size(), 7u);
  EXPECT_TRUE(s.banners.back().box);
  EXPECT_EQ(s.banners.back().position, static_cast<int>(BoxPosition::TopRight));

  // With every position filled, the banners lie in position order and the box comes last, so a
  // position serves as an index. That stops holding once one is destroyed.
  const unsigned oldSerial = s.banners[static_cast<int>(BannerPosition::BottomLeft)].serial;
  // The count stays at seven, so only the serial can tell the new banner from the one it replaced.
  ads.ShowBanner(BannerPosition::BottomLeft);  // replaces the one there
  EXPECT_EQ(ads.Banners().size(), 7u);
  Seconds(2.05);
  s = ads.Screen();
  ASSERT_EQ(s.banners.size(), 7u);
  EXPECT_NE(s.banners[static_cast<int>(BannerPosition::BottomLeft)].serial, oldSerial);

  // Moving the box puts it through loading again, which is why the test waits before it looks at
  // the screen.
  ads.ShowBoxBanner(BoxPosition::Left);  // moves the one box banner
  ads.HideBanner(BannerPosition::Top);
  ads.DestroyBanner(BannerPosition::Bottom);
  ads.DestroyBanner(BannerPosition::Bottom);  // nothing there: nothing happens
  Seconds(2.05);
  const auto list = ads.Banners();
  // Seven less the destroyed Bottom. The hidden Top stays in the list, still loaded, but is off
  // the screen, which leaves five there.
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[0].position, static_cast<int>(BannerPosition::Top));
  EXPECT_FALSE(list[0].visible);
  EXPECT_TRUE(list[0].loaded);
  EXPECT_TRUE(list.back().box);
  EXPECT_EQ(list.back().position, static_cast<int>(BoxPosition::Left));
  EXPECT_EQ(ads.Screen().banners.size(), 5u) << "a hidden banner is not on screen";

  // Hiding the box takes it off the screen only, from five to four; destroying it then takes it
  // off the list, from six to five.
  ads.HideBoxBanner();
  EXPECT_EQ(ads.Screen().banners.size(), 4u);
  ads.DestroyBoxBanner();
  EXPECT_EQ(ads.Banners().size(), 5u);
  EXPECT_EQ(PositionName(BannerPosition::BottomRight), "bottom-right");
  EXPECT_EQ(PositionName(BoxPosition::Centre), "centre");
  // Uses the bare number, since a named value would hide a renumbering of the enum.
  EXPECT_EQ(PositionName(static_cast<BoxPosition>(7)), "left") << "scene data numbers the places";
}

// Copies every screen it is given, so the tests can check how many there were and in what order.
class RecordingPresenter : public AdPresenter {
 public:
  void Present(const AdScreen& screen) override { screens.push_back(screen); }
  std::vector<AdScreen> screens;
};

TEST_F(AdsTest, ThePresenterHearsOfEveryChangeOnScreenAndNothingElse) {
  HouseAds& ads = Make(AdMode::Normal);
  RecordingPresenter presenter;
  ads.SetPresenter(&presenter);
  ASSERT_EQ(presenter.screens.size(), 1u) << "told the current screen at once";
  Seconds(2.05);
  EXPECT_EQ(presenter.screens.size(), 1u) << "loading shows nothing";

  ads.ShowRewardedVideo([] {});
  Seconds(HouseAds::kVideoSeconds + 0.1);
  std::vector<int> countdown;
  // Starts at 1 to pass over the screen sent when the presenter was set. A screen without the
  // video counts as 0, which marks its end in the list.
  for (size_t i = 1; i < presenter.screens.size(); ++i)
    countdown.push_back(presenter.screens[i].fullScreen == Full::RewardedVideo ? presenter.screens[i].secondsLeft : 0);
  EXPECT_EQ(countdown, (std::vector<int>{5, 4, 3, 2, 1, 0})) << "one screen per whole second, then none";

  // Drops the countdown, so the counts below are of banner changes alone.
  presenter.screens.clear();
  ads.ShowBanner(BannerPosition::Top);
  Seconds(2.05);
  ASSERT_EQ(presenter.screens.size(), 1u) << "the banner appears once loaded";
  EXPECT_EQ(presenter.screens[0].banners.size(), 1u);
  ads.HideBanner(BannerPosition::Top);
  ASSERT_EQ(presenter.screens.size(), 2u);
  EXPECT_TRUE(presenter.screens[1].banners.empty());
  // Detaches the presenter, which is a local here while the ads live on in the fixture's engine.
  // The banner shown next must not reach it.
  ads.SetPresenter(nullptr);
  ads.ShowBanner(BannerPosition::Top);
  Seconds(2.05);
  EXPECT_EQ(presenter.screens.size(), 2u);
}

TEST(GameServicesTest, RecordsEveryReportInOrder) {
  GameServices g;
  g.PostScore("board", 57);
  g.UnlockAchievement("ach.4");
  g.IncrementAchievement("ach.1", 1);
  g.ShowLeaderboard("board");
  g.ShowAchievements();
  const std::vector<GameServiceReport> expected = {
      {"score", "board", 57}, {"unlock", "ach.4", 0}, {"increment", "ach.1", 1},
      {"showLeaderboard", "board", 0}, {"showAchievements", "", 0},
  };
  EXPECT_EQ(std::vector<GameServiceReport>(g.Reports().begin(), g.Reports().end()), expected);
  // Five reports are already held, so a further kMaxReports push out exactly those five. The first
  // of the new ones, with value 0, is then at the front.
  for (size_t i = 0; i < GameServices::kMaxReports; ++i) g.PostScore("board", static_cast<int64_t>(i));
  EXPECT_EQ(g.Reports().size(), GameServices::kMaxReports);
  EXPECT_EQ(g.Reports().front(), (GameServiceReport{"score", "board", 0})) << "the five oldest went first";
  EXPECT_EQ(g.Reports().back().value, static_cast<int64_t>(GameServices::kMaxReports) - 1);
}

// Drives the services through the same JSON commands a script would send, with the services set up
// by InstallServices rather than by hand.
TEST(ServicesAutomationTest, AnswersAdsAndGameServicesCommands) {
  SetLogQuiet(true);
  const auto dir = std::filesystem::temp_directory_path() / ("flapclimb-ads-auto-" + std::to_string(getpid()));
  EngineSettings s;
  s.assetsDir = std::string(FLAPCLIMB_TEST_ASSETS) + "/services";
  s.fixedFrameTime = true;
  Engine engine(s);
  Options options;
  options.dataDir = dir.string();
  // Normal mode gives the ads real load times, so the loading state can be seen before any frame
  // is run.
  options.config = {{"ads.mode", "normal"}};
  Automation automation;
  InstallServices(engine, options, automation);
  // The request goes in as text, so parsing it is tested too.
  auto answer = [&](const json& request) { return automation.Answer(engine, request.dump()); };
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(0);
  };

  AdService& ads = *engine.GetService<AdService>();
  ads.RequestRewardedVideo(1);
  ads.ShowBanner(BannerPosition::TopLeft);
  ads.ShowBoxBanner(BoxPosition::Bottom);
  json r = answer({{"cmd", "ads"}});
  EXPECT_EQ(r["mode"], "normal");
  EXPECT_EQ(r["interstitial"], "loading");
  EXPECT_EQ(r["interstitialLoaded"], false);
  EXPECT_EQ(r["rewardType"], 1);
  EXPECT_EQ(r["showing"], "none");
  // Compared whole, so the order counts as well: the box comes after the other banners.
  EXPECT_EQ(r["banners"], json::parse(R"([{"kind": "banner", "position": "top-left", "loaded": false, "visible": true},
                                          {"kind": "box", "position": "bottom", "loaded": false, "visible": true}])"));
  EXPECT_EQ(answer({{"cmd", "ads.close"}}), json({{"ok", false}, {"error", "no ad is showing"}}));

  // At 60 frames a second this is about 2.08 seconds, just past the longest load, so the banners,
  // the video and the interstitial are all ready.
  frames(125);
  int rewards = 0;
  ads.ShowRewardedVideo([&] { ++rewards; });
  // One second of the five-second video, which leaves the 4.0 checked below.
  frames(60);
  r = answer({{"cmd", "ads"}});
  EXPECT_EQ(r["showing"], "rewardedVideo");
  EXPECT_NEAR(r["secondsLeft"].get<double>(), 4.0, 0.05);
  EXPECT_EQ(r["banners"][0]["loaded"], true);
  EXPECT_EQ(answer({{"cmd", "ads.finish"}}), json({{"ok", true}, {"finished", "rewardedVideo"}}));
  // No frame has run since the command, so the reward must come from within ads.finish itself.
  EXPECT_EQ(rewards, 1);

  ads.ShowInterstitial();
  EXPECT_EQ(answer({{"cmd", "ads"}})["showing"], "interstitial");
  EXPECT_EQ(answer({{"cmd", "ads.close"}}), json({{"ok", true}, {"closed", "interstitial"}}));
  EXPECT_EQ(answer({{"cmd", "ads"}})["interstitial"], "loading");

  GameServices& games = *engine.GetService<GameServices>();
  // The achievement is described before it is unlocked, so the answer below can give its name
  // along with its state.
  games.Describe({{"first", "First", "", "", 0}});
  games.PostScore("board-a", 120);
  games.UnlockAchievement("first");
  games.ShowAchievements();
  // The reports keep the order of the calls, and the view names the page opened last.
  EXPECT_EQ(answer({{"cmd", "gameservices"}}), json::parse(R"({"ok": true, "reports": [
      {"kind": "score", "id": "board-a", "value": 120}, {"kind": "unlock", "id": "first", "value": 0},
      {"kind": "showAchievements", "id": "", "value": 0}],
      "achievements": [{"id": "first", "name": "First", "unlocked": true, "progress": 0}],
      "view": "achievements"})"));
  // Shuts the services down before the data directory they were given is removed.
  engine.Shutdown();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fc
