#pragma once
// Drives every screen panel: the main menu, the play menu, pause, the game-over panel with its
// revive countdown and the new-record banner, and the side panels beside the run. Panels move
// only through named animation states. The menu flow lives in MenuManager.cpp, the side panels
// (with their tabs, rating, quitting and the tip) in MenuSidePanels.cpp, and the gift timing in
// GiftTimer.h.
#include "game/core/GameDataManager.h"
#include "game/menus/SidePanel.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace fc {

class Animator;

class MenuManager : public Component {
 public:
  FC_COMPONENT(MenuManager)

  ObjectRef MainMenuHolder;
  ObjectRef PlayMenuHolder;
  ObjectRef GameOverMenuHolder;
  ObjectRef BurgerShopMenuHolder;
  // On the burger shop, for a refused purchase: its scene text, with "{}" where the burgers
  // missing go.
  ComponentRef<UiText> BurgersMissingText;
  ObjectRef StoreMenuHolder;
  ObjectRef SettingMenuHolder;
  ObjectRef PauseMenu;
  ComponentRef<UiText> LastScoreText;
  ComponentRef<UiText> BestScoreText;
  ComponentRef<UiText> ScoreText;
  ComponentRef<UiImage> ReviveCircle;
  ComponentRef<UiText> BurgarNumber;
  ComponentRef<UiText> Tip;
  ComponentRef<UiText> FinalScoreText;
  ObjectRef HelpFinger;
  ComponentRef<UiText> ReviveNumberText;
  ComponentRef<UiImage> ShieldIGM;
  ComponentRef<UiImage> TurboIGM;
  ComponentRef<UiText> ShieldNumberIGM;
  ComponentRef<UiText> TurboNumberIGM;
  ObjectRef NewRecord;
  ObjectRef NewRecordFX;
  ObjectRef StoreSystem;
  ObjectRef WinPrizeBTN;
  ObjectRef FreeGiftBTN;
  ObjectRef SettingTabMenu;
  ObjectRef RateUsTabMenu;
  ObjectRef RateUsFirstTabMenu;
  ObjectRef PopUpTabMenu;
  ObjectRef CriditsTabMenu;
  ObjectRef ExitTabMenu;
  ObjectRef AudioManager;
  ComponentRef<UiButton> BurgerReviveBTN;
  ComponentRef<UiButton> VideoReviveBTN;
  ComponentRef<UiButton> WinPrizeButton;
  ComponentRef<UiText> WinPrizeText;
  // The final card's account of the run: the best score after it, and the burgers it picked up.
  ComponentRef<UiText> FinalBestText;
  ComponentRef<UiText> FinalBurgersText;
  // The main menu's play button, which holds the keyboard focus when the menu comes up.
  ComponentRef<UiButton> PlayButton;

  void Fields(FieldVisitor& v) override;
  const MessageTable& Messages() const override;
  void OnActivate() override;
  // A run the player leaves (another window, or minimised) pauses, as the back key would.
  void OnApplicationFocus(bool focused) override;
  // A run whose final card is up when the game closes is over for good: it is posted then.
  void OnApplicationQuit() override { PostRunScore(); }

  virtual void ScoreUpdate();
  virtual Sequence MainMenuGoUp();
  virtual Sequence PlayMenuGoDown();
  virtual void ShowPuwerUps();
  virtual Sequence FadeInShield();
  virtual Sequence FadeInTurbo();
  virtual void HidePuwerUps();
  virtual void RestartMainMenuAnimate();
  virtual void Pause();
  virtual Sequence Resume();
  virtual Sequence Restart();
  virtual Sequence GameOver();
  virtual Sequence ShowNewRecord();
  virtual void SaveGameData();
  virtual Sequence Revive();

  // The panels beside the run.
  virtual int CalculateGiftTime();
  virtual void ResetGiftButtons();
  virtual void BurgerShopEnter();
  // Told before the burger shop opens for a refused purchase: it says how many burgers are missing.
  virtual void BurgersMissing(int missing);
  virtual void BurgerShopExit();
  virtual Sequence BurgerShopClose();
  virtual void StoreEnter();
  virtual void StoreExit();
  virtual Sequence StoreClose();
  virtual void SettingEnter(int type);
  virtual void SettingExit();
  virtual Sequence SettingClose();
  virtual void GoToRate();
  virtual void GoToCridits();
  virtual void GoToExit();
  virtual void GoToSetting();
  virtual void ExitGame();
  virtual void RateUs();
  virtual void setTip();

  // The back key's part in the menus. Each closes its panel when it is open (a panel sliding
  // out is left to go) and says whether it was.
  bool CloseBurgerShop();
  bool CloseStore();
  // With the settings panel up: from the credits, or the rating tab reached from the settings,
  // back to the settings tab; from any other tab the panel closes; the exit confirmation stays.
  // False when the panel is not up.
  bool BackInSettings();
  bool PauseShown() const;

  // Posts the best score to the leaderboard once per run, when the run is over for good (the
  // player restarts, or the game closes) or the player looks at the leaderboard. A game over only marks it due: a
  // revive, even a late video one from the final view, goes on with the same run.
  void PostRunScore();
  // The same when the player looks at the leaderboard, unless a video that may revive the run
  // still plays: the run would go on, and count twice.
  void PostRunScoreForView();

  static constexpr int kExitTab = 4;  // the type of SettingEnter that asks to leave the game
  // From a restart's press to the scene's reload; the game-over card's "Out" slide takes the first part.
  static constexpr float kRestartDelay = 0.5f;
  static constexpr float kCardLeaves = 0.45f;

 private:
  Sequence Activation();
  void HideNewRecord();
  void HideFocus();
  Sequence FadeIn(UiImage* icon, UiText* count);
  void ShowIcon(UiImage* icon, UiText* count, int stock, Sequence (MenuManager::*fade)());
  void ShowOnlyTab(const ObjectRef& tab);
  void PlayOn(Animator* animator, const char* state);
  void SendSound(const char* message);
  void SetText(UiText* label, const std::string& text);
  void SetGiftButtons();
  // The paid-spin button of the game-over card: enabled with "WIN A PRIZE" when the wallet pays
  // for a spin, otherwise disabled with the burgers still missing.
  void ShowSpinPrice();
  static void SetActive(const ObjectRef& ref, bool active);

  Animator* MainMenuAnimator = nullptr;
  Animator* PlayMenuAnimator = nullptr;
  Animator* GameOverMenuAnimator = nullptr;
  SidePanel BurgerShopPanel;
  SidePanel StorePanel;
  SidePanel SettingPanel;
  ComponentRef<UiImage> WhitePage;
  ComponentRef<UiText> LoadingText;
  GameDataManager DataManager;
  bool CancelRevive = false;
  ComponentRef<UiText> NewRecordText;
  SceneObject* NewRecordTransform = nullptr;
  bool NewRecordRegister = false;
  bool RunScoreDue = false;
  bool SettingActive = false;
  std::string burgersMissingFormat_;
  int burgersMissing_ = 0;  // for the next opening of the burger shop
  bool rateFromSettings_ = false;  // the rating tab was reached from the settings tab
};

}  // namespace fc
