/*
 * Compares saved counters with rising limits and sends the bridge object one message, a kind and
 * an achievement number, for each limit reached. The timer set in Start finds CheckAchievment by
 * its message name, so that text and the one in the message table must stay the same. Of the
 * counters, only the taps are written back.
 */
#include "game/online/AchievmentManager.h"

#include "game/core/GameDataManager.h"
#include "game/core/SettingsKeys.h"
#include "game/shop/StoreSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Messaging.h"
#include "platform/core/SceneObject.h"

namespace fc {

// Found by name at start, so the scene leaves it empty.
void AchievmentManager::Fields(FieldVisitor& v) {
  v.Optional("TeskSocial", TeskSocial);
  v.Optional("shop", shop);
}

const MessageTable& AchievmentManager::Messages() const {
  static const MessageTable table =
      MessageTable(&Component::Messages()).On("CheckAchievment", &AchievmentManager::CheckAchievment);
  return table;
}

void AchievmentManager::Start() {
  InvokeRepeating("CheckAchievment", 5, 3);
  TeskSocial.Set(GetScene().FindByName("TeskSocial"));
}

void AchievmentManager::Report(const char* kind, int number) {
  if (SceneObject* bridge = TeskSocial.Get()) SendMessage(*bridge, kind, number);
}

int AchievmentManager::OwnedCharacters() const {
  const GameDataManager data(GetEngine());
  // A character a spin has won counts once its reel has landed on it: a toast before would tell
  // the prize.
  const SceneObject* shopObject = shop.Get();
  const StoreSystem* store = shopObject ? shopObject->Get<StoreSystem>() : nullptr;
  // 0 stands for no hidden character: the loop starts at 1, so nothing is then left out.
  const int notShown = store ? store->CharacterNotShownYet() : 0;
  int owned = 0;
  for (int n = 1; n <= kCharacterCount; ++n)
    if (n != notShown && data.GetData(keys::OwnedKey(n)) > 0) ++owned;
  return owned;
}

void AchievmentManager::CheckAchievment() {
  GameDataManager data(GetEngine());
  // The limit itself is not enough: 100 taps report nothing, 101 report one step for each of
  // achievements 1 to 3. The counter then restarts at 0, so 250 taps found at one check still make
  // one step.
  if (data.GetData(keys::kTap) > kTapsPerReport) {
    data.SetData(keys::kTap, 0);
    for (int n = 1; n <= 3; ++n) Report("IncrementingAchievement", n);
  }
  const int best = data.GetData(keys::kBestScore);
  // The index gives the number: a best score of 260 passes 50, 150 and 250 and reports
  // achievements 4, 5 and 6.
  for (int i = 0; i < 4; ++i)
    if (best >= kBestScores[i]) Report("UnlockAchievement", 4 + i);
  const int owned = OwnedCharacters();
  for (int i = 0; i < 2; ++i)
    if (owned >= kOwnedCharacters[i]) Report("UnlockAchievement", 8 + i);
  const int earned = data.GetData(keys::kEarnBurger);
  for (int i = 0; i < 3; ++i)
    if (earned >= kBurgersEarned[i]) Report("UnlockAchievement", 10 + i);
}

}  // namespace fc
