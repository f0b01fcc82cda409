/*
 * Keeps the state of a run and turns messages into actions on the character, the menus, the saved
 * data and the ads. Messages() maps each name to a method, which checks whether the action is
 * allowed and then starts sequences on the player or the menu manager, or passes the request on.
 * The score, stage, price and flags are static, shared by all code that reads them, and Start sets
 * them afresh. A revive is either paid for in burgers or earned by a video, and both ways end in
 * the same two sequences.
 */
#include "game/run/GameManager.h"

#include "game/core/RunTuning.h"
#include "game/core/SettingsKeys.h"
#include "game/menus/MenuManager.h"
#include "game/online/AdManager.h"
#include "game/online/OnlineAddress.h"
#include "game/player/MyPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Messaging.h"
#include "platform/services/System.h"

namespace fc {

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

GameManager* GameManager::instance = nullptr;

void GameManager::RegisterStatics() {
  StaticValues& s = StaticValues::Instance();
  // These are addresses of static members, so they stay valid while no GameManager exists.
  s.Register("GameManager.instance", &instance);
  s.Register("GameManager.Score", &Score);
  s.Register("GameManager.Stage", &Stage);
  s.Register("GameManager.Enable", &Enable);
  s.Register("GameManager.InMenu", &InMenu);
  s.Register("GameManager.ReviveNumber", &ReviveNumber);
  s.Register("GameManager.ReviveVideo", &ReviveVideo);
  s.Register("GameManager.InGameOver", &InGameOver);
}

void GameManager::Fields(FieldVisitor& v) {
  v("Player", Player);
  v("MenuManager", MenuManager);
  v("FirstScene", FirstScene);
  v("AndroidRateURL", AndroidRateURL);
  v("iOSRateURL", iOSRateURL);
}

const MessageTable& GameManager::Messages() const {
  // Built once, on the first call, and shared by all instances. Mind the similar names:
  // "ReviveViedo" asks for a video, while "VideoRevive" is the reward that comes after it.
  static const MessageTable table = MessageTable(&Component::Messages())
                                        .On("GameStart", &GameManager::GameStart)
                                        .On("Revive", &GameManager::Revive)
                                        .On("Pause", &GameManager::Pause)
                                        .On("Resume", &GameManager::Resume)
                                        .On("Restart", &GameManager::Restart)
                                        .On("GameOver", &GameManager::GameOver)
                                        .On("OpenURL", &GameManager::OpenURL)
                                        .On("Share", &GameManager::Share)
                                        .On("SetTurbo", &GameManager::SetTurbo)
                                        .On("SetShield", &GameManager::SetShield)
                                        .On("WatchVideoBurgar", &GameManager::WatchVideoBurgar)
                                        .On("WatchVideoRevive", &GameManager::WatchVideoRevive)
                                        .On("ShowLeaderboard", &GameManager::ShowLeaderboard)
                                        .On("ShowAchivment", &GameManager::ShowAchivment)
                                        .On("RevivePlayer", &GameManager::RevivePlayer)
                                        .On("ReviveViedo", &GameManager::ReviveViedo)
                                        // The advertising side's rewards, after a video watched to the end.
                                        .On("VideoRevive", &GameManager::VideoRevive)
                                        .On("VideoBurgar", &GameManager::VideoBurgar);
  return table;
}

void GameManager::OnActivate() { instance = this; }

void GameManager::OnRemoved() {
  // If another manager has become active before this one is removed, `instance` already points to
  // that one and must be kept.
  if (instance == this) instance = nullptr;
}

void GameManager::Start() {
  // Statics outlive the scene, so without these lines a new run would begin with the last run's
  // score, price and flags.
  Score = 0;
  Stage = 0;
  Enable = false;
  InMenu = false;
  ReviveNumber = RunTuning::Of(GetEngine()).firstRevivePrice;
  ReviveVideo = 0;
  InGameOver = false;
  RunState::Burgers = 0;
  // The handlers below reach the wallet and the stocks through DataManager, so they depend on
  // Start having run.
  DataManager = GameDataManager(GetEngine());
  // The rating pages are the deployment's (online.json); the scene's fields stand in only where it
  // names none.
  if (std::string page = OnlineSetting(GetEngine(), "ratePageAndroid"); !page.empty()) AndroidRateURL = page;
  if (std::string page = OnlineSetting(GetEngine(), "ratePageOther"); !page.empty()) iOSRateURL = page;
}

void GameManager::Update() {
  const RunTuning& tuning = RunTuning::Of(GetEngine());
  // Worked out from the score on each update and capped at lastStage, so a value written to Stage
  // elsewhere does not last.
  Stage = std::min(Score / tuning.floorsPerStage, tuning.lastStage);
  // While the run takes every click as a flap, the pointer has nothing to point at.
  GetEngine().SetCursorHidden(Enable && !InMenu && !InGameOver);
}

void GameManager::GameStart() {
  // While the start is under way a further press is dropped. Otherwise it would start the
  // sequences again and count another game played.
  if (PlayBtnDisable) return;
  fc::MenuManager* menu = MenuManager.Get();
  MyPlayer* player = Player.Get();
  if (menu) menu->StartSequence(menu->MainMenuGoUp());
  if (player) player->StartSequence(player->GameStart());
  if (menu) menu->StartSequence(menu->PlayMenuGoDown());
  StartSequence(SceneDeactive());
  DataManager.AddData(keys::kGamePlayed, 1);
}

// Keeps GameStart locked for 1.6 seconds, then unlocks it and switches the opening scenery off.
Sequence GameManager::SceneDeactive() {
  PlayBtnDisable = true;
  co_await Wait(1.6f);
  PlayBtnDisable = false;
  if (SceneObject* decoration = FirstScene.Get()) decoration->SetActive(false);
}

void GameManager::Revive() {
  // The revive button stays up while its panel slides away: a second press must not pay again.
  if (!InGameOver) return;
  // ReviveNumber is the price of the next revive in burgers, not a count. A wallet that holds
  // exactly the price is enough.
  if (DataManager.GetBurgar() < ReviveNumber) return;
  const RunTuning& tuning = RunTuning::Of(GetEngine());
  // Once the price has reached the limit, no more revives are sold in this run, however full the
  // wallet is.
  if (ReviveNumber >= tuning.revivePriceLimit) return;
  // The current price is taken before it is raised. At a price of 10 and a factor of 2, this
  // revive costs 10 and the next one 20.
  DataManager.TakeBurgar(ReviveNumber);
  ReviveNumber *= tuning.revivePriceFactor;
  if (MyPlayer* player = Player.Get()) player->StartSequence(player->Revive());
  if (fc::MenuManager* menu = MenuManager.Get()) menu->StartSequence(menu->Revive());
}

void GameManager::VideoRevive() {
  // A video runs on while the countdown goes on, and may end after the final view is up or after
  // a revive already brought the character back: it revives only a character that is still down.
  if (!InGameOver || !MyPlayer::isDead) return;
  // Only a video watched to the end counts toward the run's video revives, not the press that asked for it.
  RevivePlayer();
  // Runs the same sequences as a paid revive, but leaves the wallet and the price of the next
  // revive as they are.
  if (MyPlayer* player = Player.Get()) player->StartSequence(player->Revive());
  if (fc::MenuManager* menu = MenuManager.Get()) menu->StartSequence(menu->Revive());
  LogInfo("revive");
}

void GameManager::VideoBurgar() {
  // Does not look at the state of the run, so the reward is credited whenever the video ends.
  DataManager.GiveBurgar(RunTuning::Of(GetEngine()).videoBurgers);
  LogInfo("give burger");
}

void GameManager::Pause() {
  if (fc::MenuManager* menu = MenuManager.Get()) menu->Pause();
  ShowInterstitial();
}

void GameManager::Resume() {
  if (fc::MenuManager* menu = MenuManager.Get()) menu->StartSequence(menu->Resume());
}

void GameManager::Restart() {
  ShowInterstitial();
  if (fc::MenuManager* menu = MenuManager.Get()) menu->StartSequence(menu->Restart());
}

void GameManager::GameOver() {
  if (fc::MenuManager* menu = MenuManager.Get()) menu->StartSequence(menu->GameOver());
}

void GameManager::StockUsed() {
  if (fc::MenuManager* menu = MenuManager.Get()) menu->ShowPuwerUps();
}

void GameManager::OpenURL(int type) {
  // Type 0, the rating page, is the one link handled here; other values do nothing.
  if (type != 0) return;
  System* system = GetEngine().GetService<System>();
  if (!system) return;
  // iOSRateURL serves each platform other than Android, which is why Start fills it from
  // "ratePageOther".
  system->OpenLink(system->GetPlatform() == Platform::Android ? AndroidRateURL : iOSRateURL);
}

void GameManager::SetTurbo() {
  // With none in stock the press does nothing. The stock is read here but not lowered.
  if (DataManager.GetData(keys::kTurboNumber) <= 0) return;
  if (MyPlayer* player = Player.Get()) player->StartSequence(player->TurboStart());
}

void GameManager::SetShield() {
  if (DataManager.GetData(keys::kShieldNumber) <= 0) return;
  if (MyPlayer* player = Player.Get()) player->StartSequence(player->ShieldStart());
}

// Revives nobody: it counts the run's video revives. VideoRevive calls it once a reward has been
// accepted.
void GameManager::RevivePlayer() { ++ReviveVideo; }

// These three ask for a video and differ in the reward they name. They grant nothing themselves;
// that happens in VideoBurgar and VideoRevive.
void GameManager::WatchVideoBurgar() { RequestRewardedVideo(keys::kRewardBurgers); }
void GameManager::WatchVideoRevive() { RequestRewardedVideo(keys::kRewardReviveOffer); }
void GameManager::ReviveViedo() { RequestRewardedVideo(keys::kRewardRevive); }

void GameManager::ShowLeaderboard() {
  // The run's score is posted before the board is asked for. In a scene without the "TeskSocial"
  // object the score is still posted, but no message goes out.
  if (fc::MenuManager* menu = MenuManager.Get()) menu->PostRunScoreForView();
  if (SceneObject* social = GetScene().FindByName("TeskSocial")) SendMessage(*social, "ShowLeaderboard");
}

void GameManager::ShowAchivment() {
  if (SceneObject* social = GetScene().FindByName("TeskSocial")) SendMessage(*social, "ShowAchievement");
}

void GameManager::ShowInterstitial() { AdManager::ShowInterstitial(GetEngine()); }

void GameManager::RequestRewardedVideo(int rewardType) { AdManager::ShowRewardedVideo(GetEngine(), rewardType); }

}  // namespace fc
