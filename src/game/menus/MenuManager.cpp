/*
 * Runs the flow of screens around a run: it fills labels from the stored data and RunState, plays
 * named animator states to slide panels, and spaces the steps with waits inside sequences.
 * Activation() comes first, since it sets up the data manager, the animators and the side panels
 * that the other methods use. GameOver() saves the score and counts down while Revive(), running
 * beside it, stops the count through CancelRevive. The InMenu and InGameOver flags of RunState
 * tell the paused and game-over states apart. A finished run's score is only marked due when
 * saved, and PostRunScore() later sends it on.
 */
#include "game/menus/MenuManager.h"

#include "game/core/RunState.h"
#include "game/core/RunTuning.h"
#include "game/core/SettingsKeys.h"
#include "game/player/MyPlayer.h"
#include "game/shop/ShopTable.h"
#include "game/shop/StoreSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Messaging.h"
#include "platform/services/AdService.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace fc {
namespace {

// Gives null both for an empty holder and for one without an animator; PlayOn() accepts null, so
// callers need no check.
Animator* AnimatorOf(const ObjectRef& holder) {
  SceneObject* o = holder.Get();
  return o ? o->Get<Animator>() : nullptr;
}

// Every button of `panel`'s tree takes presses, or lets them through to what lies beneath.
void SetPressable(SceneObject* panel, bool on) {
  if (!panel) return;
  if (UiButton* b = panel->Get<UiButton>()) b->SetPressable(on);
  for (SceneObject* child : panel->Children()) SetPressable(child, on);
}

// Reads the whole colour and writes it back with a new alpha, so the visual keeps its tint.
void SetAlpha(AnimatedVisual* visual, float alpha) {
  if (!visual) return;
  Color c = visual->VisualColor();
  c.a = alpha;
  visual->SetVisualColor(c);
}

}  // namespace

void MenuManager::Fields(FieldVisitor& v) {
  v("MainMenuHolder", MainMenuHolder);
  v("PlayMenuHolder", PlayMenuHolder);
  v("GameOverMenuHolder", GameOverMenuHolder);
  v("BurgerShopMenuHolder", BurgerShopMenuHolder);
  // The one field visited as optional: BurgerShopEnter() skips the label when it is not there.
  v.Optional("BurgersMissingText", BurgersMissingText);
  v("StoreMenuHolder", StoreMenuHolder);
  v("SettingMenuHolder", SettingMenuHolder);
  v("PauseMenu", PauseMenu);
  v("LastScoreText", LastScoreText);
  v("BestScoreText", BestScoreText);
  v("ScoreText", ScoreText);
  v("ReviveCircle", ReviveCircle);
  v("BurgarNumber", BurgarNumber);
  v("Tip", Tip);
  v("FinalScoreText", FinalScoreText);
  v("HelpFinger", HelpFinger);
  v("ReviveNumberText", ReviveNumberText);
  v("ShieldIGM", ShieldIGM);
  v("TurboIGM", TurboIGM);
  v("ShieldNumberIGM", ShieldNumberIGM);
  v("TurboNumberIGM", TurboNumberIGM);
  v("NewRecord", NewRecord);
  v("NewRecordFX", NewRecordFX);
  v("StoreSystem", StoreSystem);
  v("WinPrizeBTN", WinPrizeBTN);
  v("FreeGiftBTN", FreeGiftBTN);
  v("SettingTabMenu", SettingTabMenu);
  v("RateUsTabMenu", RateUsTabMenu);
  v("RateUsFirstTabMenu", RateUsFirstTabMenu);
  v("PopUpTabMenu", PopUpTabMenu);
  v("CriditsTabMenu", CriditsTabMenu);
  v("ExitTabMenu", ExitTabMenu);
  v("AudioManager", AudioManager);
  v("BurgerReviveBTN", BurgerReviveBTN);
  v("VideoReviveBTN", VideoReviveBTN);
  v("WinPrizeButton", WinPrizeButton);
  v("WinPrizeText", WinPrizeText);
  v("FinalBestText", FinalBestText);
  v("FinalBurgersText", FinalBurgersText);
  v("PlayButton", PlayButton);
}

// The table is built on the first call, chained to the base component's, and shared by all
// instances. It holds member pointers, so a renamed method needs its entry changed, while the
// quoted name must stay as its senders spell it.
const MessageTable& MenuManager::Messages() const {
  static const MessageTable table = MessageTable(&Component::Messages())
                                        .On("ScoreUpdate", &MenuManager::ScoreUpdate)
                                        .On("Pause", &MenuManager::Pause)
                                        .On("Resume", &MenuManager::Resume)
                                        .On("Restart", &MenuManager::Restart)
                                        .On("RestartMainMenuAnimate", &MenuManager::RestartMainMenuAnimate)
                                        .On("ResetGiftButtons", &MenuManager::ResetGiftButtons)
                                        .On("BurgerShopEnter", &MenuManager::BurgerShopEnter)
                                        .On("BurgersMissing", &MenuManager::BurgersMissing)
                                        .On("BurgerShopExit", &MenuManager::BurgerShopExit)
                                        .On("StoreEnter", &MenuManager::StoreEnter)
                                        .On("StoreExit", &MenuManager::StoreExit)
                                        .On("SettingEnter", &MenuManager::SettingEnter)
                                        .On("SettingExit", &MenuManager::SettingExit)
                                        .On("GoToRate", &MenuManager::GoToRate)
                                        .On("GoToCridits", &MenuManager::GoToCridits)
                                        .On("GoToExit", &MenuManager::GoToExit)
                                        .On("GoToSetting", &MenuManager::GoToSetting)
                                        .On("ExitGame", &MenuManager::ExitGame)
                                        .On("RateUs", &MenuManager::RateUs);
  return table;
}

void MenuManager::OnActivate() { StartSequence(Activation()); }

Sequence MenuManager::Activation() {
  // The first tick comes half a second later, after the data manager it reads has been assigned on
  // the next line.
  InvokeRepeating("ScoreUpdate", 0.5f, 0.5f);
  DataManager = GameDataManager(GetEngine());
  SetText(LastScoreText.Get(), std::to_string(DataManager.GetData(keys::kLastScore)));
  SetText(BestScoreText.Get(), std::to_string(DataManager.GetData(keys::kBestScore)));
  SetText(BurgarNumber.Get(), std::to_string(DataManager.GetBurgar()));
  MainMenuAnimator = AnimatorOf(MainMenuHolder);
  PlayMenuAnimator = AnimatorOf(PlayMenuHolder);
  GameOverMenuAnimator = AnimatorOf(GameOverMenuHolder);
  BurgerShopPanel.Bind(*this, BurgerShopMenuHolder);
  StorePanel.Bind(*this, StoreMenuHolder);
  SettingPanel.Bind(*this, SettingMenuHolder);
  PlayOn(MainMenuAnimator, "Idle");
  // The banner's label is kept for its alpha and the banner object for its scale; ShowNewRecord()
  // and HideNewRecord() change both together.
  if (SceneObject* banner = NewRecord.Get()) {
    if (UiText* label = banner->GetInChildren<UiText>()) NewRecordText.Bind(&label->Object());
    NewRecordTransform = banner;
  }
  if (SceneObject* white = GetScene().FindByName("WhitePage")) WhitePage.Bind(white);
  if (SceneObject* loading = GetScene().FindByName("LoadingText")) LoadingText.Bind(loading);
  // Waits only if the white page is still at least partly visible; the loading label is cleared in
  // either case.
  if (UiImage* white = WhitePage.Get(); white && white->color.a > 0) co_await Wait(0.5f);
  SetAlpha(LoadingText.Get(), 0);
  // Enter or Space starts a run at once; a tap or click anywhere hides the focus again.
  if (UiSystem* ui = GetEngine().GetService<UiSystem>(); ui && PlayButton.Get()) ui->Focus(*PlayButton.Get());
  setTip();
  // A player who rated is not asked again, by either prompt.
  const int played = DataManager.GetData(keys::kGamePlayed);
  const bool rated = DataManager.GetData(keys::kRateClick) != 0;
  // The numbers index the tab list in SettingEnter(): 2 is RateUsFirstTabMenu, 1 is RateUsTabMenu.
  // The counts must match exactly, so 3 games open the first prompt and 4 open none.
  if (played == 3 && !rated) SettingEnter(2);
  if ((played == 15 || played == 33 || played == 60) && !rated) SettingEnter(1);
}

// Polled every half second, so the floor and burger labels can trail the real values by that long.
void MenuManager::ScoreUpdate() {
  SetText(ScoreText.Get(), "FLOOR: " + std::to_string(RunState::Score));
  SetText(BurgarNumber.Get(), std::to_string(DataManager.GetBurgar()));
  // The card's paid-spin caption follows the wallet, which a spin, a video or the shop may change
  // while the card is up.
  if (RunState::InGameOver) ShowSpinPrice();
}

void MenuManager::HideFocus() {
  if (UiSystem* ui = GetEngine().GetService<UiSystem>()) ui->HideFocus();
}

Sequence MenuManager::MainMenuGoUp() {
  // In a run Space flaps: the focus rests on nothing until the player moves it.
  HideFocus();
  // The run has begun under the menu as it slides away: a tap where one of its buttons passes
  // is a flap, never a visit to the settings.
  SetPressable(MainMenuHolder.Get(), false);
  PlayOn(MainMenuAnimator, "Start");
  // Gives the slide a second to play before the menu is deactivated.
  co_await Wait(1);
  SetActive(MainMenuHolder, false);
  // Undoes the block once the menu is hidden, so its buttons work when it is next activated.
  SetPressable(MainMenuHolder.Get(), true);
}

// Counted from the call, the play menu slides in at 0.5 seconds, the power-up icons and the finger
// appear at 1, and the finger goes at 4.5.
Sequence MenuManager::PlayMenuGoDown() {
  co_await Wait(0.5f);
  PlayOn(PlayMenuAnimator, "Come");
  co_await Wait(0.5f);
  ShowPuwerUps();
  SetActive(HelpFinger, true);
  co_await Wait(3.5f);
  SetActive(HelpFinger, false);
}

void MenuManager::ShowIcon(UiImage* icon, UiText* count, int stock, Sequence (MenuManager::*fade)()) {
  if (stock >= 1) {
    if (icon) icon->SetEnabled(true);
    if (count) count->SetEnabled(true);
    // The call goes through a pointer to a virtual method, so an override of FadeInShield() or
    // FadeInTurbo() is the one that runs.
    StartSequence((this->*fade)());
  } else {
    if (icon) icon->SetEnabled(false);
    if (count) count->SetEnabled(false);
  }
}

void MenuManager::ShowPuwerUps() {
  SetText(ShieldNumberIGM.Get(), std::to_string(DataManager.GetData(keys::kShieldNumber)));
  SetText(TurboNumberIGM.Get(), std::to_string(DataManager.GetData(keys::kTurboNumber)));
  ShowIcon(ShieldIGM.Get(), ShieldNumberIGM.Get(), DataManager.GetData(keys::kShieldNumber),
           &MenuManager::FadeInShield);
  ShowIcon(TurboIGM.Get(), TurboNumberIGM.Get(), DataManager.GetData(keys::kTurboNumber), &MenuManager::FadeInTurbo);
}

Sequence MenuManager::FadeIn(UiImage* icon, UiText* count) {
  if (!icon) co_return;
  // Adds a fixed step per frame, not per second: from alpha 0 it takes about 20 frames. The icon's
  // alpha alone ends the loop. After a revive the icon is already opaque, so it shows at once
  // without a fade.
  while (icon->color.a < 1) {
    icon->color.a += 0.05f;
    if (count) count->color.a += 0.05f;
    co_await NextFrame();
  }
}

Sequence MenuManager::FadeInShield() { return FadeIn(ShieldIGM.Get(), ShieldNumberIGM.Get()); }
Sequence MenuManager::FadeInTurbo() { return FadeIn(TurboIGM.Get(), TurboNumberIGM.Get()); }

void MenuManager::HidePuwerUps() {
  // Disables the components but leaves their colours alone, which is why ShowPuwerUps() need not
  // fade them in again.
  for (Component* c :
       std::initializer_list<Component*>{ShieldIGM.Get(), ShieldNumberIGM.Get(), TurboIGM.Get(), TurboNumberIGM.Get()})
    if (c) c->SetEnabled(false);
}

void MenuManager::RestartMainMenuAnimate() { PlayOn(MainMenuAnimator, "Idle"); }

void MenuManager::OnApplicationFocus(bool focused) {
  // Regaining the focus does nothing, so the pause lasts until Resume(). A run already paused or
  // on its game-over card is left as it is.
  if (!focused && RunState::Enable && !RunState::InGameOver && !RunState::InMenu) Pause();
}

void MenuManager::Pause() {
  // Stays at 0 until Resume() or Restart() sets it back to 1.
  GetEngine().SetTimeScale(0);
  RunState::InMenu = true;
  SetActive(PauseMenu, true);
  SendSound("ButtonClick");
}

// Asks the card itself rather than InMenu, which stays set for a frame after Resume() has hidden
// the card.
bool MenuManager::PauseShown() const {
  const SceneObject* pause = PauseMenu.Get();
  return pause && pause->ActiveSelf();
}

Sequence MenuManager::Resume() {
  GetEngine().SetTimeScale(1);
  SetActive(PauseMenu, false);
  HideFocus();
  // InMenu holds for one more frame, so code that checks it in the frame of the resuming press
  // still finds the menu up.
  co_await NextFrame();
  RunState::InMenu = false;
  SendSound("ButtonClick");
}

Sequence MenuManager::Restart() {
  // Has an effect only if a game over has marked the score due; it comes before the waits and the
  // scene load.
  PostRunScore();
  GetEngine().SetTimeScale(1);
  SendSound("ButtonClick");
  // The loading label shows on the game, never over a card and its button: the game-over card
  // slides away first, the pause card goes at once.
  SetActive(PauseMenu, false);
  // The whole delay is the same either way: with the game-over card up, 0.45 seconds go to its
  // slide and 0.05 to the label; otherwise the label gets the full 0.5.
  float left = kRestartDelay;
  if (const SceneObject* card = GameOverMenuHolder.Get(); card && card->ActiveSelf()) {
    PlayOn(GameOverMenuAnimator, "Out");
    co_await Wait(kCardLeaves);
    left -= kCardLeaves;
  }
  SetAlpha(LoadingText.Get(), 1);
  co_await Wait(left);
  GetEngine().LoadScene(1);
}

void MenuManager::SetGiftButtons() {
  // CalculateGiftTime() returns 1 when a free spin is due and 0 when not, so just one of the two
  // buttons is active.
  const bool freeGift = CalculateGiftTime() != 0;
  SetActive(WinPrizeBTN, !freeGift);
  SetActive(FreeGiftBTN, freeGift);
}

Sequence MenuManager::GameOver() {
  // A revive that came after the last countdown ended (a late video) must not cancel this one.
  CancelRevive = false;
  HidePuwerUps();
  RunState::InGameOver = true;
  SetActive(GameOverMenuHolder, true);
  SetText(FinalScoreText.Get(), std::to_string(RunState::Score));
  // Below the limit the label shows ReviveNumber itself; at the limit or above, the burger button
  // is disabled and the label left blank.
  if (RunState::ReviveNumber < RunTuning::Of(GetEngine()).revivePriceLimit) {
    SetText(ReviveNumberText.Get(), std::to_string(RunState::ReviveNumber));
  } else {
    if (UiButton* b = BurgerReviveBTN.Get()) b->SetInteractable(false);
    SetText(ReviveNumberText.Get(), "");
  }
  if (RunState::ReviveVideo >= RunTuning::Of(GetEngine()).videoRevivesPerRun)
    if (UiButton* b = VideoReviveBTN.Get()) b->SetInteractable(false);
  ShowSpinPrice();
  SetGiftButtons();
  PlayOn(PlayMenuAnimator, "GoUp");
  co_await Wait(0.5f);
  PlayOn(GameOverMenuAnimator, "Come");
  co_await Wait(0.5f);
  SendSound("GameOver");
  co_await Wait(0.5f);
  // Must come before SaveGameData(), which raises the stored best. With a best of 40 and a score
  // of 52 the flag is set, then 52 is stored; an equal score is no record. A revive leaves the
  // flag set, so the banner still shows when the run finally ends.
  if (DataManager.GetData(keys::kBestScore) < RunState::Score) NewRecordRegister = true;
  // Saved before the countdown, so the score is kept whatever the player then chooses.
  SaveGameData();
  UiImage* ring = ReviveCircle.Get();
  const AdService* ads = GetEngine().GetService<AdService>();
  while (ring && ring->fillAmount < 1 && !CancelRevive) {
    // The countdown waits behind a full-screen ad, and while the window is away, as a run pauses
    // then: a player back from the video that revives, or from another window, must not find the
    // run given up.
    const bool watched = GetEngine().Focused() && (!ads || !ads->ShowsFullScreen());
    // At 0.21 a second an empty ring fills in about 4.8 seconds.
    if (watched) ring->fillAmount += 0.21f * Time().deltaTime;
    co_await NextFrame();
  }
  co_await Wait(0.1f);
  // Checked after the short wait too, so a revive arriving just as the ring fills still counts.
  if (CancelRevive) {
    CancelRevive = false;
    // The countdown starts from whatever fill it finds, so the ring is emptied for the next game
    // over.
    if ((ring = ReviveCircle.Get())) ring->fillAmount = 0;
    co_return;
  }
  if (NewRecordRegister) {
    // Runs as its own sequence, so the final card slides in without waiting for the banner.
    StartSequence(ShowNewRecord());
    NewRecordRegister = false;
  }
  SetText(FinalBestText.Get(), "BEST " + std::to_string(DataManager.GetData(keys::kBestScore)));
  SetText(FinalBurgersText.Get(), "+" + std::to_string(RunState::Burgers));
  PlayOn(GameOverMenuAnimator, "Come2");
}

void MenuManager::ShowSpinPrice() {
  // A spin's burger prize is in the wallet before its reel lands; the caption leaves it out till then.
  const int wallet = WalletShown(GetEngine(), StoreSystem.Get());
  const int spinPrice = ShopTable::Of(GetEngine()).spinPrice;
  // With a price of 100, a wallet of 30 disables the button and shows 70 to go, while a wallet of
  // exactly 100 enables it. The subtraction is done in 64 bits so that it cannot overflow.
  if (UiButton* b = WinPrizeButton.Get()) b->SetInteractable(wallet >= spinPrice);
  SetText(WinPrizeText.Get(),
          wallet < spinPrice ? std::to_string(int64_t{spinPrice} - wallet) + " BURGER \nTO GO" : "WIN A PRIZE");
}

Sequence MenuManager::ShowNewRecord() {
  SetAlpha(NewRecordText.Get(), 1);
  if (NewRecordTransform) {
    Vec3 scale = NewRecordTransform->Local().scale;
    scale.x = -1.5f;
    NewRecordTransform->SetLocalScale(scale);
    // The width grows from -1.5, mirrored, through zero in steps of 0.15. The 17th frame
    // overshoots to about 1.05, so it is set to exactly 1 afterwards.
    while (NewRecordTransform->Local().scale.x < 1) {
      scale.x += 0.15f;
      NewRecordTransform->SetLocalScale(scale);
      co_await NextFrame();
    }
    scale.x = 1;
    NewRecordTransform->SetLocalScale(scale);
  }
  SetActive(NewRecordFX, true);
}

void MenuManager::HideNewRecord() {
  SetAlpha(NewRecordText.Get(), 0);
  if (NewRecordTransform) {
    Vec3 scale = NewRecordTransform->Local().scale;
    scale.x = 0;
    NewRecordTransform->SetLocalScale(scale);
  }
  SetActive(NewRecordFX, false);
}

void MenuManager::SaveGameData() {
  DataManager.SetData(keys::kLastScore, RunState::Score);
  // The best only ever rises here: with a best of 52, a score of 40 changes the last score alone.
  if (DataManager.GetData(keys::kBestScore) < RunState::Score) DataManager.SetData(keys::kBestScore, RunState::Score);
  RunScoreDue = true;
}

void MenuManager::PostRunScoreForView() {
  const AdService* ads = GetEngine().GetService<AdService>();
  // While an ad is up the score stays marked due, so a later call can still post it.
  if (!ads || !ads->ShowsFullScreen()) PostRunScore();
}

void MenuManager::PostRunScore() {
  // Repeated calls after one game over stop here until SaveGameData() marks a score again. What is
  // sent is the stored best, not this run's score.
  if (!RunScoreDue) return;
  RunScoreDue = false;
  if (SceneObject* social = GetScene().FindByName("TeskSocial"))
    SendMessage(*social, "PostLeaderboardScore", DataManager.GetData(keys::kBestScore));
}

Sequence MenuManager::Revive() {
  HideFocus();
  SendSound("Revive");
  // A late video can revive from the final view, where the banner may already be up.
  HideNewRecord();
  // Ends the countdown in GameOver(), which then returns before the final card. If that has
  // already finished, the flag waits to be cleared by the next game over.
  CancelRevive = true;
  RunState::InGameOver = false;
  PlayOn(GameOverMenuAnimator, "Out");
  if (UiImage* ring = ReviveCircle.Get()) ring->fillAmount = 0;
  // Lets the card slide out before the play menu returns and the card is deactivated.
  co_await Wait(0.7f);
  PlayOn(PlayMenuAnimator, "Come");
  ShowPuwerUps();
  SetActive(GameOverMenuHolder, false);
}

void MenuManager::SetActive(const ObjectRef& ref, bool active) {
  if (SceneObject* o = ref.Get()) o->SetActive(active);
}

void MenuManager::PlayOn(Animator* animator, const char* state) {
  if (animator) animator->Play(state);
}

void MenuManager::SendSound(const char* message) {
  if (SceneObject* audio = AudioManager.Get()) SendMessage(*audio, message);
}

void MenuManager::SetText(UiText* label, const std::string& text) {
  if (label) label->SetText(text);
}

}  // namespace fc
