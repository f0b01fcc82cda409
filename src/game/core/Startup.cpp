/*
 * Seeds the saved data on a first run and moves on to the game scene after a wait, while the
 * overlay's label cycles through its texts on a repeating message.
 */
#include "game/core/Startup.h"

#include "game/core/GameDataManager.h"
#include "game/core/SettingsKeys.h"
#include "platform/core/Engine.h"

namespace fc {

Sequence Startup::Boot() {
  GetEngine().SetVSync(false);
  GameDataManager data(GetEngine());
  // A flag of 0 means nothing has been seeded; setting it to 1 keeps later boots from overwriting
  // the player's values.
  if (data.GetData(keys::kGameOpen) == 0) {
    data.SetData(keys::kGameOpen, 1);
    data.SetText(keys::kLastTimePlayed, kFirstGiftTime);
    data.SetData(keys::kMusicVolium, 1);
    data.SetData(keys::kVoiceVolium, 1);
    data.SetData(keys::kShieldNumber, 1);
    data.SetData(keys::kTurboNumber, 1);
  }
  co_await Wait(2);
  GetEngine().LoadScene(kGameScene);
}

void StartupCanvas::Start() { GetScene().KeepAcrossLoads(Object()); }

const MessageTable& LoadingText::Messages() const {
  static const MessageTable table = MessageTable(&Component::Messages()).On("ShowText", &LoadingText::ShowText);
  return table;
}

void LoadingText::Start() {
  InvokeRepeating("ShowText", 1, 0.1f);
  texts = {"LOADING", "LOADING.", "LOADING..", "LOADING...", "LOADING...."};
  T.Bind(&Object());
}

void LoadingText::ShowText() {
  if (UiText* label = T.Get()) label->SetText(texts[TNumber]);
  // Runs 0, 1, 2, 3, 4 and back to 0, since 4 + 1 > 4, so the index stays within the five texts.
  TNumber = TNumber + 1 > 4 ? 0 : TNumber + 1;
}

}  // namespace fc
