#pragma once
// The game's side of the advertising service. The run controller asks here for its
// interstitials (on pause and restart, paced by AdPacing) and its rewarded videos; scene buttons
// may reach the three operations below by name. An ad that is not loaded, fails or is skipped
// never holds the game up: the request returns at once and the game goes on as if there had been
// no ad.
#include "platform/core/Component.h"

namespace fc {

class AdManager : public Component {
 public:
  FC_COMPONENT(AdManager)
  const MessageTable& Messages() const override;
  // Installs the pacing with the scene, so that it sees every focus change from the start.
  void OnActivate() override;

  // An interstitial, if the pacing allows one now; otherwise nothing.
  static void ShowInterstitial(Engine& engine);
  // A rewarded video of `rewardType` (0, 1 or 2), shown when one is loaded (otherwise one starts
  // loading). Watched to the end: the scene object "GameManager" is sent "VideoRevive" for type
  // 2 and "VideoBurgar" for the others, and "Reward" goes back to 0.
  static void ShowRewardedVideo(Engine& engine, int rewardType);

 private:
  void ShowVantaVideo();
  void ShowVantaRewardedVideo();
  void ShowVantaBurgarRewardedVideo();
};

}  // namespace fc
