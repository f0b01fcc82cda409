#pragma once
// The shop of the game scene: its three pages (power-ups and upgrades, characters, burgers), the
// character strip with buying, selecting and the random-character mode, the two pulsing hints on
// menu buttons, and the gift shop with its one-reel slot machine. Names and prices come from the
// character catalogue, every other price from the shop table.
//
// The operations live in four files: StoreSystem.cpp (activation, the frame step, pages and
// hints), StoreCharacters.cpp (the strip and the catalogue), StoreUpgrades.cpp (stock and
// upgrades) and GiftShop.cpp (the gift shop and its slot machine).
#include <string>
#include <vector>

#include "game/core/GameDataManager.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace fc {

class Animator;

class StoreSystem : public Component {
 public:
  FC_COMPONENT(StoreSystem)

  // Upgrade types, as the page's buttons pass them.
  static constexpr int kShield = 0, kTurbo = 1, kMagnet = 2;
  // The strip keeps its icons this far apart; character n sits at x = -kIconSpacing * n.
  static constexpr float kIconSpacing = 120;
  // One row of the slot machine's reel.
  static constexpr float kReelRow = 30.72f;

  std::vector<ObjectRef> StoreItems;  // the pages: [0] power-ups, [1] characters, [2] burgers
  std::vector<ObjectRef> pageMarks;   // by page: what marks its tab while it shows
  ObjectRef _Player;
  ObjectRef MenuManager;
  ComponentRef<UiText> ShieldNumberText;
  ComponentRef<UiText> TurboNumberText;
  ComponentRef<UiText> MagnetNumberText;
  ComponentRef<UiRect> PlayersMenuRect;
  // The strip's window: the arrow keys step the strip while the menu focus is on it or hidden.
  ObjectRef stripWindow;
  std::vector<ComponentRef<UiRect>> Players;  // one icon per character, 120 apart
  ComponentRef<UiText> PlayersNamesText;
  ObjectRef PlayersBuyBTN;
  ObjectRef PlayerSelected;
  ObjectRef inUseLabel;  // shown instead of both buttons for the character in use
  // Owned and unowned icons are told apart by the image's second colour.
  Color NormalMaterial{1, 1, 1, 1};
  Color GrayMaterial{0.45f, 0.45f, 0.5f, 0.8f};
  ComponentRef<UiText> PlayersPrice;
  ObjectRef priceIcon;  // the burger beside the price; both show only for a character not owned
  ObjectRef GiftShopMenu;
  ComponentRef<UiRect> GiftNames;  // the reel strip
  ComponentRef<UiImage> CharacterIcon;
  ComponentRef<UiRect> CharacterRect;
  std::vector<AssetPath> CharacterTexture;  // [n - 1] shows character n, [33] the burger prize
  ObjectRef GiftBTN;
  ObjectRef FreeGiftBTN;
  ComponentRef<UiText> GiftShopText;
  ComponentRef<UiText> BurgarGiftText;
  ObjectRef BackBTN;
  ComponentRef<UiText> CharacterNameText;
  std::vector<ComponentRef<UiImage>> ShieldLine;
  std::vector<ComponentRef<UiImage>> TurboLine;
  std::vector<ComponentRef<UiImage>> MagnetLine;
  ObjectRef ShieldUpBTN;
  ObjectRef TurboUpBTN;
  ObjectRef MagnetUpBTN;
  std::vector<ComponentRef<UiText>> UpgradePrices;  // [type]
  ObjectRef AudioManager;
  ObjectRef ModeManager;
  ObjectRef ButtonAlarm;
  ComponentRef<UiRect> ShopBtnRect;
  Vec2 ShopBtnRest{63, 63};  // its size at rest; the pulse grows it by up to a tenth
  ComponentRef<UiRect> EarnBurgerBtnRect;
  Vec2 EarnBurgerBtnRest{63, 60};
  ComponentRef<UiImage> RandomCharacterBtn;
  std::vector<AssetPath> RandomCharacterBtnTexture;  // [0] off, [1] on
  ComponentRef<UiText> RandomText;

  void Fields(FieldVisitor& v) override;
  const MessageTable& Messages() const override;
  void OnActivate() override;
  void Update() override;

  virtual void StoreOpen();
  virtual void StoreClose();
  virtual void ShowPowerups();
  virtual void ShowPlayer();
  virtual void ShowBurger();

  // Characters.
  virtual void SelectPlayer();
  virtual void BuyPlayer();
  virtual void BuyCharacter(int type);
  virtual Sequence PlayerPurchased(std::string id, int index);
  virtual void ShowPlayerIcon(int type);
  virtual void RefreshPlayer();
  virtual void RefreshMaterial();
  virtual void RandomCharacter();
  virtual Sequence SetRandomCharacter();

  // Stock and upgrades.
  virtual void AddShield();
  virtual void AddTurbo();
  virtual void AddMagnet();
  virtual void Upgrade(int type);
  virtual void RefreshUpgrade(int type);

  // The gift shop.
  virtual void GiftShopEnter();
  virtual void GiftShopExit();
  virtual void GetGift(int type);
  virtual int CalculateGiftTime();
  virtual Sequence GiftShopClose();
  virtual Sequence SlotMachin();

  // What tests and the back key read.
  int CursorCharacter() const { return PlayerSelectNumber; }
  float StripTarget() const { return PlayerControllerPos; }
  float StripVelocity() const { return PlayerMenuPos; }
  bool Spinning() const { return SlotMachinOn; }
  // The burger prize of the spin under way until its reel has landed on it: saved already, not
  // shown yet.
  int BurgersNotShownYet() const { return burgersNotShown_; }
  // The same for a character prize: owned already, not shown yet (0: none).
  int CharacterNotShownYet() const { return characterNotShown_; }
  bool GiftShopUp() const;

 private:
  Sequence Activation();
  void ScrollStrip();
  // `growth` is for a button 63 wide; another grows in proportion.
  void Pulse(const ComponentRef<UiRect>& rect, Vec2 rest, float growth) const;
  void ShowPage(size_t page);
  bool Owned(int character) const;
  void ShowRandomMode();
  // A stock good: buys one when the wallet and the cap allow, refuses otherwise, and redraws its label.
  bool AddStock(std::string_view key, int price, int cap, const ComponentRef<UiText>& label);
  void ShowStock(std::string_view key, int cap, const ComponentRef<UiText>& label);
  // A purchase of `price` refused: the no-money sound, and the burger shop when the wallet is short.
  void Refuse(int price);
  // The burger shop, told how many burgers a purchase of `price` lacks.
  void OpenBurgerShop(int price);
  // The prize of the next spin: an unowned character among those the machine gives, or 0 for burgers.
  int DrawPrize();
  static int ReelRow(int prize);
  void Send(const ObjectRef& target, const char* message) const;
  void Sound(const char* message) const { Send(AudioManager, message); }
  void PlayGift(const char* state);

  GameDataManager DataManager;
  Animator* GiftShopAnimator = nullptr;
  bool BuyPlayerMenu = false;
  float PlayerMenuPos = 0;
  int PlayerSelectNumber = 0;
  int PlayerSelectNumberOld = 0;
  float PlayerControllerPos = 0;
  bool SlotMachinOn = false;
  bool ShotButtonAlarm = false;
  bool EarnBurgerButtonAlarm = false;
  bool chosen_ = false;  // a character was selected on this visit
  float keyRepeatIn_ = 0;  // while an arrow key is held: seconds to its next step
  // The spin under way: what it won, drawn and paid for before the reel moves.
  int spinPrize_ = 0;
  int spinBurgers_ = 0;
  int burgersNotShown_ = 0;
  int characterNotShown_ = 0;
  Vec2 prizeSize_;  // the prize picture's size while it shows; it has none between spins
};

// The wallet as the player has been shown it: the shop on `shopObject` (when there is one) holds
// back a spin's burger prize until its reel lands.
int WalletShown(Engine& engine, const SceneObject* shopObject);

}  // namespace fc
