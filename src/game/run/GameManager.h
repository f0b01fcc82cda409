#pragma once
// The run controller, at the top of the game: it resets the run's shared state (RunState) when
// the scene starts, and carries out the buttons of the play menu and the game-over screen. It
// starts the character's and the menus' sequences; it does little itself. Nothing below it
// includes this header: the character reports its death through RunController.
#include "game/core/GameDataManager.h"
#include "game/core/RunController.h"
#include "game/core/RunState.h"
#include "platform/core/Sequence.h"

namespace fc {

class MyPlayer;
class MenuManager;

class GameManager : public RunController, public RunState {
 public:
  FC_COMPONENT(GameManager)
  GameManager();
  ~GameManager() override;

  // The controller of the running scene, for callers without a scene reference (the rewarded
  // videos' callback).
  static GameManager* instance;
  // Makes the run's state readable as "GameManager.<name>" through the automation protocol.
  static void RegisterStatics();

  ComponentRef<fc::MyPlayer> Player;
  ComponentRef<fc::MenuManager> MenuManager;
  ObjectRef FirstScene;
  std::string AndroidRateURL;
  std::string iOSRateURL;

  void Fields(FieldVisitor& v) override;
  const MessageTable& Messages() const override;

  void OnActivate() override;
  void Start() override;
  void Update() override;
  void OnRemoved() override;

  virtual void GameStart();
  virtual Sequence SceneDeactive();
  virtual void Revive();
  virtual void Pause();
  virtual void Resume();
  virtual void Restart();
  void GameOver() override;
  void StockUsed() override;
  virtual void OpenURL(int type);
  virtual void Share() {}
  virtual void SetTurbo();
  virtual void SetShield();
  virtual void WatchVideoBurgar();
  virtual void WatchVideoRevive();
  virtual void ShowLeaderboard();
  virtual void ShowAchivment();

  // Rewards of the advertising service.
  void VideoRevive();
  void VideoBurgar();
  void RevivePlayer();
  void ReviveViedo();

 private:
  void RequestRewardedVideo(int rewardType);
  void ShowInterstitial();

  bool PlayBtnDisable = false;
  GameDataManager DataManager;
};

}  // namespace fc
