#include "game/online/AdManager.h"

#include "game/core/GameDataManager.h"
#include "game/core/RunState.h"
#include "game/core/SettingsKeys.h"
#include "game/online/AdPacing.h"
#include "platform/core/Engine.h"
#include "platform/core/Messaging.h"
#include "platform/core/SceneObject.h"
#include "platform/services/AdService.h"

namespace fc {

const MessageTable& AdManager::Messages() const {
  static const MessageTable table = MessageTable(&Component::Messages())
                                        .On("ShowVantaVideo", &AdManager::ShowVantaVideo)
                                        .On("ShowVantaRewardedVideo", &AdManager::ShowVantaRewardedVideo)
                                        .On("ShowVantaBurgarRewardedVideo", &AdManager::ShowVantaBurgarRewardedVideo);
  return table;
}

// Called for its side effect: the first call to Of adds the pacing service to the engine.
void AdManager::OnActivate() { AdPacing::Of(GetEngine()); }

void AdManager::ShowInterstitial(Engine& engine) {
  AdService* ads = engine.GetService<AdService>();
  if (!ads) return;
  AdPacing& pacing = AdPacing::Of(engine);
  if (!pacing.Allows(engine, GameDataManager(engine).GetData(keys::kGamePlayed))) return;
  // Read before the call, as showing may use up the loaded ad. A request with nothing loaded must
  // not start the wait for the next one.
  const bool willShow = ads->IsInterstitialLoaded();
  ads->ShowInterstitial();
  if (willShow) pacing.Shown(engine);
}

void AdManager::ShowRewardedVideo(Engine& engine, int rewardType) {
  AdService* ads = engine.GetService<AdService>();
  if (!ads) return;
  GameDataManager(engine).SetData(keys::kReward, rewardType);
  if (!ads->IsRewardedVideoLoaded()) {
    ads->RequestRewardedVideo(rewardType);
    return;
  }
  ads->ShowRewardedVideo([&engine] {
    // The service has set the clock going again already. The reward goes to the run controller
    // of whatever scene is running when the video ends.
    GameDataManager data(engine);
    const bool revive = data.GetData(keys::kReward) == keys::kRewardRevive;
    if (SceneObject* controller = engine.GetScene().FindByName("GameManager"))
      SendMessage(*controller, revive ? "VideoRevive" : "VideoBurgar");
    data.SetData(keys::kReward, 0);
    // The service set the clock going; behind the pause panel it stays stopped until Resume, or
    // the character would fly on, and die, behind "PAUSED" with every tap on the panel.
    if (RunState::InMenu) engine.SetTimeScale(0);
  });
}

void AdManager::ShowVantaVideo() { ShowInterstitial(GetEngine()); }
void AdManager::ShowVantaRewardedVideo() { ShowRewardedVideo(GetEngine(), keys::kRewardBurgers); }
void AdManager::ShowVantaBurgarRewardedVideo() { ShowRewardedVideo(GetEngine(), keys::kRewardReviveOffer); }

}  // namespace fc
