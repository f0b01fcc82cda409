#include "game/core/Startup.h"

#include "game/core/GameDataManager.h"
#include "platform/core/Engine.h"

namespace fc {

Sequence Startup::Boot() {
  GetEngine().SetVSync(false);
  GameDataManager data(GetEngine());
  if (data.GetData("GameOpen") == 0) {
    data.SetData("GameOpen", 1);
    data.SetText("LastTimePlayed", kFirstGiftTime);
    data.SetData("MusicVolium", 1);
    data.SetData("VoiceVolium", 1);
    data.SetData("ShieldNumber", 1);
    data.SetData("TurboNumber", 1);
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
  TNumber = TNumber + 1 > 4 ? 0 : TNumber + 1;
}

}  // namespace fc
