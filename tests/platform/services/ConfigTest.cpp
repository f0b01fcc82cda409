// Configuration from assets/config/*.json with command-line overrides, and the services that
// InstallServices builds from it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/Automation.h"
#include "app/Install.h"
#include "app/Options.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Config.h"
#include "platform/services/GameServices.h"
#include "platform/services/HouseAds.h"
#include "platform/services/Http.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/System.h"

namespace fc {
namespace {
namespace fs = std::filesystem;
// The root of this suite's fixtures. It also serves as the assets directory of the engines below,
// so InstallServices reads the same config folder as the plain Config tests.
const std::string kData = std::string(FLAPCLIMB_TEST_ASSETS) + "/services";

// A key joins the file's name and the nesting inside it with dots, as in online.leaderboard.ios.
// The getters convert between kinds where the value allows it and give the caller's fallback where
// the key is absent.
TEST(ConfigTest, FilesBecomeDottedKeysAndAnswerWithTheirKinds) {
  Config c;
  c.LoadDirectory(kData + "/config");
  EXPECT_EQ(c.GetText("online.storeLinksUrl"), "http://127.0.0.1:9/links");
  EXPECT_EQ(c.GetText("online.leaderboard.ios"), "board-i");
  EXPECT_EQ(c.GetText("online.achievements.12"), "twelfth");
  EXPECT_EQ(c.GetText("platform.name"), "android");
  EXPECT_EQ(c.GetInt("online.timeoutSeconds"), 20);
  EXPECT_FLOAT_EQ(c.GetFloat("online.retryFactor"), 1.5f);
  // The same stored 20 that was read as an integer above, so a whole number also answers as a
  // float.
  EXPECT_FLOAT_EQ(c.GetFloat("online.timeoutSeconds"), 20.0f);
  EXPECT_TRUE(c.GetBool("online.enabled"));
  EXPECT_TRUE(c.Has("online.countryLookupUrl"));
  EXPECT_EQ(c.GetText("online.countryLookupUrl", "fallback"), "") << "an empty address is a value: offline";
  EXPECT_FALSE(c.Has("online.nothing"));
  EXPECT_EQ(c.GetText("online.nothing", "fallback"), "fallback");
  EXPECT_EQ(c.GetInt("online.nothing", 7), 7);
  EXPECT_EQ(c.GetText("online.timeoutSeconds"), "20") << "a number reads as its text";
  EXPECT_FALSE(c.Has("online.leaderboard")) << "only leaves are values";
}

// An override arrives as text, whatever kind the file's value had, and is parsed when it is read.
// A text that does not parse gives the caller's fallback, just as a missing key would, but with a
// line in the log.
TEST(ConfigTest, OverridesAreTextsReadAsTheKindAskedFor) {
  Config c;
  c.LoadDirectory(kData + "/config");
  // An empty override is still a value: it replaces the address from the file and keeps the
  // fallback "x" from being used.
  c.Override("online.storeLinksUrl", "");
  c.Override("online.timeoutSeconds", "5");
  c.Override("online.retryFactor", "0.25");
  c.Override("online.enabled", "false");
  // No file has this key, so an override can add one as well as replace one. The text "1" reads as
  // true.
  c.Override("new.key", "1");
  EXPECT_EQ(c.GetText("online.storeLinksUrl", "x"), "");
  EXPECT_EQ(c.GetInt("online.timeoutSeconds"), 5);
  EXPECT_FLOAT_EQ(c.GetFloat("online.retryFactor"), 0.25f);
  EXPECT_FALSE(c.GetBool("online.enabled", true));
  EXPECT_TRUE(c.GetBool("new.key"));

  // The complaints about unreadable values still reach stderr with the log quiet, which the
  // searches at the end rely on.
  SetLogQuiet(true);
  c.Override("online.timeoutSeconds", "soon");
  c.Override("online.enabled", "maybe");
  // Capturing starts after the overrides are in place, so what is found in the log comes from the
  // reads.
  testing::internal::CaptureStderr();
  EXPECT_EQ(c.GetInt("online.timeoutSeconds", 9), 9);
  EXPECT_TRUE(c.GetBool("online.enabled", true));
  // The value here comes from a file and not from an override: text where a number is asked for
  // falls back in the same way.
  EXPECT_EQ(c.GetInt("online.leaderboard.android", 3), 3);
  EXPECT_FLOAT_EQ(c.GetFloat("platform.name", 2), 2);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("\"online.timeoutSeconds\" is \"soon\", not a whole number"), std::string::npos) << log;
  EXPECT_NE(log.find("\"online.enabled\""), std::string::npos) << log;
}

// One bad file must not cost the player the settings in the others, so loading goes on past it. A
// directory that does not exist is reported and passed over too.
TEST(ConfigTest, ABrokenFileIsSkippedWithOneLineAndTheOthersCount) {
  Config c;
  testing::internal::CaptureStderr();
  c.LoadDirectory(kData + "/broken-config");
  c.LoadDirectory(kData + "/no-such-directory");
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(c.GetText("good.kept"), "yes");
  EXPECT_FALSE(c.Has("notes"));
  EXPECT_NE(log.find("cut.json is not a JSON object"), std::string::npos) << log;
  EXPECT_NE(log.find("list.json is not a JSON object"), std::string::npos) << log;
  EXPECT_NE(log.find("no-such-directory"), std::string::npos) << log;
  // Three sources fail, cut.json, list.json and the missing directory, so exactly three lines are
  // due. A fourth would mean that something was reported twice or that a good file was complained
  // about.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << log;
}

// The shipped configuration: valid files, offline by default, every identifier present.
TEST(ConfigTest, TheShippedConfigurationIsCompleteAndOffline) {
  // Loads the real assets and not the fixtures, so an edit to the shipped files that breaks one of
  // these rules fails here.
  Config c;
  testing::internal::CaptureStderr();
  c.LoadDirectory(std::string(FLAPCLIMB_TEST_ASSETS) + "/../../assets/config");
  // The loader reports each file it skips, so silence shows that all of them parsed.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(ParsePlatform(c.GetText("platform.name")).has_value());
  EXPECT_EQ(c.GetText("platform.linkOpener"), "xdg-open");
  EXPECT_TRUE(ParseAdMode(c.GetText("ads.mode")).has_value());
  // The fallback "x" separates a key that is present and empty, which means offline, from one that
  // is missing. Without it both would read as "".
  EXPECT_EQ(c.GetText("online.storeLinksUrl", "x"), "");
  EXPECT_EQ(c.GetText("online.countryLookupUrl", "x"), "");
  for (const char* link : {"online.defaultStoreLink", "online.ratePageAndroid", "online.ratePageOther"})
    EXPECT_TRUE(System::IsOpenableLink(c.GetText(link))) << link;
  EXPECT_FALSE(c.GetText("online.leaderboard.android").empty());
  EXPECT_FALSE(c.GetText("online.leaderboard.ios").empty());
  for (int n = 1; n <= 12; ++n) EXPECT_FALSE(c.GetText("online.achievements." + std::to_string(n)).empty()) << n;
}

// Holds what InstallServices takes apart from the engine. Each test builds its own Engine after
// adjusting options_, since the options are read during installation. That engine is a local of
// the test body, so it is gone before the destructor deletes the data folder.
class InstallServicesTest : public ::testing::Test {
 protected:
  InstallServicesTest() : dir_(fs::temp_directory_path() / ("flapclimb-install-" + std::to_string(getpid()))) {
    SetLogQuiet(true);
    settings_.assetsDir = kData;
    settings_.fixedFrameTime = true;
    options_.dataDir = dir_.string();
  }
  ~InstallServicesTest() override { fs::remove_all(dir_); }
  fs::path dir_;
  EngineSettings settings_;
  Options options_;
  Automation automation_;
};

TEST_F(InstallServicesTest, BuildsEveryServiceFromTheConfiguration) {
  // These pairs stand for --config arguments. They are laid over the files, so the mode and the
  // address expected below are not the files' own.
  options_.config = {{"ads.mode", "instant"}, {"online.countryLookupUrl", "http://127.0.0.1:9/where"}};
  Engine engine(settings_);
  InstallServices(engine, options_, automation_);
  ASSERT_NE(engine.GetService<Config>(), nullptr);
  ASSERT_NE(engine.GetService<SettingsStore>(), nullptr);
  ASSERT_NE(engine.GetService<HttpClient>(), nullptr);
  ASSERT_NE(engine.GetService<System>(), nullptr);
  ASSERT_NE(engine.GetService<AdService>(), nullptr);
  ASSERT_NE(engine.GetService<GameServices>(), nullptr);
  EXPECT_EQ(engine.GetService<SettingsStore>()->Path(), (dir_ / "flapclimb.db").string());
  EXPECT_EQ(engine.GetService<System>()->GetPlatform(), Platform::Android);
  // The cast is to a reference, so a service of another class throws and fails the test instead of
  // yielding a null pointer.
  EXPECT_EQ(dynamic_cast<HouseAds&>(*engine.GetService<AdService>()).Mode(), AdMode::Instant) << "the override wins";
  EXPECT_EQ(engine.GetService<Config>()->GetText("online.countryLookupUrl"), "http://127.0.0.1:9/where");

  // Sends the request as JSON text, the form a driving process would use, so parsing and the
  // commands of the installed services are tested together.
  auto answer = [&](const nlohmann::json& request) { return automation_.Answer(engine, request.dump()); };
  EXPECT_EQ(answer({{"cmd", "config"}, {"key", "online.leaderboard.android"}}),
            nlohmann::json({{"ok", true}, {"present", true}, {"value", "board-a"}}));
  EXPECT_EQ(answer({{"cmd", "system"}}),
            nlohmann::json({{"ok", true}, {"platform", "android"}, {"openedLinks", nlohmann::json::array()}}));
}

// A name that cannot be parsed must not stop the start: "amiga" gives Desktop and "sometimes"
// gives Normal. The key ads.typo matches no setting and is reported as well, which makes three
// lines in all.
TEST_F(InstallServicesTest, UnknownChoicesFallBackWithOneLineEach) {
  options_.config = {{"platform.name", "amiga"}, {"ads.mode", "sometimes"}, {"ads.typo", "1"}};
  Engine engine(settings_);
  testing::internal::CaptureStderr();
  InstallServices(engine, options_, automation_);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(engine.GetService<System>()->GetPlatform(), Platform::Desktop);
  EXPECT_EQ(dynamic_cast<HouseAds&>(*engine.GetService<AdService>()).Mode(), AdMode::Normal);
  EXPECT_NE(log.find("\"amiga\""), std::string::npos) << log;
  EXPECT_NE(log.find("\"sometimes\""), std::string::npos) << log;
  EXPECT_NE(log.find("--config ads.typo"), std::string::npos) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << log;
}

TEST_F(InstallServicesTest, APlaybackStartsNoLinkOpener) {
  // An empty replay name means an ordinary run, where the link opens. With a recording named,
  // OpenLink must answer false for the same link.
  for (const auto& [replay, opens] : {std::pair{"", true}, {"run.json", false}}) {
    // Has to be set before InstallServices runs, and each pass needs a new engine because the
    // choice is made while the services are built.
    options_.replay = replay;
    Engine engine(settings_);
    InstallServices(engine, options_, automation_);
    EXPECT_EQ(engine.GetService<System>()->OpenLink("https://flapclimb.example/rate"), opens) << replay;
  }
}

}  // namespace
}  // namespace fc
