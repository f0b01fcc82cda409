// The gift shop: a one-reel slot machine that wins a character not owned yet, or burgers once
// the machine has none left to give. A spin is free on the gift timer and paid otherwise.
//
// The spin's payment and its prize are written together before the reel moves, so that a game
// closed mid-spin never keeps the burgers or the free spin without the prize; the reel then
// only shows what was won.
#include <algorithm>
#include <array>
#include <vector>

#include "game/core/CharacterCatalogue.h"
#include "game/core/SettingsKeys.h"
#include "game/menus/GiftTimer.h"
#include "game/shop/ShopTable.h"
#include "game/shop/StoreSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/services/DateTime.h"
#include "platform/services/System.h"

namespace fc {
namespace {

constexpr int kPaidSpin = 0;
constexpr int kFreeSpin = 1;
// The reel row each prize lands on, by character number (0: burgers); any other lands on row 20.
constexpr std::array<int, 30> kLandingRows = {29, 24, 24, 25, 21, 23, 28, 21, 21, 24, 28, 25, 23, 22, 23,
                                              24, 26, 26, 26, 28, 25, 27, 27, 27, 22, 22, 22, 25, 28, 23};
constexpr int kOtherRow = 20;
// On the first spin ever, phones of one platform are shown this candidate.
constexpr int kFirstSpinCandidate = 23;
constexpr size_t kBurgerPicture = 33;
constexpr float kReelPace = 1.2f;
constexpr float kReelLanding = 2;
// The prize stays up this long once its name shows, time to read it and to watch the wallet count.
constexpr float kWinShown = 3.2f;

void SetActive(const ObjectRef& ref, bool active) {
  if (SceneObject* o = ref.Get()) o->SetActive(active);
}

void SetText(const ComponentRef<UiText>& label, const std::string& text) {
  if (UiText* t = label.Get()) t->SetText(text);
}

}  // namespace

int StoreSystem::ReelRow(int prize) {
  return prize >= 0 && prize < static_cast<int>(kLandingRows.size()) ? kLandingRows[prize] : kOtherRow;
}

bool StoreSystem::GiftShopUp() const {
  const SceneObject* menu = GiftShopMenu.Get();
  return menu && menu->ActiveSelf();
}

int StoreSystem::CalculateGiftTime() {
  return FreeGiftDue(ShopTable::Of(GetEngine()), DataManager.GetData(keys::kCharacterGift),
                     DataManager.GetText(keys::kLastTimePlayed), LocalNow())
             ? 1
             : 0;
}

void StoreSystem::PlayGift(const char* state) {
  if (GiftShopAnimator) GiftShopAnimator->Play(state);
}

void StoreSystem::GiftShopEnter() {
  Sound("ButtonClick");
  SetActive(GiftShopMenu, true);
  const bool free = CalculateGiftTime() != 0;
  SetActive(FreeGiftBTN, free);
  SetActive(GiftBTN, !free);
  SetText(GiftShopText, free ? "FREE GIFT" : "WIN A PRIZE");
  SetActive(BackBTN, true);
  PlayGift("Come");
}

void StoreSystem::GiftShopExit() {
  Sound("ButtonClick");
  PlayGift("Out");
  StartSequence(GiftShopClose());
}

Sequence StoreSystem::GiftShopClose() {
  co_await Wait(0.3f);
  PlayGift("Reset");
  co_await Wait(0.2f);
  SetActive(GiftShopMenu, false);
}

int StoreSystem::DrawPrize() {
  const CharacterCatalogue& catalogue = CharacterCatalogue::Of(GetEngine());
  std::vector<int> candidates;
  for (int n = 1; n < catalogue.Count(); ++n)
    if (catalogue.At(n).giftable && !Owned(n)) candidates.push_back(n);
  int target = candidates.empty() ? 0 : GetEngine().Rng().Range(0, static_cast<int>(candidates.size()));
  const System* system = GetEngine().GetService<System>();
  if (system && system->GetPlatform() == Platform::Ios && DataManager.GetData(keys::kCharacterGift) == 0)
    target = kFirstSpinCandidate;
  return target < static_cast<int>(candidates.size()) ? candidates[target] : 0;
}

void StoreSystem::GetGift(int type) {
  Sound("GiftBTN");
  if (SlotMachinOn || (type != kPaidSpin && type != kFreeSpin)) return;
  const ShopTable& shop = ShopTable::Of(GetEngine());
  spinPrize_ = DrawPrize();
  spinBurgers_ = spinPrize_ == 0 ? shop.burgerPrizes[GetEngine().Rng().Range(0, static_cast<int>(shop.burgerPrizes.size()))]
                                 : 0;
  const auto win = [&] {
    if (spinPrize_ != 0)
      DataManager.SetData(keys::OwnedKey(spinPrize_), 1);
    else
      DataManager.GiveBurgar(spinBurgers_);
    DataManager.AddData(keys::kCharacterGift, 1);
    DataManager.SetData(keys::kGetGift, 1);
  };
  if (type == kFreeSpin) {
    DataManager.Together([&] {
      DataManager.SetText(keys::kLastTimePlayed, FormatDateTime(LocalNow()));
      win();
    });
  } else if (!DataManager.Spend(shop.spinPrice, win)) {
    OpenBurgerShop(shop.spinPrice);
    return;
  }
  burgersNotShown_ = spinBurgers_;
  characterNotShown_ = spinPrize_;
  StartSequence(SlotMachin());
}

Sequence StoreSystem::SlotMachin() {
  SlotMachinOn = true;
  for (const ObjectRef* button : {&GiftBTN, &FreeGiftBTN, &BackBTN}) SetActive(*button, false);
  const int prize = spinPrize_;
  const float pos = -kReelRow * static_cast<float>(ReelRow(prize));
  int slotNum = 1;
  UiRect* reel = GiftNames.Get();
  if (reel) reel->anchoredPosition.y = 0;
  while (reel && reel->anchoredPosition.y > pos + kReelLanding) {
    float& y = reel->anchoredPosition.y;
    y += (pos - y) * std::min(1.0f, kReelPace * Time().deltaTime);
    if (y < static_cast<float>(slotNum) * -kReelRow) {
      Sound("SlotMachinMove");
      ++slotNum;
    }
    co_await NextFrame();
    reel = GiftNames.Get();
  }
  if (reel) reel->anchoredPosition.y = pos;
  Sound("SlotMachinMove");
  co_await Wait(0.5f);

  UiImage* icon = CharacterIcon.Get();
  if (UiRect* rect = CharacterRect.Get()) rect->sizeDelta = prizeSize_;
  if (prize != 0) {
    if (icon && static_cast<size_t>(prize - 1) < CharacterTexture.size()) icon->SetSprite(CharacterTexture[prize - 1].path);
    characterNotShown_ = 0;
    PlayerSelectNumber = prize;
    SelectPlayer();
    RefreshPlayer();
    co_await Wait(0.3f);
    RefreshMaterial();
  } else {
    if (icon && kBurgerPicture < CharacterTexture.size()) icon->SetSprite(CharacterTexture[kBurgerPicture].path);
    SetText(BurgarGiftText, std::to_string(spinBurgers_));
    burgersNotShown_ = 0;
  }
  Sound("WinCharacter");
  PlayGift("Win");
  co_await Wait(0.8f);
  // A burger prize carries its amount, not a character's name.
  SetText(CharacterNameText, prize != 0 ? CharacterCatalogue::Of(GetEngine()).At(prize).name : "");
  co_await Wait(kWinShown);

  PlayGift("WinOut");
  if (UiRect* rect = CharacterRect.Get()) rect->sizeDelta = {0, 0};
  if (UiRect* strip = GiftNames.Get()) strip->anchoredPosition.y = 0;
  SlotMachinOn = false;
  SetText(BurgarGiftText, "");
  SetText(CharacterNameText, "");
  SetActive(ButtonAlarm, false);
  Send(MenuManager, "ResetGiftButtons");
  StartSequence(GiftShopClose());
}

}  // namespace fc
