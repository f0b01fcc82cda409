// The country lookup and the cross-promotion box against a real HTTP server on 127.0.0.1 that
// the test runs: what they store, show and open for good answers, and that a server answering
// badly changes nothing but a logged line.
#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "game/core/SettingsKeys.h"
#include "game/online/IPCheck.h"
#include "game/online/RollingBox.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Physics.h"
#include "platform/render/TextLabel.h"
#include "platform/services/Config.h"
#include "platform/services/Http.h"
#include "support/GameFixture.h"
#include "support/LocalHttpServer.h"

namespace fc::gametest {
namespace {
using test::HttpReply;
// Plays canned answers from a local server to the two components that fetch something, and checks
// what each leaves in the store, on the screen or in the list of opened links. A case boots a new
// world, sets the reply for one path, adds the component and runs frames until the request has
// ended. The server lives through all cases of a test while the world is rebuilt, so its request
// count keeps growing and each wait is measured from a count taken just before. Replies are routed
// before the first frame, so that no request can arrive ahead of them.
constexpr const char* kDefaultLink = "https://games.example/all";

class OnlineExtrasTest : public GameFixture {
 protected:
  // A world with web requests and online.json's settings pointing at the test's server.
  void BootOnline(Platform platform = Platform::Android) {
    Boot();
    SetLogQuiet(true);
    Config& config = engine_->AddService(std::make_unique<Config>());
    // The 1.5 s timeouts are well under the 8 real seconds FramesUntil allows, so a reply that
    // never completes ends as a failed request and not as a failed wait.
    config.LoadDocument("online", {{"storeLinksUrl", server_.Url("/links")},
                                   {"storeLinksTimeout", 1.5},
                                   {"defaultStoreLink", kDefaultLink},
                                   {"countryLookupUrl", server_.Url("/country")},
                                   {"countryLookupTimeout", 1.5}});
    http_ = &engine_->AddService(std::make_unique<HttpClient>());
    system_ = &InstallSystem(platform);
    InstallPhysics();
    engine_->Components().Register<TextLabel>();
  }

  // Frames of 1/60 s, a little real time apart so that the server's answers arrive.
  template <class F>
  bool FramesUntil(F done, double realSeconds = 8) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    // The condition is tested before the deadline and before any frame, so one that already holds
    // runs no frames. The deadline is in real time: a frame advances the game by 1/60 s but may
    // take little more than a millisecond, so game time can run far ahead of it.
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Until the server has had `requests` requests and every one of them has ended here.
  bool AnsweredAfter(int requests) {
    // Both halves are needed. No request is active before the component has asked, and the server
    // counts a request before its answer has been handled here.
    return FramesUntil([&] { return server_.Requests() >= requests && http_->ActiveCount() == 0; });
  }

  RollingBox& AddBox() {
    SceneObject& fx = Create("FxManager");
    // Records the calls made to the effects object, so that a test can read where a burst was
    // started.
    fx.Add<FxRecorder>();
    SceneObject& box = Create("RollingBox", {1.5f, 2, 2});
    box.SetActive(false);  // as a loaded scene does, the fields are filled before it wakes
    box.Add<SpriteRenderer>();
    // The tests tap at (1.5, 2), where the box stands. The tap finds it through this collider.
    box.Add<BoxCollider2D>().SetSize({1, 1});
    SceneObject& arrow = Create("Felesh");
    arrow.Add<SpriteRenderer>();
    SceneObject& label = Create("Text");
    label.Add<TextLabel>();
    auto& rolling = box.Add<RollingBox>();
    rolling.FxManager.Set(&fx);
    rolling.Felesh.Bind(&arrow);
    rolling.Text.Bind(&label);
    box.SetActive(true);
    return rolling;
  }
  // True only when picture, collider and label are all on. The arrow is left out because it goes
  // after 4 s while the box stays.
  static bool Shown(const RollingBox& box) {
    return box.Object().Get<SpriteRenderer>()->Enabled() && box.Object().Get<Collider2D>()->Enabled() &&
           box.Text->Enabled();
  }

  test::LocalHttpServer server_;
  HttpClient* http_ = nullptr;
  System* system_ = nullptr;
};

TEST_F(OnlineExtrasTest, TheCountryIsTheFirstListedNameTheAnswerHolds) {
  // Codes for answers that name a known country, and 0 for everything else. The second answer
  // holds two country names and still gives one code. The 500 gives 0 although its body names a
  // country, and "korea" in lower case gives 0 although "South Korea" gives 8.
  const std::pair<HttpReply, int> cases[] = {
      {HttpReply::Ok(R"({"country": "South Korea", "city": "Seoul"})"), 8},
      {HttpReply::Ok(R"({"country": "Italy", "note": "near France"})"), 5},
      {HttpReply::Ok(R"({"country": "Chile"})"), 0},
      {HttpReply::Ok(R"({"country": "korea"})"), 0},
      {HttpReply::Status("500 Internal Server Error", R"({"country": "Germany"})"), 0},
      {HttpReply::Of(HttpReply::Kind::Garbage), 0},
      {HttpReply::Redirect("file:///etc/hostname"), 0},
  };
  for (const auto& [reply, code] : cases) {
    SCOPED_TRACE(reply.body + reply.headers);
    BootOnline();
    server_.Route("/country", reply);
    // 7 is none of the expected codes, so a stored 0 can be told from no write at all. A failed
    // lookup does overwrite the old value with 0.
    Store().SetInt(keys::kCountryName, 7);
    const int before = server_.Requests();
    Create("IPCheck").Add<IPCheck>();
    Frames(1);
    EXPECT_EQ(Store().GetInt(keys::kCountryName), 7) << "nothing is asked before 0.2 s";
    ASSERT_TRUE(AnsweredAfter(before + 1));
    EXPECT_EQ(Store().GetInt(keys::kCountryName), code);
  }
}

TEST_F(OnlineExtrasTest, TheBoxShowsOnlyOnItsRunsUntilTappedTwice) {
  struct Case {
    int played, clicks;
    Platform platform;
    bool shown;
  };
  // One click still leaves the box on its run, two remove it for good. The two test platforms
  // never show it, even at 5 runs, which is enough on Android.
  const Case cases[] = {
      {5, 0, Platform::Android, true},    {13, 1, Platform::Ios, true},  {50, 0, Platform::Android, true},
      {6, 0, Platform::Android, false},   {5, 2, Platform::Android, false},
      {5, 0, Platform::MacTest, false},   {30, 0, Platform::WindowsTest, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "played " << c.played << ", clicks " << c.clicks << ", "
                                    << PlatformName(c.platform));
    BootOnline(c.platform);
    // The server never answers, so whether the box shows cannot depend on the links having
    // arrived.
    server_.Route("/links", HttpReply::Of(HttpReply::Kind::Silent));
    Store().SetInt(keys::kGamePlayed, c.played);
    Store().SetInt(keys::kRollingClick, c.clicks);
    RollingBox& box = AddBox();
    Frames(1);
    EXPECT_EQ(Shown(box), c.shown);
    EXPECT_EQ(box.Felesh->Enabled(), c.shown);
    Seconds(4.1f);
    EXPECT_FALSE(box.Felesh->Enabled()) << "the arrow goes after 4 s";
    EXPECT_EQ(Shown(box), c.shown) << "the box stays";
  }
}

TEST_F(OnlineExtrasTest, ATapOpensTheRunningPlatformsLinkAndTheDefaultBeforeTheFetchEnds) {
  const std::string links = R"({"android": "https://a.example/app", "ios": "https://i.example/app", "x": 1})";
  struct Case {
    const char* name;
    Platform platform;
    bool waitForFetch;
    std::string opened;
  };
  const Case cases[] = {
      {"android, fetched", Platform::Android, true, "https://a.example/app"},
      {"ios, fetched", Platform::Ios, true, "https://i.example/app"},
      {"tapped before the fetch", Platform::Android, false, kDefaultLink},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BootOnline(c.platform);
    server_.Route("/links", HttpReply::Ok(links));
    Store().SetInt(keys::kGamePlayed, 5);
    RollingBox& box = AddBox();
    const int before = server_.Requests();
    // The box gets its first frame before the tap. In the third case nothing more is waited for,
    // so the tap finds only the default link.
    Frames(1);
    if (c.waitForFetch) {
      ASSERT_TRUE(AnsweredAfter(before + 1));
    }
    ASSERT_TRUE(DispatchTap(*engine_, {1.5f, 2}));
    EXPECT_FALSE(Shown(box)) << "a tap hides the box at once";
    // Exactly one burst, at the box's own position, depth included.
    EXPECT_EQ(GetScene().FindByName("FxManager")->Get<FxRecorder>()->PointsOf("StartPowerup"),
              std::vector<Vec3>{Vec3(1.5f, 2, 2)});
    EXPECT_TRUE(system_->OpenedLinks().empty()) << "the link waits for the burst";
    // Long enough for the delayed opening to have happened.
    Seconds(0.35f);
    EXPECT_EQ(system_->OpenedLinks(), std::vector<std::string>{c.opened});
    EXPECT_EQ(Store().GetInt(keys::kRollingClick), 1);
    // The hidden box has its collider off as well, so the same tap finds nothing and a second
    // click cannot be counted.
    EXPECT_FALSE(DispatchTap(*engine_, {1.5f, 2})) << "nothing left to tap";
  }
}

TEST_F(OnlineExtrasTest, DuringARunATapOnTheBoxIsTheGamesAndOpensNothing) {
  BootOnline();
  Store().SetInt(keys::kGamePlayed, 5);
  RollingBox& box = AddBox();
  Frames(1);
  // Set after the first frame, when the box is already up, so it is the tap that is refused and
  // not the showing.
  GameManager::Enable = true;
  DispatchTap(*engine_, {1.5f, 2});
  // The same wait that is enough for the link to open in the test above, so an empty list means
  // refused, not late.
  Seconds(0.35f);
  EXPECT_TRUE(system_->OpenedLinks().empty());
  EXPECT_TRUE(Shown(box));
  EXPECT_EQ(Store().GetInt(keys::kRollingClick), 0);
}

TEST_F(OnlineExtrasTest, ABadStoreLinksAnswerKeepsTheDefault) {
  const HttpReply cases[] = {
      HttpReply::Ok(R"({"android": "https://a.example/app", )"),
      HttpReply::Ok(R"(["https://a.example/app"])"),
      HttpReply::Status("500 Internal Server Error", R"({"android": "https://a.example/app"})"),
      HttpReply::Ok(R"({"android": ")" + std::string(1u << 20, 'a') + R"("})"),
      HttpReply::Of(HttpReply::Kind::Garbage),
      HttpReply::Redirect("file:///etc/passwd"),
      HttpReply::Of(HttpReply::Kind::Drip, R"({"android": "https://a.example/app"})"),
      // Member by member: each of the two is an http or https link.
      HttpReply::Ok(R"({"android": 5, "ios": "https://i.example/app"})"),
      HttpReply::Ok(R"({"android": "https://a.example/app", "ios": ["https://i.example/app"]})"),
      HttpReply::Ok(R"({"android": "https://a.example/app"})"),
      HttpReply::Ok(R"j({"android": "javascript:alert(1)", "ios": "https://i.example/app"})j"),
      HttpReply::Ok(R"({"android": "https://a.example/app\u0007", "ios": "https://i.example/app"})"),
      HttpReply::Ok(R"({"android": "https://a.example/app", "ios": 1e400})"),
      HttpReply::Status("301 Moved Permanently", R"({"android": "https://a.example/app", "ios": "https://i.example/"})"),
  };
  for (const HttpReply& reply : cases) {
    // Cut to 60 characters so that the huge body does not fill the failure message.
    SCOPED_TRACE(reply.body.substr(0, 60) + reply.headers);
    BootOnline();
    server_.Route("/links", reply);
    AddBox();
    const int before = server_.Requests();
    // Waiting for a request to arrive and end proves the default was kept after an answer, and not
    // merely because nothing was asked.
    ASSERT_TRUE(AnsweredAfter(before + 1));
    // storeData is static and outlives the box, so a link taken from an earlier reply would still
    // show here. Both members are checked because one bad link must keep the other from being
    // stored.
    EXPECT_EQ(RollingBox::storeData.android, kDefaultLink);
    EXPECT_EQ(RollingBox::storeData.ios, kDefaultLink);
  }
}

}  // namespace
}  // namespace fc::gametest
