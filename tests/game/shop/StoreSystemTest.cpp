// The shop on a small panel (templates/shop.json): stock and upgrades with their refusals, buying
// and selecting characters, the strip's drag, fling, snap and keys, random mode, and the gift
// machine's timer ladder, prizes and reel.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <set>

#include "game/core/CharacterCatalogue.h"
#include "game/core/SettingsKeys.h"
#include "game/menus/BackKey.h"
#include "game/menus/MenuManager.h"
#include "game/shop/ShopTable.h"
#include "game/shop/StoreSystem.h"
#include "platform/services/DateTime.h"
#include "support/GameFixture.h"

namespace fc::gametest {
namespace {

// Writes down every message the shop sends to the object it sits on.
class Recorder final : public Component {
 public:
  FC_COMPONENT(Recorder)
  std::vector<std::string> heard;
  // Only whole names match, and a message heard twice counts twice, so tests can tell one send
  // from several.
  int Count(std::string_view message) const { return static_cast<int>(std::count(heard.begin(), heard.end(), message)); }
  const MessageTable& Messages() const override {
    // The table starts from the base component's messages and is built once for the class. A
    // message without an entry here is not written down, so a new one needs both an entry and a
    // handler that pushes the same name the tests count.
    static const MessageTable t = MessageTable(&Component::Messages())
                                      .On("ButtonClick", &Recorder::ButtonClick)
          .On("AddPowerup", &Recorder::AddPowerup)
          .On("NoMoney", &Recorder::NoMoney)
          .On("GiftBTN", &Recorder::GiftBTN)
          .On("SlotMachinMove", &Recorder::SlotMachinMove)
          .On("WinCharacter", &Recorder::WinCharacter)
          .On("BurgerShopEnter", &Recorder::BurgerShopEnter)
          .On("RestartMainMenuAnimate", &Recorder::RestartMainMenuAnimate)
          .On("ResetGiftButtons", &Recorder::ResetGiftButtons)
          .On("CharacterSelect", &Recorder::CharacterSelect)
          .On("SetMagnet", &Recorder::SetMagnet)
          .On("SetMode", &Recorder::SetMode);
    return t;
  }

 private:
  void ButtonClick() { heard.emplace_back("ButtonClick"); }
  void AddPowerup() { heard.emplace_back("AddPowerup"); }
  void NoMoney() { heard.emplace_back("NoMoney"); }
  void GiftBTN() { heard.emplace_back("GiftBTN"); }
  void SlotMachinMove() { heard.emplace_back("SlotMachinMove"); }
  void WinCharacter() { heard.emplace_back("WinCharacter"); }
  void BurgerShopEnter() { heard.emplace_back("BurgerShopEnter"); }
  void RestartMainMenuAnimate() { heard.emplace_back("RestartMainMenuAnimate"); }
  void ResetGiftButtons() { heard.emplace_back("ResetGiftButtons"); }
  void CharacterSelect() { heard.emplace_back("CharacterSelect"); }
  void SetMagnet() { heard.emplace_back("SetMagnet"); }
  void SetMode() { heard.emplace_back("SetMode"); }
};

// The local time `seconds` ago (ahead, when negative), in the saved form.
std::string TimeAgo(int seconds) {
  // Subtracting means a negative argument lands in the future, which the gift timer test uses to
  // imitate a clock that was set back.
  const std::time_t then = std::time(nullptr) - seconds;
  std::tm t{};
  localtime_r(&then, &t);
  // The C calendar counts years from 1900 and months from 0, hence the two corrections before
  // formatting.
  return FormatDateTime({t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec});
}

// Shared ground for the shop tests: MakeShop builds the panel and the recorders, and the short
// helpers read the store, the labels and the messages. Tests that go through several cases call
// Boot and then MakeShop again, so that saved values and message counts start afresh.
class StoreSystemTest : public GameFixture {
 protected:
  // The shop of templates/shop.json on a store holding `values`, with listeners on the objects it talks to.
  void MakeShop(std::initializer_list<std::pair<std::string_view, int>> values = {}) {
    // The component types are registered before the template is cloned, since the scene is built
    // from them.
    engine_->Components().Register<Recorder>();
    engine_->Components().Register<UiRect>();
    InstallAnimation();
    // Saved values go in before the clone and the first frame, so the shop finds them when it
    // starts; the random pick and the labels depend on that.
    for (const auto& [key, value] : values) Store().SetInt(key, value);
    SceneObject* root = GetScene().Clone("templates/shop.json", {});
    ASSERT_NE(root, nullptr);
    shop_ = root->Get<StoreSystem>();
    ASSERT_NE(shop_, nullptr);
    // The recorders are attached before the first frame runs, so messages the shop sends during
    // that frame are counted too.
    for (const char* name : {"Sounds", "Menu", "Player", "Mode"}) heard_[name] = &Object(name).Add<Recorder>();
    Frames(1);
  }
  // The result is dereferenced unchecked, so the path must name an object that exists under the
  // Shop root.
  SceneObject& Object(const std::string& path) { return *GetScene().FindByPath("Shop/" + path); }
  std::string Text(const std::string& path) { return Object(path).Get<UiText>()->text; }
  // This reads the object's own switch and ignores its parents, so a button can be up while the
  // page around it is hidden.
  bool Up(const std::string& path) { return Object(path).ActiveSelf(); }
  // The name must be one of the four MakeShop fills in: Sounds, Menu, Player or Mode. Indexing the
  // map with another would add a null recorder and then use it.
  int Heard(const char* where, std::string_view message) { return heard_[where]->Count(message); }
  int Wallet() { return Store().GetInt(keys::kWallet); }
  void Own(int character) { Store().SetInt(keys::OwnedKey(character), 1); }
  bool Owns(int character) { return Store().GetInt(keys::OwnedKey(character)) > 0; }
  // Runs frames until the spin under way has ended (panel closed).
  void FinishSpin() {
    // The spin ends in two stages, the reel stopping and the panel closing, so the loop waits for
    // both. The limit of 30 seconds of frames keeps a spin that never ends from hanging the run;
    // the assertion then reports it.
    for (int i = 0; i < FramesIn(30) && (shop_->Spinning() || Up("Gift")); ++i) Frames(1);
    ASSERT_FALSE(shop_->Spinning());
  }

  StoreSystem* shop_ = nullptr;
  // The recorders belong to the scene objects they were added to. MakeShop overwrites the four
  // pointers, so they refer to the latest shop only.
  std::map<std::string, Recorder*, std::less<>> heard_;
};

// What a stock button does from a given wallet and stock: bought, refused for burgers (with the
// burger shop) or refused at the cap (sound only).
TEST_F(StoreSystemTest, StockIsBoughtOnlyWithTheBurgersAndBelowTheCap) {
  // The rows sit on the edges: 50 burgers buy a shield and leave 0, while 49 buy nothing. With 999
  // burgers and 20 shields the cap alone refuses, so the burger shop must stay closed.
  struct Case {
    const char* good;
    int wallet, stock;
    bool bought, burgerShop;
    const char* label;
  } cases[] = {
      {"shield", 50, 0, true, false, "1/20"},  {"shield", 49, 0, false, true, "0/20"},
      {"shield", 999, 20, false, false, "20/20"}, {"turbo", 75, 19, true, false, "20/20"},
      {"turbo", 74, 3, false, true, "3/20"},   {"magnet", 500, 0, true, false, "1/1"},
      {"magnet", 5000, 1, false, false, "1/1"}, {"magnet", 499, 0, false, true, "0/1"},
  };
  for (const Case& c : cases) {
    Boot();
    const std::string good = c.good;
    // The saved key and the price are spelled out here rather than taken from the shop, so a
    // change to either in the game shows up as a failure.
    const std::string key = good == "shield" ? "ShieldNumber" : good == "turbo" ? "TurboNumber" : "MagnetNumber";
    const int price = good == "shield" ? 50 : good == "turbo" ? 75 : 500;
    MakeShop({{keys::kWallet, c.wallet}, {key, c.stock}});
    if (good == "shield") shop_->AddShield();
    if (good == "turbo") shop_->AddTurbo();
    if (good == "magnet") shop_->AddMagnet();
    const std::string row = good + " from " + std::to_string(c.wallet) + " burgers and " + std::to_string(c.stock);
    EXPECT_EQ(Wallet(), c.bought ? c.wallet - price : c.wallet) << row;
    EXPECT_EQ(Store().GetInt(key), c.bought ? c.stock + 1 : c.stock) << row;
    EXPECT_EQ(Heard("Sounds", "AddPowerup"), c.bought ? 1 : 0) << row;
    // Both kinds of refusal make the same sound; only the BurgerShopEnter count below tells a
    // short wallet from a full stock.
    EXPECT_EQ(Heard("Sounds", "NoMoney"), c.bought ? 0 : 1) << row;
    EXPECT_EQ(Heard("Menu", "BurgerShopEnter"), c.burgerShop ? 1 : 0) << row;
    EXPECT_EQ(Heard("Player", "SetMagnet"), c.bought && good == "magnet" ? 1 : 0) << row;
    const char* labels[] = {"ShieldCount", "TurboCount", "MagnetCount"};
    EXPECT_EQ(Text(labels[good == "shield" ? 0 : good == "turbo" ? 1 : 2]), c.label) << row;
  }
}

TEST_F(StoreSystemTest, FourUpgradesFillTheMarksAndTakeTheButtonAway) {
  const std::vector<int>& ladder = ShopTable().upgradePrices;
  // The wallet holds exactly the four steps plus one burger less than the first step. After four
  // purchases that remainder must be left, which proves each step took its own price.
  const int total = ladder[0] + ladder[1] + ladder[2] + ladder[3];
  const int left = ladder[0] - 1;  // short of every step once the four are bought
  MakeShop({{keys::kWallet, total + left}});
  const Color orange{1, 0.39f, 0, 1}, white{1, 1, 1, 1};
  EXPECT_EQ(Text("MagnetUp/Price"), std::to_string(ladder[0]));
  for (int level = 1; level <= 4; ++level) {
    shop_->Upgrade(StoreSystem::kMagnet);
    EXPECT_EQ(Store().GetInt(keys::kMagnetUpgrade), level);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(Object("MagnetLine/Mark" + std::to_string(i)).Get<UiImage>()->color, i < level ? orange : white)
          << "mark " << i << " at level " << level;
    // The label already shows the next step's price. At level 4 this reads index 4, so the ladder
    // needs at least five entries even though the fifth can't be bought.
    EXPECT_EQ(Text("MagnetUp/Price"), std::to_string(ladder[level]));
  }
  EXPECT_FALSE(Up("MagnetUp")) << "the fourth upgrade takes the button away";
  EXPECT_EQ(Wallet(), left);
  EXPECT_EQ(Heard("Player", "SetMagnet"), 4) << "each magnet upgrade grows the magnet at once";
  EXPECT_EQ(Store().GetInt(keys::kShieldUpgrade), 0) << "one type's upgrades leave the others";

  // Here both reasons to refuse hold at once, the top level and a short wallet. The sound must
  // still come once, and the burger shop opens because of the wallet.
  shop_->Upgrade(StoreSystem::kMagnet);
  EXPECT_EQ(Store().GetInt(keys::kMagnetUpgrade), 4) << "no fifth level";
  EXPECT_EQ(Wallet(), left);
  EXPECT_EQ(Heard("Sounds", "NoMoney"), 1);
  EXPECT_EQ(Heard("Menu", "BurgerShopEnter"), 1) << "the wallet is short of the last step too";

  shop_->Upgrade(StoreSystem::kShield);
  EXPECT_EQ(Store().GetInt(keys::kShieldUpgrade), 0) << "too few burgers for the first shield step";
  EXPECT_EQ(Heard("Menu", "BurgerShopEnter"), 2);
  // The count of 2 comes from the fifth magnet press and the shield press, so type 7 must add
  // nothing to it.
  shop_->Upgrade(7);
  EXPECT_EQ(Heard("Sounds", "NoMoney"), 2) << "an unknown type is ignored";
}

TEST_F(StoreSystemTest, TheButtonsFollowTheCharacterUnderTheCursor) {
  // Ownership is saved before the shop is made, so character 3 is both owned and in use when the
  // strip first opens.
  Own(3);
  MakeShop({{keys::kPlayerSelect, 3}});
  shop_->ShowPlayer();
  EXPECT_EQ(shop_->CursorCharacter(), 3) << "the strip opens on the character in use";
  EXPECT_TRUE(Up("Pages/Characters"));
  EXPECT_FALSE(Up("Buy"));
  EXPECT_FALSE(Up("Select")) << "the character in use offers neither button";
  // The icon under the cursor is drawn at 170 and its neighbour at 100, so the sizes show which
  // one the strip has picked out.
  EXPECT_EQ(Object("Strip/Icon03").Get<UiRect>()->sizeDelta, (Vec2{170, 170}));
  EXPECT_EQ(Object("Strip/Icon04").Get<UiRect>()->sizeDelta, (Vec2{100, 100}));

  const CharacterCatalogue& catalogue = CharacterCatalogue::Of(*engine_);
  // Character 0 offers Select although no ownership was saved for it: it counts as owned from the
  // start. Character 3 is in use and offers neither button; 4 and 33 are not owned and offer Buy.
  struct Case {
    int cursor;
    bool buy, select;
  } cases[] = {{0, false, true}, {3, false, false}, {4, true, false}, {33, true, false}};
  for (const Case& c : cases) {
    shop_->ShowPlayerIcon(c.cursor);
    // The cursor itself moves only with the strip; show the row through the icon refresh.
    while (shop_->CursorCharacter() != c.cursor) {
      // One step is a key held for a single frame. Releasing both keys saves tracking which was
      // pressed, and the ten frames after that let the strip move before the cursor is read again.
      engine_->GetInput().SetKey(c.cursor > shop_->CursorCharacter() ? Key::Right : Key::Left, true);
      Frames(1);
      engine_->GetInput().SetKey(Key::Right, false);
      engine_->GetInput().SetKey(Key::Left, false);
      Frames(10);
    }
    EXPECT_EQ(Up("Buy"), c.buy) << "character " << c.cursor;
    EXPECT_EQ(Up("Select"), c.select) << "character " << c.cursor;
    EXPECT_EQ(Text("Name"), catalogue.At(c.cursor).name);
    EXPECT_EQ(Text("Price"), std::to_string(catalogue.At(c.cursor).price));
  }
}

TEST_F(StoreSystemTest, BuyingSelectsAtOnceAndTheIconTurnsOwnedAfterAMoment) {
  // One character for each way of drawing an unowned icon: 5 is greyed through its tint, 31 is a
  // black silhouette through its color. The checks below read whichever of the two applies.
  for (const int character : {5, 31}) {
    Boot();
    const CharacterCatalogue& catalogue = CharacterCatalogue::Of(*engine_);
    const int price = catalogue.At(character).price;
    // The wallet holds exactly the price, so an equal amount must be enough and nothing may be
    // left over.
    MakeShop({{keys::kWallet, price}});
    UiImage* icon = Object(fmt::format("Strip/Icon{:02d}", character)).Get<UiImage>();
    const bool silhouette = catalogue.At(character).silhouette;
    ASSERT_EQ(silhouette, character >= 30) << "the catalogue draws 30 and up as silhouettes";
    if (silhouette)
      EXPECT_EQ(icon->color, (Color{0, 0, 0, 1})) << "a silhouette until owned";
    else
      EXPECT_EQ(icon->Tint(), shop_->GrayMaterial) << "greyed until owned";

    shop_->BuyCharacter(character);
    EXPECT_TRUE(Owns(character));
    EXPECT_EQ(Wallet(), 0);
    EXPECT_EQ(Store().GetInt(keys::kPlayerSelect), character) << "buying selects at once";
    EXPECT_EQ(Heard("Player", "CharacterSelect"), 1);
    EXPECT_EQ(Heard("Mode", "SetMode"), 1) << "the world is restyled at once";
    EXPECT_EQ(Heard("Menu", "RestartMainMenuAnimate"), 1);
    EXPECT_FALSE(Up("Buy"));
    // Taken after the purchase, so the next check compares against the look the icon still has
    // while the change is pending.
    const Color before = silhouette ? icon->color : icon->Tint();
    Seconds(0.2f);
    EXPECT_EQ(silhouette ? icon->color : icon->Tint(), before) << "the icon changes only 0.3 s later";
    // Together with the 0.2 s before, this makes 0.35 s, just past the 0.3 s delay.
    Seconds(0.15f);
    EXPECT_EQ(silhouette ? icon->color : icon->Tint(), (Color{1, 1, 1, 1}));
  }

  // One burger short after a fresh boot, so the selection expected at the end is character 0 and
  // not the 31 bought above.
  Boot();
  const int price = CharacterCatalogue::Of(*engine_).At(7).price;
  MakeShop({{keys::kWallet, price - 1}});
  shop_->BuyCharacter(7);
  EXPECT_FALSE(Owns(7));
  EXPECT_EQ(Wallet(), price - 1) << "nothing is taken";
  EXPECT_EQ(Heard("Sounds", "NoMoney"), 1);
  EXPECT_EQ(Heard("Menu", "BurgerShopEnter"), 1);
  EXPECT_EQ(Store().GetInt(keys::kPlayerSelect), 0);
}

// Strip tests start with the characters page open on character 0, where the target is 0. Dragging
// left makes the target negative, 120 units for each character, and one pixel of drag moves it by
// one unit.
class StripTest : public StoreSystemTest {
 protected:
  void SetUp() override {
    Boot();
    MakeShop();
    shop_->ShowPlayer();
  }
  Input& In() { return engine_->GetInput(); }
  // A drag of `pixels` to the right (left when negative) over `frames` frames, the finger kept down.
  void Drag(float pixels, int frames) {
    // The press gets a frame of its own before the finger moves, so the drag begins from a known
    // point. The way is then split evenly: -100 pixels over 20 frames is 5 to the left each frame.
    In().PressPrimaryAt({360, 640}, true);
    Frames(1);
    Vec2 at{360, 640};
    for (int i = 0; i < frames; ++i) {
      at.x += pixels / static_cast<float>(frames);
      In().MovePointer(at);
      Frames(1);
    }
    // Remembered so that Lift can release at the point where the finger stopped; another position
    // would add movement to the drag.
    last_ = at;
  }
  void Lift() {
    In().PressPrimaryAt(last_, false);
    Frames(1);
  }
  // The position the strip is drawn at, which trails StripTarget while it glides; tests of where
  // it will settle read the target instead.
  float StripX() { return Object("Strip").Get<UiRect>()->anchoredPosition.x; }
  Vec2 last_;
};

TEST_F(StripTest, ADragPastEitherEndStopsAtTheFirstOrLastCharacter) {
  Drag(3000, 30);
  EXPECT_EQ(shop_->StripTarget(), 0) << "dragged right past character 0";
  Lift();
  Drag(-6000, 30);
  Lift();
  Seconds(2);
  // Character 33 is the last, and 33 times 120 gives 3960; the drag of 6000 would have gone far
  // beyond it.
  EXPECT_EQ(shop_->StripTarget(), -3960);
  EXPECT_EQ(shop_->CursorCharacter(), 33);
  EXPECT_NEAR(StripX(), -3960, 1) << "the strip glides to its target";
}

// Dragged slowly (2 units a frame) to a target and let go, the strip snaps to the nearest icon;
// from halfway between two it goes to the even one.
TEST_F(StripTest, ASlowReleaseSnapsToTheNearestIconAndAHalfToTheEvenOne) {
  // Dividing by 120 gives the icon: -180 is 1.5 and goes to 2, at -240; -300 is 2.5 and also goes
  // to 2; -420 is 3.5 and goes to 4, at -480. -200 is no tie and simply goes to the nearer one.
  const struct {
    float to, snapped;
  } cases[] = {{-180, -240}, {-60, 0}, {-300, -240}, {-200, -240}, {-420, -480}};
  for (const auto& c : cases) {
    SetUp();
    // The frame count follows from the distance, 90 frames for -180, so the speed stays at 2 units
    // a frame in all cases and the release doesn't turn into a fling.
    Drag(c.to, static_cast<int>(-c.to / 2));
    ASSERT_EQ(shop_->StripTarget(), c.to);
    Lift();
    EXPECT_EQ(shop_->StripTarget(), c.snapped) << "let go at " << c.to;
    // The second look a moment later makes sure the snapped target holds and no leftover velocity
    // carries it on.
    Seconds(1);
    EXPECT_EQ(shop_->StripTarget(), c.snapped) << "let go at " << c.to;
  }
}

TEST_F(StripTest, AFingerHeldStillKeepsTheStripMovingAtTheLastDragVelocity) {
  Drag(-100, 20);  // 5 units a frame
  const float velocity = shop_->StripVelocity();
  // The velocity is positive while the strip moves left, which is why the distance is subtracted
  // below: from -100, thirty held frames at 5 bring the target to about -250.
  EXPECT_NEAR(velocity, 5, 0.01);
  const float before = shop_->StripTarget();
  Frames(30);
  EXPECT_NEAR(shop_->StripTarget(), before - 30 * velocity, 0.5) << "held still, the finger keeps the fling going";
  Lift();
  Seconds(2);
  // A remainder of zero means the target rests on an icon, whichever one the fling reached.
  EXPECT_EQ(std::fmod(shop_->StripTarget(), 120.0f), 0) << "lifted, it dies away and snaps";
}

TEST_F(StripTest, ArrowKeysStepOneCharacterAPressAndRepeatWhileHeld) {
  In().SetKey(Key::Right, true);
  // The key is down for one frame only, too short to repeat, so the 30 frames after the release
  // must not add a step.
  Frames(1);
  In().SetKey(Key::Right, false);
  Frames(30);
  EXPECT_EQ(shop_->CursorCharacter(), 1);
  EXPECT_EQ(shop_->StripTarget(), -120);
  In().SetKey(Key::Right, true);
  Seconds(0.4f);
  In().SetKey(Key::Right, false);
  Frames(30);
  // Starting from character 1, the press and its two repeats make three steps, to 4.
  EXPECT_EQ(shop_->CursorCharacter(), 4) << "a press and two repeats in 0.4 s";
  In().SetKey(Key::Left, true);
  // Three seconds are more than the four steps back need, so the repeats go on pressing against
  // the end of the strip.
  Seconds(3);
  In().SetKey(Key::Left, false);
  Frames(1);
  EXPECT_EQ(shop_->CursorCharacter(), 0) << "held left, the strip stops at the first character";
}

TEST_F(StoreSystemTest, RandomModePicksAmongOwnedCharactersOnlyAndTheGiftWinnerStays) {
  MakeShop({{keys::kRandomCharacter, 1}, {keys::kPlayerSelect, 0}});
  Seconds(0.5f);
  EXPECT_EQ(Store().GetInt(keys::kPlayerSelect), 0) << "with nothing but character 0 owned, it is character 0";
  EXPECT_EQ(Text("RandomText"), "ON");

  std::set<int> picked;
  for (int visit = 0; visit < 12; ++visit) {
    Boot();
    Own(2);
    Own(17);
    Own(32);
    // The generator is seeded after Boot and before the shop makes its pick. Each visit gets its
    // own seed, so the picks vary between visits yet are the same on each run.
    engine_->Rng().Seed(visit + 1);
    MakeShop({{keys::kRandomCharacter, 1}});
    Seconds(0.1f);
    picked.insert(Store().GetInt(keys::kPlayerSelect));
  }
  EXPECT_TRUE(std::includes(std::set<int>{2, 17, 32}.begin(), std::set<int>{2, 17, 32}.end(), picked.begin(),
                            picked.end()))
      << "character 0 is never drawn while another is owned";
  EXPECT_GE(picked.size(), 2u) << "twelve visits pick more than one of the three";

  Boot();
  Own(2);
  Own(9);
  // The gift flag marks a character just won. It holds off one random pick and is cleared by it,
  // as the two checks below show; random mode itself stays on.
  MakeShop({{keys::kRandomCharacter, 1}, {keys::kGetGift, 1}, {keys::kPlayerSelect, 9}});
  Seconds(0.5f);
  EXPECT_EQ(Store().GetInt(keys::kPlayerSelect), 9) << "the character just won stays";
  EXPECT_EQ(Store().GetInt(keys::kGetGift), 0);

  // The call flips the mode, so from on it must save 0 and change both the label and the picture.
  shop_->RandomCharacter();
  EXPECT_EQ(Store().GetInt(keys::kRandomCharacter), 0);
  EXPECT_EQ(Text("RandomText"), "OFF");
  EXPECT_EQ(Object("Random").Get<UiImage>()->sprite.path, "sprites/random_off.svg");
}

TEST_F(StoreSystemTest, OnTheHintedVisitsTheRandomPickComesTenSecondsAfterTheMenu) {
  // Games played decides: 4, 13 and 41 are hinted visits, and 5 is the ordinary one to compare
  // with.
  for (const int played : {4, 13, 41, 5}) {
    Boot();
    Own(6);
    MakeShop({{keys::kRandomCharacter, 1}, {keys::kGamePlayed, played}, {keys::kStoreOpen, 1}});
    const bool hinted = played != 5;
    // The button pulses, so its width in a single frame says little. The largest width over the
    // whole wait tells 68 on a hinted visit from a steady 63.
    float widest = 0;
    // The wait stops at 9.5 s, just short of the ten-second pick, and the further second below
    // passes it. Until then the saved choice is still 0 and the label is empty.
    for (int frame = 0; frame < FramesIn(9.5f); ++frame) {
      Frames(1);
      widest = std::max(widest, Object("EarnButton").Get<UiRect>()->sizeDelta.x);
    }
    EXPECT_EQ(widest, hinted ? 68 : 63) << played << " games: the earn-burgers button pulses on these visits only";
    EXPECT_EQ(Store().GetInt(keys::kPlayerSelect), hinted ? 0 : 6) << played << " games";
    EXPECT_EQ(Text("RandomText"), hinted ? "" : "ON") << played << " games";
    Seconds(1);
    EXPECT_EQ(Store().GetInt(keys::kPlayerSelect), 6) << played << " games";
    EXPECT_EQ(Text("RandomText"), "ON");
  }
}

// On a hinted visit the random pick comes late; a character the player bought or selected in the
// meantime stays theirs.
TEST_F(StoreSystemTest, TheLateRandomPickLeavesACharacterThePlayerChoseInTheMeantime) {
  for (const bool buy : {true, false}) {
    SCOPED_TRACE(buy ? "bought" : "selected");
    Boot();
    Own(6);
    Own(9);
    // The selected case needs character 1 owned beforehand; in the bought case it must stay
    // unowned so that BuyPlayer has something to buy.
    if (!buy) Own(1);
    MakeShop({{keys::kRandomCharacter, 1}, {keys::kGamePlayed, 4}, {keys::kWallet, 10000}, {keys::kStoreOpen, 1}});
    Seconds(3);
    shop_->StoreOpen();
    engine_->GetInput().SetKey(Key::Right, true);
    Frames(1);
    engine_->GetInput().SetKey(Key::Right, false);
    Frames(30);
    ASSERT_EQ(shop_->CursorCharacter(), 1);
    if (buy)
      shop_->BuyPlayer();
    else
      shop_->SelectPlayer();
    ASSERT_EQ(Store().GetInt(keys::kPlayerSelect), 1);
    // With the 3 seconds before the choice this passes the ten-second mark, so the late pick has
    // had its turn when the selection is read.
    Seconds(8);
    EXPECT_EQ(Store().GetInt(keys::kPlayerSelect), 1) << "the late pick swapped the player's choice away";
    EXPECT_EQ(shop_->CursorCharacter(), 1);
  }
}

// The ladder of free spins: free at once, then 2, 5 and 15 minutes after the last free spin,
// then 6 hours; paid spins move it on as well.
TEST_F(StoreSystemTest, FreeSpinsComeUpTheLadderAndPaidSpinsClimbItToo) {
  // A paid spin costs 100, so 300 covers the three below even if none of them wins burgers.
  MakeShop({{keys::kWallet, 300}});
  // A date years back is longer ago than the longest wait, so the timer can't be what holds back
  // the first spin.
  Store().SetText(keys::kLastTimePlayed, "10/10/2010 12:10:10 AM");
  EXPECT_EQ(shop_->CalculateGiftTime(), 1) << "the first spin is free at once";
  shop_->GiftShopEnter();
  EXPECT_TRUE(Up("Gift/FreeSpin"));
  EXPECT_FALSE(Up("Gift/Spin"));
  EXPECT_EQ(Text("Gift/Title"), "FREE GIFT");
  // The argument tells the kinds apart: 1 is a free spin, 0 a paid one that takes burgers.
  shop_->GetGift(1);
  EXPECT_EQ(Store().GetInt(keys::kCharacterGift), 1);
  FinishSpin();
  EXPECT_EQ(shop_->CalculateGiftTime(), 0) << "just spun";
  for (int paid = 1; paid <= 3; ++paid) {
    shop_->GiftShopEnter();
    EXPECT_TRUE(Up("Gift/Spin"));
    EXPECT_EQ(Text("Gift/Title"), "WIN A PRIZE");
    shop_->GetGift(0);
    FinishSpin();
  }
  EXPECT_EQ(Wallet() >= 0, true);
  // The saved count picks the wait: 0 is free at once, 1 waits 2 minutes, 2 waits 5, 3 waits 15,
  // and 4 waits 6 hours. One free and three paid spins reach the last step.
  EXPECT_EQ(Store().GetInt(keys::kCharacterGift), 4);
  // The five extra seconds keep the saved time clearly past the limit, so the result doesn't hang
  // on the second in which the test runs.
  Store().SetText(keys::kLastTimePlayed, TimeAgo(15 * 60 + 5));
  EXPECT_EQ(shop_->CalculateGiftTime(), 0) << "after one free and three paid spins, 15 minutes are not enough";
  Store().SetText(keys::kLastTimePlayed, TimeAgo(6 * 3600 + 5));
  EXPECT_EQ(shop_->CalculateGiftTime(), 1) << "6 hours are";
  Store().SetText(keys::kLastTimePlayed, TimeAgo(-(6 * 3600 + 5)));
  EXPECT_EQ(shop_->CalculateGiftTime(), 1) << "a clock set back counts by its absolute difference";
}

TEST_F(StoreSystemTest, APaidSpinWithTooFewBurgersOpensTheBurgerShopAndTakesNothing) {
  // One burger short of the price of 100, with a spin count already above 0, to see that a refused
  // spin leaves both as they were.
  MakeShop({{keys::kWallet, 99}, {keys::kCharacterGift, 1}});
  shop_->GetGift(0);
  EXPECT_FALSE(shop_->Spinning());
  EXPECT_EQ(Wallet(), 99);
  EXPECT_EQ(Heard("Menu", "BurgerShopEnter"), 1);
  EXPECT_EQ(Heard("Sounds", "GiftBTN"), 1);
  // Unlike a refused stock purchase, a refused spin makes only the button's own sound.
  EXPECT_EQ(Heard("Sounds", "NoMoney"), 0);
  EXPECT_EQ(Store().GetInt(keys::kCharacterGift), 1);
}

TEST_F(StoreSystemTest, ASpinWinsOnlyUnownedGiftableCharactersAndSelectsThemAtOnce) {
  const CharacterCatalogue& catalogue = CharacterCatalogue::Of(*engine_);
  // Leave three giftable characters unowned: three spins take them, in some order.
  std::set<int> left = {4, 18, 27};
  for (int n = 1; n < catalogue.Count(); ++n)
    if (catalogue.At(n).giftable && !left.contains(n)) Own(n);
  MakeShop({{keys::kWallet, 1000}});
  for (int spin = 0; spin < 3; ++spin) {
    shop_->GiftShopEnter();
    shop_->GetGift(0);
    ASSERT_TRUE(shop_->Spinning());
    shop_->GetGift(0);  // a press during the spin only sounds
    FinishSpin();
    const int won = Store().GetInt(keys::kPlayerSelect);
    // Erasing returns 0 for a character that is not in the set, so this catches both a prize
    // outside the three and one given twice.
    EXPECT_TRUE(left.erase(won)) << "spin " << spin << " gave character " << won;
    EXPECT_TRUE(Owns(won));
  }
  EXPECT_EQ(Wallet(), 700) << "three paid spins, the one pressed mid-spin not charged";
  EXPECT_EQ(Store().GetInt(keys::kGetGift), 1);
  for (int n = 30; n < catalogue.Count(); ++n) EXPECT_FALSE(Owns(n)) << "character " << n << " is never won";
}

TEST_F(StoreSystemTest, WithEveryGiftOwnedTheReelLandsOnTheBurgerRowTickingEachRow) {
  const CharacterCatalogue& catalogue = CharacterCatalogue::Of(*engine_);
  for (int n = 1; n < catalogue.Count(); ++n)
    if (catalogue.At(n).giftable) Own(n);
  // Exactly one spin's price: the payment empties the wallet, so what it holds right after GetGift
  // is the prize alone.
  MakeShop({{keys::kWallet, 100}});
  shop_->GiftShopEnter();
  shop_->GetGift(0);
  ASSERT_TRUE(shop_->Spinning());
  EXPECT_EQ(Store().PendingCount(), 0u) << "the payment and the prize are on disk before the reel moves";
  EXPECT_EQ(Store().GetInt(keys::kCharacterGift), 1);
  const std::vector<int> prizes = ShopTable().burgerPrizes;
  const int won = Wallet();
  EXPECT_NE(std::find(prizes.begin(), prizes.end(), won), prizes.end()) << "won " << won << " burgers";
  UiRect* reel = Object("Gift/Reel").Get<UiRect>();
  Seconds(1);
  EXPECT_LT(reel->anchoredPosition.y, -200) << "the reel runs fast at first";
  const float early = reel->anchoredPosition.y;
  Seconds(1);
  EXPECT_LT(reel->anchoredPosition.y - early, 0);
  // The position runs downward from 0, so after one second it equals the distance of the first
  // second. The second second's distance must be nearer to 0, which means a slower reel.
  EXPECT_GT(reel->anchoredPosition.y - early, early) << "and slows";
  while (Heard("Sounds", "WinCharacter") == 0) Frames(1);
  // Rows are 30.72 apart, and 29 times 30.72 gives 890.88.
  EXPECT_FLOAT_EQ(reel->anchoredPosition.y, -890.88f) << "row 29";
  // 28 rows passed and the landing itself make the 29 ticks.
  EXPECT_EQ(Heard("Sounds", "SlotMachinMove"), 29) << "a tick for each row passed on the way and one as it lands";
  EXPECT_EQ(Object("Gift/Prize").Get<UiImage>()->sprite.path, "sprites/burgers.svg");
  EXPECT_EQ(Text("Gift/Burgers"), std::to_string(won));
  FinishSpin();
  // Closing the panel puts the reel back at the start, ready for the next spin.
  EXPECT_EQ(reel->anchoredPosition.y, 0);
  EXPECT_FALSE(Up("Gift"));
  EXPECT_EQ(Heard("Menu", "ResetGiftButtons"), 1);
}

TEST_F(StoreSystemTest, TheBackKeyLeavesTheGiftShopOnlyWhileTheReelStandsStill) {
  MakeShop({{keys::kWallet, 500}});
  SceneObject& menuObject = Object("Menu");
  // The Menu object gets a real manager and back key besides its recorder, wired to the shop, so
  // the key press goes the way it does in the game.
  menuObject.Add<MenuManager>().StoreSystem.Set(&shop_->Object());
  menuObject.Add<BackKey>().MenuManager.Set(&menuObject);
  const auto back = [&] {
    // Down and up come before the frame runs, so the press must register even though the key is no
    // longer held when the frame reads it.
    engine_->GetInput().SetKey(Key::Escape, true);
    engine_->GetInput().SetKey(Key::Escape, false);
    Frames(1);
  };
  shop_->GiftShopEnter();
  shop_->GetGift(0);
  back();
  Seconds(1);
  EXPECT_TRUE(shop_->Spinning()) << "the reel turns on";
  EXPECT_TRUE(Up("Gift"));
  FinishSpin();
  // The finished spin has closed the panel, so it is opened again to give the back key something
  // to leave.
  shop_->GiftShopEnter();
  back();
  // Leaving takes a moment, so the panel is checked only after 0.6 s.
  Seconds(0.6f);
  EXPECT_FALSE(Up("Gift")) << "standing still, the gift shop is left";
}

}  // namespace
}  // namespace fc::gametest
