// The house ads drawn with the UI toolkit: the full-screen ad and its close buttons, the video's
// countdown, skip and completion, the banners at their places, and taps kept from the game.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "app/Automation.h"
#include "app/Install.h"
#include "app/Options.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/diagnostics/RemoveAfter.h"
#include "platform/services/HouseAds.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/HouseAdScreen.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace fc {
namespace {

// Runs the house ads and their screen inside a real engine with a headless renderer, and checks
// both the ad state and what is drawn. Tests ask HouseAds for an ad, advance fixed frames until it
// has loaded, then inspect objects by path, pixels by position and the game's press count. An ad
// must be loaded before it can be shown, so nearly every test waits first. Buttons are pressed
// either directly by path or by queued mouse events, which also test what lies on top. The engine
// owns the services, and the fixture borrows pointers to them.
class HouseAdScreenTest : public ::testing::Test {
 protected:
  explicit HouseAdScreenTest(bool graphics = true) : engine_(Settings()) {
    SetLogQuiet(true);
    // As the executable installs them: the services first, then drawing, then the ad screen.
    ads_ = &static_cast<HouseAds&>(engine_.AddService<AdService>(std::make_unique<HouseAds>(engine_, AdMode::Normal)));
    // Without graphics, renderer_ and ui_ stay null, so Rect, CenterOf and PixelAt cannot be used.
    // The ad screen is installed either way.
    if (graphics) {
      renderer_ = &AddGraphics(engine_, RendererSettings::Headless());
      ui_ = engine_.GetService<UiSystem>();
    }
    engine_.AddService(std::make_unique<HouseAdScreen>(engine_, *ads_, LoadScreenLook(engine_)));
  }
  // Static because engine_ is built from it before the other members exist. The fixed step makes
  // each wait an exact number of frames, whatever the speed of the machine.
  static EngineSettings Settings() {
    EngineSettings s;
    s.assetsDir = FLAPCLIMB_SOURCE_ASSETS;
    s.fixedFrameTime = true;
    s.fixedDeltaTime = 1.0f / 20;  // every frame is drawn: fewer of them keep the test quick
    return s;
  }

  // The game underneath: a red canvas whose one button covers the whole screen, drawn as high as
  // the game's own loading screen.
  SceneObject& MakeGame() {
    SceneObject& canvas = engine_.GetScene().Create("Game");
    canvas.Add<Canvas>().sortingOrder = 100;
    canvas.Add<UiImage>().color = {1, 0, 0, 1};
    // The count shows whether a tap got through to the game. It captures the fixture, which
    // outlives the scene.
    canvas.Add<UiButton>().AddListener([this] { ++gamePresses_; });
    return canvas;
  }
  void Frame() { engine_.RunFrame(0); }
  // Frames for `seconds` of unscaled time.
  void Seconds(double seconds) {
    // Unscaled time keeps moving when the game is paused, so this also ends at time scale 0; a
    // loop on scaled time would run for ever. The tiny allowance keeps rounding from adding a
    // frame.
    const double end = engine_.Time().unscaledTime + seconds - 1e-6;
    while (engine_.Time().unscaledTime < end) Frame();
  }
  // A left click at a canvas point (y down); the headless window is the reference canvas.
  void ClickAt(float x, float y) {
    // Press and release are both queued before one frame runs, so a whole click is handled within
    // that frame.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(x);
      e.button.y = static_cast<int>(y);
      SDL_PushEvent(&e);
    }
    Frame();
  }
  SceneObject* Find(const std::string& path) { return engine_.GetScene().FindByPath(path); }
  bool Shown(const std::string& path) {
    SceneObject* o = Find(path);
    return o && o->ActiveInHierarchy();
  }
  // Presses the button at `path` as automation's "click" does; false when there is none.
  bool Press(const std::string& path) {
    // The button is found by its path and not by a point, so this says nothing about which button
    // a finger would hit. ClickAt tests that.
    SceneObject* o = Find(path);
    UiButton* button = o ? o->Get<UiButton>() : nullptr;
    return button && button->Press();
  }
  // Needs the video's objects to exist, since the lookup is not checked for null.
  std::string Countdown() { return Find("HouseAds/Video/Countdown")->Get<UiText>()->text; }
  PixelRect Rect(const std::string& path) {
    // The negative start values match no real place, so a failed lookup also fails the caller's
    // comparisons. EXPECT is used because ASSERT works only in functions that return nothing.
    PixelRect r{-1, -1, -1, -1};
    EXPECT_TRUE(ui_->RectOf(*Find(path), r)) << path << " is not drawn";
    return r;
  }
  void CenterOf(const std::string& path, float& x, float& y) {
    const PixelRect r = Rect(path);
    x = r.x + r.w / 2;
    y = r.y + r.h / 2;
  }
  Color PixelAt(int x, int y) { return renderer_->ReadPixels().At(x, y); }

  Engine engine_;
  HouseAds* ads_;
  Renderer* renderer_ = nullptr;
  UiSystem* ui_ = nullptr;
  int gamePresses_ = 0;
};

// Allows about 5 steps out of 255 in each channel to absorb rounding in the renderer. Alpha is not
// compared.
bool Near(Color a, Color b) {
  return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
}
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kTeal{0x2e / 255.0f, 0xc4 / 255.0f, 0xb6 / 255.0f, 1};

TEST_F(HouseAdScreenTest, AnInterstitialCoversTheGameUntilOneOfItsButtonsClosesIt) {
  MakeGame();
  // At 0.05 s a frame this is 41 frames, by which time an ad has finished loading. The same wait
  // comes before each show in these tests.
  Seconds(2.05);
  ASSERT_TRUE(ads_->IsInterstitialLoaded());
  Frame();
  EXPECT_FALSE(Shown("HouseAds")) << "nothing shows yet";
  // The probe lies 20 pixels above the bottom edge of the 1280-pixel canvas, where the game's red
  // shows when no ad covers it.
  EXPECT_TRUE(Near(PixelAt(360, 1260), kRed));
  for (const char* button : {"HouseAds/Interstitial/Close", "HouseAds/Interstitial/Play"}) {
    // Closing an ad starts loading the next, so the second pass needs its own wait before it can
    // show one.
    Seconds(2.05);
    ads_->ShowInterstitial();
    ASSERT_EQ(ads_->InterstitialState(), AdState::Showing) << button;
    // The state has changed already, but the picture read below needs a frame to be drawn with the
    // ad in it.
    Frame();
    EXPECT_TRUE(Shown(button));
    EXPECT_TRUE(Near(PixelAt(360, 1260), kTeal)) << "the house ad is drawn over the game";
    EXPECT_TRUE(Press(button));
    EXPECT_EQ(ads_->InterstitialState(), AdState::Loading) << button << " closed it; the next one loads";
    Frame();
    EXPECT_FALSE(Shown("HouseAds")) << button;
    EXPECT_TRUE(Near(PixelAt(360, 1260), kRed)) << button;
  }
  EXPECT_EQ(gamePresses_, 0);
}

// The game's words and pictures for the ads come from its data; the platform holds none.
TEST(HouseAdLook, TheShippedLookLoadsSilentlyAndNamesOnlyPicturesThatExist) {
  EngineSettings settings;
  settings.assetsDir = FLAPCLIMB_SOURCE_ASSETS;
  Engine engine(settings);
  // The capture spans the load alone, so a single message printed while reading the look fails the
  // test.
  testing::internal::CaptureStderr();
  const ScreenLook look = LoadScreenLook(engine);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  const HouseAdLook& ad = look.houseAds;
  EXPECT_FALSE(ad.headline.empty());
  EXPECT_FALSE(ad.featured.empty());
  std::vector<std::string> pictures = {look.panel, look.pill, look.close, ad.logo, ad.halo, ad.bannerIcon};
  pictures.insert(pictures.end(), ad.featured.begin(), ad.featured.end());
  // An empty name fails by itself, before a file is looked up, so a picture left out of the data
  // is caught like a missing one.
  for (const std::string& picture : pictures)
    EXPECT_TRUE(!picture.empty() && std::filesystem::exists(engine.AssetFile(picture))) << "\"" << picture << "\"";
}

TEST_F(HouseAdScreenTest, EachFullScreenAdFeaturesTheNextCharacter) {
  Seconds(2.05);
  std::string seen[2];
  // Each pass shows one ad, notes its picture while it is up, closes it through the service and
  // waits for the next to load. Without that wait the second pass would have no new ad to read.
  for (std::string& sprite : seen) {
    ads_->ShowInterstitial();
    Frame();
    sprite = Find("HouseAds/Interstitial/Card/Face/Character")->Get<UiImage>()->sprite.path;
    ads_->Close();
    Seconds(2.05);
  }
  EXPECT_EQ(seen[0], "sprites/characters/01/hang.svg") << "00 is the bird on the logo already";
  EXPECT_EQ(seen[1], "sprites/characters/02/hang.svg");
}

TEST_F(HouseAdScreenTest, TheVideoCountsDownWhileTheGameIsPausedAndSkippingGrantsNothing) {
  Seconds(2.05);
  ASSERT_TRUE(ads_->IsRewardedVideoLoaded());
  // Time stands still for the game while the waits below run on unscaled time, so a countdown tied
  // to game time would stay at 5.
  engine_.SetTimeScale(0);
  int rewards = 0;
  ads_->ShowRewardedVideo([&] { ++rewards; });
  Frame();
  ASSERT_TRUE(Shown("HouseAds/Video/Skip"));
  EXPECT_EQ(Countdown(), "Reward in 5");
  UiImage* progress = Find("HouseAds/Video/Track/Progress")->Get<UiImage>();
  const float before = progress->fillAmount;
  // The countdown rounds the remaining time up. After 1.2 s about 3.8 s remain and it reads 4; one
  // second later about 2.8 s remain and it reads 3.
  Seconds(1.2);
  EXPECT_EQ(Countdown(), "Reward in 4");
  Seconds(1.0);
  EXPECT_EQ(Countdown(), "Reward in 3");
  // The bar shows the part already watched, 2.2 s of the whole. The tolerance of 0.03 is about
  // 0.15 s of a five-second video, which is three frames.
  EXPECT_NEAR(progress->fillAmount, 2.2f / HouseAds::kVideoSeconds, 0.03f);
  EXPECT_GT(progress->fillAmount, before);

  EXPECT_TRUE(Press("HouseAds/Video/Skip"));
  EXPECT_EQ(ads_->RewardedVideoState(), AdState::Loading);
  // Six seconds is longer than the whole video, so a reward still waiting on its timer would have
  // arrived by now.
  Seconds(6);
  EXPECT_EQ(rewards, 0) << "a skipped video rewards nothing, not even later";
  EXPECT_FALSE(Shown("HouseAds"));
  EXPECT_EQ(engine_.Time().timeScale, 0) << "skipping leaves the game paused for the game to resume";
}

TEST_F(HouseAdScreenTest, AVideoWatchedToTheEndCompletesOnceAndGoes) {
  Seconds(2.05);
  engine_.SetTimeScale(0);
  int rewards = 0;
  ads_->ShowRewardedVideo([&] { ++rewards; });
  // At 4.9 s the last tenth of a second is still rounded up to 1. The next 0.2 s crosses the end,
  // so the reward has to fall between the two checks.
  Seconds(4.9);
  EXPECT_TRUE(Shown("HouseAds/Video"));
  EXPECT_EQ(Countdown(), "Reward in 1");
  EXPECT_EQ(rewards, 0);
  Seconds(0.2);
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(Shown("HouseAds"));
  // Waits well beyond another video's length to show that the callback is not run again.
  Seconds(8);
  EXPECT_EQ(rewards, 1);
}

TEST_F(HouseAdScreenTest, BannersAppearAtTheirPlacesOnceLoadedAndGoWhenHidden) {
  // Banners and boxes have separate position types, so the position is kept as a plain number and
  // box tells which type to cast it back to.
  struct Case {
    bool box;
    int position;
    const char* object;
    PixelRect rect;  // canvas pixels, y down
  };
  // The places follow from a canvas of 720 by 1280. A banner 100 high at the bottom starts at 1280
  // - 100 = 1180 and spans the full width even for a corner position. A box of 300 by 250 is
  // centred at (720 - 300) / 2 = 210 and (1280 - 250) / 2 = 515, and at the right edge starts at
  // 420. All boxes share one object, while each banner position has its own.
  const Case cases[] = {
      {false, static_cast<int>(BannerPosition::Bottom), "Bottom", {0, 1180, 720, 100}},
      {false, static_cast<int>(BannerPosition::Top), "Top", {0, 0, 720, 100}},
      {false, static_cast<int>(BannerPosition::BottomRight), "BottomRight", {0, 1180, 720, 100}},
      {true, static_cast<int>(BoxPosition::BottomLeft), "Box", {0, 1030, 300, 250}},
      {true, static_cast<int>(BoxPosition::TopRight), "Box", {420, 0, 300, 250}},
      {true, static_cast<int>(BoxPosition::Centre), "Box", {210, 515, 300, 250}},
      {true, static_cast<int>(BoxPosition::Left), "Box", {0, 515, 300, 250}},
      {true, static_cast<int>(BoxPosition::Top), "Box", {210, 0, 300, 250}},
  };
  for (const Case& c : cases) {
    const std::string path = std::string("HouseAds/Banners/") + c.object;
    if (c.box)
      ads_->ShowBoxBanner(static_cast<BoxPosition>(c.position));
    else
      ads_->ShowBanner(static_cast<BannerPosition>(c.position));
    Frame();
    // A request alone shows nothing: the banner appears only when its load has finished.
    EXPECT_FALSE(Shown(path)) << path << ": not loaded yet";
    Seconds(2.05);
    ASSERT_TRUE(Shown(path)) << path;
    const PixelRect r = Rect(path);
    EXPECT_NEAR(r.x, c.rect.x, 0.01) << path << " " << c.position;
    EXPECT_NEAR(r.y, c.rect.y, 0.01) << path << " " << c.position;
    EXPECT_NEAR(r.w, c.rect.w, 0.01) << path << " " << c.position;
    EXPECT_NEAR(r.h, c.rect.h, 0.01) << path << " " << c.position;
    EXPECT_FALSE(Shown("HouseAds/Interstitial")) << "a banner is no full-screen ad";
    // Hiding a box takes no position because only one box can be up, but a banner is hidden by the
    // place it was shown at.
    if (c.box)
      ads_->HideBoxBanner();
    else
      ads_->HideBanner(static_cast<BannerPosition>(c.position));
    Frame();
    EXPECT_FALSE(Shown(path)) << path << " " << c.position;
    EXPECT_FALSE(Shown("HouseAds")) << "with nothing left to show the ad canvas is off";
  }

  ads_->ShowBanner(BannerPosition::Bottom);
  Seconds(2.05);
  ads_->ShowInterstitial();
  Frame();
  EXPECT_TRUE(Shown("HouseAds/Banners/Bottom")) << "the banner stays behind a full-screen ad";
  // The point is the middle of the bottom banner, which covers 1180 to 1280. Finding the blocker
  // there shows that the full-screen ad takes the tap even where the banner is visible.
  EXPECT_EQ(ui_->ButtonAt({360, 1230}), Find("HouseAds/Interstitial/Blocker")->Get<UiButton>())
      << "and the full-screen ad lies over it";
}

TEST_F(HouseAdScreenTest, TapsOnAnAdNeverReachTheGameButtonsUnderIt) {
  SceneObject& game = MakeGame();
  Seconds(2.05);
  ClickAt(360, 640);
  ASSERT_EQ(gamePresses_, 1) << "the game's button takes taps with no ad up";

  struct Case {
    const char* what;
    std::function<void()> show;
    const char* button;
  };
  // The video case pauses the game first, so taps are also checked at time scale 0.
  const Case cases[] = {
      {"interstitial", [this] { ads_->ShowInterstitial(); }, "HouseAds/Interstitial/Close"},
      {"video",
       [this] {
         engine_.SetTimeScale(0);
         ads_->ShowRewardedVideo([] {});
       },
       "HouseAds/Video/Skip"},
  };
  for (const Case& c : cases) {
    Seconds(2.05);
    c.show();
    // A game canvas switched on while the ad is up (a menu opening) still stays under it.
    game.SetActive(false);
    game.SetActive(true);
    Frame();
    ASSERT_TRUE(Shown(c.button)) << c.what;
    // The middle and two opposite corners, so a blocker that fell short of the edges would let a
    // tap through.
    for (auto [x, y] : {std::pair{360.0f, 640.0f}, {20.0f, 20.0f}, {700.0f, 1260.0f}}) {
      ClickAt(x, y);
      EXPECT_EQ(gamePresses_, 1) << c.what << " at " << x << ", " << y;
      // A separate check from the press count: a game that reads taps anywhere on the screen
      // relies on this flag, not on a button being hit.
      EXPECT_TRUE(ui_->PressConsumed()) << c.what << ": the game must not flap either";
    }
    EXPECT_TRUE(Shown(c.button)) << c.what << ": the blocker does nothing";
    float x, y;
    // The centre comes from the rectangle as drawn, so the click follows the button if the layout
    // moves.
    CenterOf(c.button, x, y);
    ClickAt(x, y);
    EXPECT_FALSE(Shown("HouseAds")) << c.what << ": a click on its button closes it";
    EXPECT_EQ(gamePresses_, 1) << c.what;
    ClickAt(360, 640);
    EXPECT_EQ(gamePresses_, 2) << c.what << ": the game has its taps back";
    // Puts back the count each case starts from, since the click just made raised it to 2. The
    // time scale is restored for the same reason: the video case left it at 0.
    gamePresses_ = 1;
    engine_.SetTimeScale(1);
  }

  // The banner covers only 1180 to 1280, so the first click lands on it and the second, at 640,
  // goes to the game.
  ads_->ShowBanner(BannerPosition::Bottom);
  Seconds(2.05);
  ClickAt(360, 1230);
  EXPECT_EQ(gamePresses_, 1) << "a banner takes the taps on it";
  ClickAt(360, 640);
  EXPECT_EQ(gamePresses_, 2) << "and only those";
}

TEST_F(HouseAdScreenTest, TheAdScreenOutlivesSceneLoads) {
  engine_.Components().Register<RemoveAfter>();
  // An empty text means that the load succeeded; otherwise the result is the error, which the
  // comparison prints.
  ASSERT_EQ(engine_.LoadSceneFile("scenes/samples/automation.json"), "");
  Seconds(2.05);
  ads_->ShowInterstitial();
  Frame();
  EXPECT_TRUE(Shown("HouseAds/Interstitial/Close"));
  // Loads the scene again while the ad is up. The ad's objects must survive the change and its
  // button must still work afterwards.
  ASSERT_EQ(engine_.LoadSceneFile("scenes/samples/automation.json"), "");
  EXPECT_TRUE(Shown("HouseAds/Interstitial/Close")) << "a scene load does not take the ad away";
  EXPECT_TRUE(Press("HouseAds/Interstitial/Close"));
  EXPECT_FALSE(Shown("HouseAds"));
}

// As the game's banner handler does: the banner it asked for goes when it does.
class BannerKeeper : public Component {
 public:
  FC_COMPONENT(BannerKeeper)
  void OnEnable() override { GetEngine().GetService<AdService>()->ShowBanner(BannerPosition::Bottom); }
  // Also runs while the scene is being torn down, so the ad service must still be reachable at
  // that point; the pointer is used without a check.
  void OnDisable() override { GetEngine().GetService<AdService>()->HideBanner(BannerPosition::Bottom); }
};

// A quit tears the scene down in its own order: a game object that hides its banner after the ad
// screen's objects went is no fault, so the log stays quiet.
TEST_F(HouseAdScreenTest, AQuitWithABannerUpLogsNothing) {
  // Adding the component enables it, which asks for the banner, so the wait below is for its load.
  engine_.GetScene().Create("Game").Add<BannerKeeper>();
  Seconds(2.05);
  ASSERT_TRUE(Shown("HouseAds/Banners/Bottom"));
  // Starts just before the shutdown, so only messages from the teardown count. Shutdown is called
  // here and not left to the destructor, because the output has to be read inside the test.
  testing::internal::CaptureStderr();
  engine_.Shutdown();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The test framework builds a fixture without arguments, so turning graphics off takes a class of
// its own.
class HouseAdScreenWithoutGraphicsTest : public HouseAdScreenTest {
 protected:
  HouseAdScreenWithoutGraphicsTest() : HouseAdScreenTest(false) {}
};

TEST_F(HouseAdScreenWithoutGraphicsTest, RunsWithNothingToDrawOnAndLetsGoAtShutdown) {
  Seconds(2.05);
  // Shown and Press need only the scene, so they work here although nothing is drawn.
  ads_->ShowInterstitial();
  ads_->ShowBanner(BannerPosition::Top);
  Seconds(2.05);
  EXPECT_TRUE(Shown("HouseAds/Interstitial/Close"));
  EXPECT_TRUE(Press("HouseAds/Interstitial/Close"));
  EXPECT_EQ(ads_->InterstitialState(), AdState::Loading);
  engine_.Shutdown();
  // The objects are gone now; the stand-in must not present to them any more.
  ads_->ShowBanner(BannerPosition::Bottom);
  // The services outlive the shutdown and keep their own record. Hiding the top banner leaves its
  // entry in the list, so with the new bottom one there are two.
  ads_->HideBanner(BannerPosition::Top);
  EXPECT_EQ(ads_->Banners().size(), 2u);
}

// The executable's wiring: the services, then graphics, which puts the ad screen on the stand-in.
TEST(HouseAdAutomationTest, ShowsEachKindOfAdOnTheScreen) {
  SetLogQuiet(true);
  const auto dir = std::filesystem::temp_directory_path() / ("flapclimb-house-ads-" + std::to_string(getpid()));
  EngineSettings s;
  s.assetsDir = FLAPCLIMB_SOURCE_ASSETS;
  s.fixedFrameTime = true;
  s.fixedDeltaTime = 1.0f / 20;
  nlohmann::json r;
  {
    // The inner block ends the engine and the automation before the data directory is removed, so
    // nothing still uses the directory by then.
    Engine engine(s);
    Options options;
    options.headless = true;
    options.dataDir = dir.string();
    // Sets the ad mode explicitly, so the answers below do not depend on a default.
    options.config = {{"ads.mode", "normal"}};
    Automation automation;
    InstallServices(engine, options, automation);
    InstallGraphics(engine, options, automation);
    // Each request goes in as text, the way automation receives it, so the parsing of commands is
    // tested along with the ads.
    auto answer = [&](const nlohmann::json& request) { return automation.Answer(engine, request.dump()); };
    auto shown = [&](const char* path) {
      SceneObject* o = engine.GetScene().FindByPath(path);
      return o && o->ActiveInHierarchy();
    };
    // Builds the whole failure answer, so a changed wording or an additional field fails the
    // comparison.
    auto error = [](const std::string& text) { return nlohmann::json{{"ok", false}, {"error", text}}; };

    // No frame has run yet, so nothing can have loaded. The 42 frames after it are 2.1 s, enough
    // for the interstitial and the video.
    EXPECT_EQ(answer({{"cmd", "ads.show"}, {"kind", "interstitial"}}), error("no interstitial is loaded yet"));
    for (int i = 0; i < 42; ++i) engine.RunFrame(0);
    r = answer({{"cmd", "ads.show"}, {"kind", "interstitial"}});
    EXPECT_EQ(r["showing"], "interstitial") << r.dump();
    EXPECT_TRUE(shown("HouseAds/Interstitial/Close"));
    // Only one full-screen ad can be up at a time. The refusal leaves the video loaded, so it can
    // be shown below without another wait.
    EXPECT_EQ(answer({{"cmd", "ads.show"}, {"kind", "video"}}), error("the interstitial is showing already"));
    EXPECT_EQ(answer({{"cmd", "click"}, {"path", "HouseAds/Interstitial/Close"}})["pressed"], true);
    EXPECT_EQ(answer({{"cmd", "ads"}})["showing"], "none");
    EXPECT_FALSE(shown("HouseAds"));

    r = answer({{"cmd", "ads.show"}, {"kind", "video"}});
    EXPECT_EQ(r["showing"], "rewardedVideo") << r.dump();
    EXPECT_TRUE(shown("HouseAds/Video/Countdown"));
    // Ends the video at once, sparing the test the full countdown.
    EXPECT_EQ(answer({{"cmd", "ads.finish"}})["finished"], "rewardedVideo");

    // The two flags differ on purpose: visible says that the banner was asked for, loaded that it
    // is ready to draw. Before any further frame only the first is true.
    r = answer({{"cmd", "ads.show"}, {"kind", "banner"}, {"position", "bottom"}});
    EXPECT_EQ(r["banners"],
              nlohmann::json::parse(R"([{"kind": "banner", "position": "bottom", "loaded": false, "visible": true}])"));
    r = answer({{"cmd", "ads.show"}, {"kind", "box"}, {"position", "centre"}});
    EXPECT_EQ(r["banners"].size(), 2u) << r.dump();
    for (int i = 0; i < 42; ++i) engine.RunFrame(0);
    EXPECT_TRUE(shown("HouseAds/Banners/Bottom"));
    EXPECT_TRUE(shown("HouseAds/Banners/Box"));

    // The word "centre" was accepted for a box just above, but a banner has no such place, so each
    // kind checks its position against its own list.
    EXPECT_EQ(answer({{"cmd", "ads.show"}, {"kind", "banner"}, {"position", "centre"}}),
              error(R"("position" is one of "top", "bottom", "top-left", "top-right", "bottom-left", "bottom-right")"));
    EXPECT_EQ(answer({{"cmd", "ads.show"}, {"kind", "popup"}}),
              error(R"("kind" is "interstitial", "video", "banner" or "box")"));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fc
