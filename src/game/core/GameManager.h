#pragma once
// The run controller: the run's shared state, and the buttons of the play menu and the game-over
// screen. It starts the character's and the menus' sequences; it does little itself.
#include "game/core/GameDataManager.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"

namespace fc {

class MyPlayer;
class MenuManager;

class GameManager : public Component {
 public:
  FC_COMPONENT(GameManager)
  GameManager();
  ~GameManager() override;

  // The run's state, shared by every component of the game scene; reset when the scene starts.
  static GameManager* instance;
  static int Score;
  static int Stage;
  static bool Enable;
  static bool InMenu;
  static int ReviveNumber;
  static int ReviveVideo;
  static bool InGameOver;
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
  virtual void GameOver();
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

  static constexpr int kMaxBurgerRevivePrice = 2600;

 private:
  void RequestRewardedVideo(int rewardType);
  void ShowInterstitial();

  bool PlayBtnDisable = false;
  GameDataManager DataManager;
};

}  // namespace fc
