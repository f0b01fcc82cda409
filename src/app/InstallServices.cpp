/*
 * Creates the engine's services for configuration, saved settings, web access, the system, ads and
 * game services, and registers the automation commands that inspect and drive them.
 * InstallServices loads Config first, because the choices for the later services are read from it.
 * The commands look their service up at each request through Need or NeedHouseAds, so a missing
 * one gives an error reply. The ad commands share AdsState for their replies and ShowingName to
 * tell what is on screen.
 */
#include <fmt/format.h>

#include <climits>
#include <memory>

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
using nlohmann::json;

// Fetches a service or throws, so handlers can work with a reference. Inside this namespace it
// hides the Need for request members, which is why that one is written fc::Need.
template <class T>
T& Need(Engine& engine) {
  T* service = engine.GetService<T>();
  if (!service) throw AutomationError("this service is not installed");
  return *service;
}

// The ads are registered under the AdService interface, so they are looked up by that type and
// then cast.
HouseAds& NeedHouseAds(Engine& engine) {
  auto* ads = dynamic_cast<HouseAds*>(engine.GetService<AdService>());
  if (!ads) throw AutomationError("the advertising service is not the house-ads stand-in");
  return *ads;
}

// Gives "none" when neither full-screen ad is up; ShowAd compares against that word, so the two
// must change together.
std::string_view ShowingName(const HouseAds& ads) {
  if (ads.InterstitialState() == AdState::Showing) return "interstitial";
  if (ads.RewardedVideoState() == AdState::Showing) return "rewardedVideo";
  return "none";
}

json AdsState(const HouseAds& ads) {
  json banners = json::array();
  // A banner's position is a bare number whose meaning depends on "box", so the flag must choose
  // the enum before the number is named.
  for (const auto& b : ads.Banners())
    banners.push_back({{"kind", b.box ? "box" : "banner"},
                       {"position", b.box ? PositionName(static_cast<BoxPosition>(b.position))
                                          : PositionName(static_cast<BannerPosition>(b.position))},
                       {"loaded", b.loaded},
                       {"visible", b.visible}});
  // Indexed by the value of AdMode, so the order must match the enum, and a new mode needs a name
  // here or the index runs past the end.
  const std::string_view modes[] = {"normal", "instant", "never"};
  return {{"mode", modes[static_cast<int>(ads.Mode())]},
          {"interstitial", AdStateName(ads.InterstitialState())},
          {"interstitialLoaded", ads.IsInterstitialLoaded()},
          {"rewardedVideo", AdStateName(ads.RewardedVideoState())},
          {"rewardedVideoLoaded", ads.IsRewardedVideoLoaded()},
          {"rewardType", ads.RewardType()},
          {"showing", ShowingName(ads)},
          {"secondsLeft", ads.SecondsLeft()},
          {"banners", banners}};
}

// The position named by the request's "position", among the `count` values of `P`.
template <class P>
P NeedPosition(const json& req, int count) {
  // Tries the values 0 to count - 1 and gathers their names on the way, so the error can list them
  // all. The values of P must therefore run from 0 without gaps.
  const std::string name = NeedText(req, "position");
  std::string names;
  for (int i = 0; i < count; ++i) {
    if (PositionName(static_cast<P>(i)) == name) return static_cast<P>(i);
    names += fmt::format("{}\"{}\"", i ? ", " : "", PositionName(static_cast<P>(i)));
  }
  throw AutomationError(fmt::format("\"position\" is one of {}", names));
}

// Shows an ad as the game would; a full-screen one that is not loaded yet is an error.
json ShowAd(HouseAds& ads, const json& req) {
  const std::string kind = NeedText(req, "kind");
  if (kind == "interstitial" || kind == "video") {
    // Refused up front because success is judged afterwards by whether something is showing: an ad
    // already up would make a failed request look like a success.
    if (ShowingName(ads) != "none") throw AutomationError(fmt::format("the {} is showing already", ShowingName(ads)));
    if (kind == "interstitial")
      ads.ShowInterstitial();
    else
      ads.ShowRewardedVideo([] { LogInfo("ads: the automation's video was watched to the end"); });
    // Still "none" after the call means that the ad did not come up, which is reported as not
    // loaded.
    if (ShowingName(ads) == "none") throw AutomationError(fmt::format("no {} is loaded yet", kind));
  } else if (kind == "banner") {
    // Banners, unlike full-screen ads, are not checked afterwards; "loaded" and "visible" in the
    // reply tell how they stand.
    ads.ShowBanner(NeedPosition<BannerPosition>(req, kBannerPositionCount));
  } else if (kind == "box") {
    ads.ShowBoxBanner(NeedPosition<BoxPosition>(req, kBoxPositionCount));
  } else {
    throw AutomationError("\"kind\" is \"interstitial\", \"video\", \"banner\" or \"box\"");
  }
  return AdsState(ads);
}

void RegisterCommands(Automation& automation) {
  automation.Register("settings.get", [](Engine& e, const json& req) {
    const SettingsStore& store = Need<SettingsStore>(e);
    const std::string key = NeedText(req, "key");
    // The type defaults to "int", so a value stored as a text has to be asked for with
    // "type":"text".
    const std::string type = req.contains("type") ? NeedText(req, "type") : "int";
    if (type == "int") return json{{"value", store.GetInt(key)}};
    if (type == "text") return json{{"value", store.GetText(key)}};
    throw AutomationError("\"type\" is \"int\" or \"text\"");
  });
  automation.Register("settings.set", [](Engine& e, const json& req) {
    SettingsStore& store = Need<SettingsStore>(e);
    const std::string key = NeedText(req, "key");
    const json& value = fc::Need(req, "value");
    // The JSON type decides how the value is stored: 5 goes in as an int, "5" as a text.
    // Fractions, booleans and null are refused.
    if (value.is_string()) {
      store.SetText(key, value.get<std::string>());
    } else if (value.is_number_integer() && value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX) {
      store.SetInt(key, value.get<int32_t>());
    } else {
      throw AutomationError("\"value\" is a whole number of 32 bits or a text");
    }
    return json::object();
  });
  automation.Register("config", [](Engine& e, const json& req) {
    const Config& config = Need<Config>(e);
    const std::string key = NeedText(req, "key");
    // "present" tells a key that is missing from one whose value is empty.
    return json{{"present", config.Has(key)}, {"value", config.GetText(key)}};
  });
  automation.Register("system", [](Engine& e, const json&) {
    const System& system = Need<System>(e);
    return json{{"platform", PlatformName(system.GetPlatform())}, {"openedLinks", system.OpenedLinks()}};
  });
  automation.Register("ads", [](Engine& e, const json&) { return AdsState(NeedHouseAds(e)); });
  automation.Register("ads.show", [](Engine& e, const json& req) { return ShowAd(NeedHouseAds(e), req); });
  automation.Register("ads.close", [](Engine& e, const json&) {
    HouseAds& ads = NeedHouseAds(e);
    // Read before Close, since afterwards the ad it names is no longer showing.
    const std::string closed(ShowingName(ads));
    if (!ads.Close()) throw AutomationError("no ad is showing");
    return json{{"closed", closed}};
  });
  automation.Register("ads.finish", [](Engine& e, const json&) {
    HouseAds& ads = NeedHouseAds(e);
    // Taken before Finish for the same reason as in "ads.close".
    const std::string finished(ShowingName(ads));
    if (!ads.Finish()) throw AutomationError("no ad is showing");
    return json{{"finished", finished}};
  });
  automation.Register("gameservices", [](Engine& e, const json&) {
    const GameServices& services = Need<GameServices>(e);
    json reports = json::array();
    for (const auto& r : services.Reports()) reports.push_back({{"kind", r.kind}, {"id", r.id}, {"value", r.value}});
    json achievements = json::array();
    for (const auto& a : services.Achievements())
      achievements.push_back({{"id", a.info.id}, {"name", a.info.name}, {"unlocked", a.unlocked}, {"progress", a.progress}});
    // Indexed by the open view's enum value, so the order must match that enum.
    const std::string_view views[] = {"none", "achievements", "leaderboard"};
    return json{{"reports", reports},
                {"achievements", achievements},
                {"view", views[static_cast<int>(services.View().open)]}};
  });
}

}  // namespace

// The same default name serves when there is no Config yet and when the key is missing, so a call
// made too early gives the default folder rather than an error.
std::string AppFolder(const Engine& engine) {
  const Config* config = engine.GetService<Config>();
  return config ? config->GetText("app.dataFolder", "flapclimb") : "flapclimb";
}

// A directory given by option is used as it stands, with no app folder added.
std::string DataDirectory(const Engine& engine, const Options& options) {
  if (!options.dataDir.empty()) return options.dataDir;
  return SettingsStore::DefaultDirectory(AppFolder(engine));
}

void InstallServices(Engine& engine, const Options& options, Automation& automation) {
  Config& config = engine.AddService(std::make_unique<Config>());
  config.LoadDirectory(engine.AssetFile("config"));
  // Overrides are applied after the files are loaded, so that they win, and before the first value
  // is read below, since those are read once. Has must be asked before Override, or the warning
  // could miss an unknown key.
  for (const auto& [key, value] : options.config) {
    if (!config.Has(key)) LogWarning("--config {}: no such key in assets/config; it is set all the same", key);
    config.Override(key, value);
  }

  // Built after the overrides, so --config can change both its folder and its file name. The
  // reference is kept for GameServices below.
  SettingsStore& store = engine.AddService(std::make_unique<SettingsStore>(
      DataDirectory(engine, options), config.GetText("app.storeFile", "flapclimb.db")));
  engine.AddService(std::make_unique<HttpClient>());

  const std::string platformName = config.GetText("platform.name", "desktop");
  // An unknown name is logged and gives no value; value_or then supplies desktop, so a misspelt
  // setting does not stop the start.
  auto platform = ParsePlatform(platformName);
  if (!platform)
    LogError("config: platform.name \"{}\" is not android, ios, macos-test, windows-test or desktop; using desktop",
             platformName);
  // A replay may come from anyone: whatever it taps, playing it back starts no program.
  const std::string linkOpener = options.replay.empty() ? config.GetText("platform.linkOpener") : "";
  engine.AddService(std::make_unique<System>(engine, platform.value_or(Platform::Desktop), linkOpener));

  const std::string modeName = config.GetText("ads.mode", "normal");
  auto mode = ParseAdMode(modeName);
  if (!mode) LogError("config: ads.mode \"{}\" is not normal, instant or never; using normal", modeName);
  engine.AddService<AdService>(std::make_unique<HouseAds>(engine, mode.value_or(AdMode::Normal)));

  // Receives the store's address, so the store has to be created first.
  engine.AddService(std::make_unique<GameServices>(&store));
  // Only records the handlers; no service is looked up until a request arrives.
  RegisterCommands(automation);
}

}  // namespace fc
