// The shop's activation, its frame step (the pulsing hints and the strip's scrolling) and its pages.
#include "game/shop/StoreSystem.h"

#include <algorithm>
#include <cmath>

#include "game/core/CharacterCatalogue.h"
#include "game/core/SettingsKeys.h"
#include "game/shop/ShopTable.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Messaging.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSystem.h"

namespace fc {
namespace {

// The hints grow by up to 6 and 5 units on a button 63 wide, and in proportion on another.
constexpr float kHintDesignWidth = 63;
constexpr float kShopHintReach = 6;
constexpr float kEarnHintReach = 5;
constexpr float kHintRate = 28;
// The strip counts as flung while it moves more than this many units a frame.
constexpr float kFlingSpeed = 2;
// Holding an arrow key (or the d-pad) steps the strip once at once, then again at this interval.
constexpr float kKeyRepeat = 0.15f;

// Towards `b` by the share `t` of the way, never past it.
float Approach(float a, float b, float t) { return Lerp(a, b, std::clamp(t, 0.0f, 1.0f)); }
// A triangle wave for t of zero or more: it climbs from 0 to `length`, falls back to 0 and
// repeats. With length 6, t = 8 gives 6 - |8 - 6| = 4, on the way down.
float PingPong(float t, float length) { return length - std::fabs(std::fmod(t, 2 * length) - length); }

// A touch that has just ended or been cancelled can still be in the list, so a list that isn't
// empty does not prove a finger is down.
bool FingerDown(const std::vector<Touch>& touches) {
  return std::any_of(touches.begin(), touches.end(), [](const Touch& t) {
    return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
  });
}

}  // namespace

// Only the references and looks set from outside are visited; the cursor, the hints and the spin's
// state are private and start from their defaults.
void StoreSystem::Fields(FieldVisitor& v) {
  v("StoreItems", StoreItems);
  v("pageMarks", pageMarks);
  v("_Player", _Player);
  v("MenuManager", MenuManager);
  v("ShieldNumberText", ShieldNumberText);
  v("TurboNumberText", TurboNumberText);
  v("MagnetNumberText", MagnetNumberText);
  v("PlayersMenuRect", PlayersMenuRect);
  v("stripWindow", stripWindow);
  v("Players", Players);
  v("PlayersNamesText", PlayersNamesText);
  v("PlayersBuyBTN", PlayersBuyBTN);
  v("PlayerSelected", PlayerSelected);
  v("inUseLabel", inUseLabel);
  v("NormalMaterial", NormalMaterial);
  v("GrayMaterial", GrayMaterial);
  v("PlayersPrice", PlayersPrice);
  // RefreshPlayer skips this reference when it leads to no object, so the price still works
  // without the picture.
  v.Optional("priceIcon", priceIcon);
  v("GiftShopMenu", GiftShopMenu);
  v("GiftNames", GiftNames);
  v("CharacterIcon", CharacterIcon);
  v("CharacterRect", CharacterRect);
  v("CharacterTexture", CharacterTexture);
  v("GiftBTN", GiftBTN);
  v("FreeGiftBTN", FreeGiftBTN);
  v("GiftShopText", GiftShopText);
  v("BurgarGiftText", BurgarGiftText);
  v("BackBTN", BackBTN);
  v("CharacterNameText", CharacterNameText);
  v("ShieldLine", ShieldLine);
  v("TurboLine", TurboLine);
  v("MagnetLine", MagnetLine);
  v("ShieldUpBTN", ShieldUpBTN);
  v("TurboUpBTN", TurboUpBTN);
  v("MagnetUpBTN", MagnetUpBTN);
  v("UpgradePrices", UpgradePrices);
  v("AudioManager", AudioManager);
  v("ModeManager", ModeManager);
  v("ButtonAlarm", ButtonAlarm);
  v("ShopBtnRect", ShopBtnRect);
  v("ShopBtnRest", ShopBtnRest);
  v("EarnBurgerBtnRect", EarnBurgerBtnRect);
  v("EarnBurgerBtnRest", EarnBurgerBtnRest);
  v("RandomCharacterBtn", RandomCharacterBtn);
  v("RandomCharacterBtnTexture", RandomCharacterBtnTexture);
  v("RandomText", RandomText);
}

// Built once, on the first call, and chained to the base component's table. GetGift and Upgrade
// are the handlers that take a number.
const MessageTable& StoreSystem::Messages() const {
  static const MessageTable table = MessageTable(&Component::Messages())
                                        .On("StoreOpen", &StoreSystem::StoreOpen)
                                        .On("StoreClose", &StoreSystem::StoreClose)
                                        .On("ShowPowerups", &StoreSystem::ShowPowerups)
                                        .On("ShowPlayer", &StoreSystem::ShowPlayer)
                                        .On("ShowBurger", &StoreSystem::ShowBurger)
                                        .On("SelectPlayer", &StoreSystem::SelectPlayer)
                                        .On("BuyPlayer", &StoreSystem::BuyPlayer)
                                        .On("RandomCharacter", &StoreSystem::RandomCharacter)
                                        .On("AddShield", &StoreSystem::AddShield)
                                        .On("AddTurbo", &StoreSystem::AddTurbo)
                                        .On("AddMagnet", &StoreSystem::AddMagnet)
                                        .On("Upgrade", &StoreSystem::Upgrade)
                                        .On("GiftShopEnter", &StoreSystem::GiftShopEnter)
                                        .On("GiftShopExit", &StoreSystem::GiftShopExit)
                                        .On("GetGift", &StoreSystem::GetGift);
  return table;
}

void StoreSystem::OnActivate() { StartSequence(Activation()); }

// This is a sequence because of the ten-second hint below. The steps before that wait run in
// order, and the data manager has to come first because the stock labels, the icons and the gift
// check all read through it.
Sequence StoreSystem::Activation() {
  DataManager = GameDataManager(GetEngine());
  const ShopTable& shop = ShopTable::Of(GetEngine());
  ShowStock(keys::kShieldNumber, shop.shield.cap, ShieldNumberText);
  ShowStock(keys::kTurboNumber, shop.turbo.cap, TurboNumberText);
  ShowStock(keys::kMagnetNumber, shop.magnet.cap, MagnetNumberText);
  if (SceneObject* gifts = GiftShopMenu.Get()) GiftShopAnimator = gifts->Get<Animator>();
  if (UiRect* prize = CharacterRect.Get()) {
    // The size must be kept before it is zeroed: SlotMachin gives it back to the picture when the
    // reel lands.
    prizeSize_ = prize->sizeDelta;
    prize->sizeDelta = {0, 0};
  }
  RefreshPlayer();
  RefreshMaterial();
  for (int type : {kShield, kTurbo, kMagnet}) RefreshUpgrade(type);
  const int played = DataManager.GetData(keys::kGamePlayed);
  // No badge before the first game has been played, even though a free spin may be due by then.
  if (played != 0 && CalculateGiftTime() == 1)
    if (SceneObject* badge = ButtonAlarm.Get()) badge->SetActive(true);
  // StoreOpen writes this key, so opening the shop once ends the hint for later visits too.
  if (played > 1 && DataManager.GetData(keys::kStoreOpen) == 0) ShotButtonAlarm = true;
  if (played == 4 || played == 13 || played == 41) {
    EarnBurgerButtonAlarm = true;
    // On these visits everything below also waits ten seconds, so the random pick comes late;
    // SetRandomCharacter checks chosen_ for that reason.
    co_await Wait(10);
    EarnBurgerButtonAlarm = false;
  }
  if (DataManager.GetData(keys::kRandomCharacter) == 1) StartSequence(SetRandomCharacter());
  ShowRandomMode();
}

void StoreSystem::Update() {
  const float time = static_cast<float>(Time().time);
  if (ShotButtonAlarm) Pulse(ShopBtnRect, ShopBtnRest, PingPong(time * kHintRate, kShopHintReach));
  if (EarnBurgerButtonAlarm) Pulse(EarnBurgerBtnRect, EarnBurgerBtnRest, PingPong(time * kHintRate, kEarnHintReach));
  if (BuyPlayerMenu) ScrollStrip();
}

// The size is worked out from the rest size, not the current one, so growth never adds up over
// frames and a growth of 0 restores the button. Both sides gain the same amount: 63 by 60 with
// growth 5 becomes 68 by 65.
void StoreSystem::Pulse(const ComponentRef<UiRect>& rect, Vec2 rest, float growth) const {
  const float scaled = growth * rest.x / kHintDesignWidth;
  if (UiRect* r = rect.Get()) r->sizeDelta = {rest.x + scaled, rest.y + scaled};
}

// Input sets a velocity (PlayerMenuPos), the velocity moves a target (PlayerControllerPos), and
// the visible strip eases after the target. The cursor is derived from the target each frame, so
// code that moves the cursor while this page is up must set the target too, as ShowPlayer does.
void StoreSystem::ScrollStrip() {
  const Input& input = GetEngine().GetInput();
  const float dt = Time().deltaTime;
  const int last = CharacterCatalogue::Of(GetEngine()).Count() - 1;
  const bool fingerDown = FingerDown(input.Touches());

  // The arrow keys and the d-pad step one character per press, repeating while held, unless they
  // are moving the menu focus over the page's other buttons.
  UiSystem* ui = GetEngine().GetService<UiSystem>();
  const UiButton* focused = ui ? ui->FocusedButton() : nullptr;
  const float step = !focused || &focused->Object() == stripWindow.Get() ? input.Horizontal() : 0;
  if (step == 0) {
    // With the timer at zero, the next press steps in its first frame.
    keyRepeatIn_ = 0;
  } else if ((keyRepeatIn_ -= dt) <= 0) {
    const int next = std::clamp(PlayerSelectNumber + (step > 0 ? 1 : -1), 0, last);
    PlayerControllerPos = -kIconSpacing * static_cast<float>(next);
    // Drops what is left of a fling, which would otherwise carry the target off the chosen slot.
    PlayerMenuPos = 0;
    keyRepeatIn_ = kKeyRepeat;
  }

  // The velocity: a drag sets it from the finger's movement, a finger held still keeps it, and
  // with no finger down it dies away.
  if (!fingerDown) {
    PlayerMenuPos = Approach(PlayerMenuPos, 0, 6 * dt);
  } else if (const Touch& touch = input.Touches().front(); touch.phase == TouchPhase::Moved) {
    // Scales the finger's movement to this frame's length: 10 units over 0.02 s count as 5 in a
    // 0.01 s frame. The minus sign here and the subtraction below cancel out, so the strip follows
    // the finger.
    const float since = touch.deltaTime > 0 ? touch.deltaTime : dt;
    PlayerMenuPos = -(touch.deltaPosition.x * dt / since);
  }

  // The cursor comes from the target before this frame moves it; halves go to the even slot.
  const long slot = std::lround(std::nearbyint(std::fabs(PlayerControllerPos / kIconSpacing)));
  // For example, -250 / 120 is about 2.08, slot 2; -180 gives 1.5, also slot 2. The clamp below
  // keeps the slot within the catalogue.
  PlayerSelectNumber = static_cast<int>(slot % (last + 1));
  if (PlayerSelectNumber != PlayerSelectNumberOld) {
    PlayerSelectNumberOld = PlayerSelectNumber;
    ShowPlayerIcon(PlayerSelectNumber);
  }

  // A finger moves the target at any speed, so slow drags work. Once it is lifted and the fling
  // has slowed, the target snaps to the cursor's slot: -250 becomes -240.
  if (std::fabs(PlayerMenuPos) > kFlingSpeed || fingerDown)
    PlayerControllerPos -= PlayerMenuPos;
  else
    PlayerControllerPos = -kIconSpacing * static_cast<float>(PlayerSelectNumber);
  PlayerControllerPos = std::clamp(PlayerControllerPos, -kIconSpacing * static_cast<float>(last), 0.0f);

  if (UiRect* strip = PlayersMenuRect.Get())
    strip->anchoredPosition.x = Approach(strip->anchoredPosition.x, PlayerControllerPos, 10 * dt);
}

void StoreSystem::ShowPage(size_t page) {
  for (size_t i = 0; i < StoreItems.size(); ++i)
    if (SceneObject* p = StoreItems[i].Get()) p->SetActive(i == page);
  for (size_t i = 0; i < pageMarks.size(); ++i)
    if (SceneObject* mark = pageMarks[i].Get()) mark->SetActive(i == page);
}

void StoreSystem::ShowPowerups() {
  ShowPage(0);
  BuyPlayerMenu = false;
  Sound("ButtonClick");
}

void StoreSystem::ShowPlayer() {
  ShowPage(1);
  // A saved number the catalogue doesn't have falls back to character 0.
  PlayerSelectNumber = CharacterCatalogue::Of(GetEngine()).Has(DataManager.GetData(keys::kPlayerSelect))
                           ? DataManager.GetData(keys::kPlayerSelect)
                           : 0;
  // Without this, the first ScrollStrip would take the cursor from the old target and lose the
  // saved character.
  PlayerControllerPos = -kIconSpacing * static_cast<float>(PlayerSelectNumber);
  ShowPlayerIcon(PlayerSelectNumber);
  BuyPlayerMenu = true;
  Sound("ButtonClick");
}

void StoreSystem::ShowBurger() {
  ShowPage(2);
  BuyPlayerMenu = false;
  Sound("ButtonClick");
}

void StoreSystem::StoreOpen() {
  DataManager.SetData(keys::kStoreOpen, 1);
  ShowPlayer();
  ShotButtonAlarm = false;
  // Update leaves the button alone once the flag is off, so it would stay at whatever size the
  // pulse had reached.
  Pulse(ShopBtnRect, ShopBtnRest, 0);
}

// Stops the scrolling only; the pages stay as they are.
void StoreSystem::StoreClose() { BuyPlayerMenu = false; }

// A reference that leads to no object drops the message silently, sounds included.
void StoreSystem::Send(const ObjectRef& target, const char* message) const {
  if (SceneObject* o = target.Get()) SendMessage(*o, message);
}

// From 500 burgers, a paid spin at 100 that wins 150 saves 550 at once, but this returns 400 until
// the reel lands. Without a shop it returns the full wallet.
int WalletShown(Engine& engine, const SceneObject* shopObject) {
  const StoreSystem* store = shopObject ? shopObject->Get<StoreSystem>() : nullptr;
  return GameDataManager(engine).GetBurgar() - (store ? store->BurgersNotShownYet() : 0);
}

}  // namespace fc
