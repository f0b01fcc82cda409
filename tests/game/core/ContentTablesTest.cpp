// The character catalogue and the style table as read from hand-edited files: each problem is
// one line naming the file, the entry and the member, and the broken value gets its default.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/core/CharacterCatalogue.h"
#include "game/core/RunTuning.h"
#include "game/menus/Tips.h"
#include "game/player/PowerUpTuning.h"
#include "game/shop/ShopTable.h"
#include "game/world/StyleTable.h"

namespace fc {
namespace {

// Checks the content loaders by feeding each one JSON text and comparing two results: the lines it
// writes to standard error and the object it returns. A test hands LoadLogged the text and a
// lambda; the lambda stores the loaded object in a local of the test, because only the logged
// lines come back as the return value. The file path is the shared state, and a further load in
// the same test overwrites the file. The line count is checked before single lines are read, so
// one fault that sets off a second message fails too.
class ContentTablesTest : public ::testing::Test {
 protected:
  // Removing a path that does not exist is no error, so a test that never writes the file can
  // share this destructor.
  ~ContentTablesTest() override { std::filesystem::remove(file_); }
  // Writes `text` as the file, loads it with `load` and returns the lines it logged.
  template <class Load>
  std::vector<std::string> LoadLogged(const std::string& text, Load load) {
    // The unnamed stream is closed at the end of this statement, so the text is on disk before
    // `load` opens the file. A named stream would still hold it in its buffer.
    std::ofstream(file_) << text;
    // Capture has to start just before the load and be ended by GetCapturedStderr, since
    // googletest allows one standard error capture at a time.
    testing::internal::CaptureStderr();
    load(file_.string());
    std::istringstream logged(testing::internal::GetCapturedStderr());
    std::vector<std::string> lines;
    // A closing newline adds no empty last element, so a silent load gives an empty vector and the
    // size equals the number of messages.
    for (std::string line; std::getline(logged, line);) lines.push_back(line);
    return lines;
  }
  // The process id keeps test processes that run side by side from writing over each other's file.
  std::filesystem::path file_ = std::filesystem::temp_directory_path() / ("flapclimb-content-" + std::to_string(getpid()) + ".json");
};

// The number is 0 because the entry is used as the first of its list, and a number must match its
// place. Style 7, the ghost look and the true flags differ from the defaults, so a test can tell a
// kept value from a replaced one.
constexpr const char* kGood =
    R"({"number": 0, "name": "Pip", "price": 0, "animations": "anim/a.json", "look": "chick", "style": 7,
        "creatureLook": "ghost", "doubleBurgers": true, "giftable": false, "silhouette": true})";

// The good entry with one member replaced (or, with an empty value, removed).
std::string With(const std::string& member, const std::string& value) {
  // `value` is itself JSON text: a string needs its own quotes inside the raw literal, while -5 or
  // 1 is written bare. A member the entry lacks is added, which is how "stlye" comes in as an
  // unknown member while "style" stays 7.
  nlohmann::json entry = nlohmann::json::parse(kGood);
  if (value.empty())
    entry.erase(member);
  else
    entry[member] = nlohmann::json::parse(value);
  return "[" + entry.dump() + "]";
}

// Each case breaks one thing, expects one line, and then looks at the loaded character. The first
// style case also checks that the ghost look survives, so a bad member does not cost its
// neighbours their values.
TEST_F(ContentTablesTest, ABrokenCharacterMemberIsOneLineAndItsDefault) {
  const struct {
    std::string file;
    std::string line;  // the one line logged, after the file name
    bool (*holds)(const Character&);
  } cases[] = {
      {"[" + std::string(kGood) + "]", "", [](const Character& c) { return c.style == 7 && c.doubleBurgers; }},
      {With("style", R"("x")"), R"(character 0 "style" is "x", not a whole number of 0 or more; 0 used)",
       [](const Character& c) { return c.style == 0 && c.creatureLook == CreatureLook::Ghost; }},
      {With("style", ""), R"(character 0 has no "style")", [](const Character& c) { return c.style == 0; }},
      {With("price", "-5"), R"(character 0 "price" is -5)", [](const Character& c) { return c.price == 0; }},
      {With("creatureLook", R"("zombie")"),
       R"(character 0 "creatureLook" is "zombie", not one of plain, ghost, space, granny, hell)",
       [](const Character& c) { return c.creatureLook == CreatureLook::Plain; }},
      {With("silhouette", "1"), R"(character 0 "silhouette" is 1, not true or false; false used)",
       [](const Character& c) { return !c.silhouette; }},
      {With("stlye", "3"), R"(character 0 has an unknown member "stlye"; ignored)",
       [](const Character& c) { return c.style == 7; }},
      {With("number", "4"), R"(character 0 has "number" 4, but its place in the list makes it character 0)",
       [](const Character& c) { return c.name == "Pip"; }},
      {"[12]", "character 0 is a JSON number, not an object; defaults used",
       [](const Character& c) { return c.name.empty() && c.style == 0 && !c.giftable; }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.file);
    CharacterCatalogue catalogue({});
    const auto lines = LoadLogged(c.file, [&](const std::string& f) { catalogue = CharacterCatalogue::Load(f); });
    if (c.line.empty()) {
      // The streamed text is evaluated only when the check fails, and then there is a first line
      // to show.
      EXPECT_TRUE(lines.empty()) << lines[0];
    } else {
      ASSERT_EQ(lines.size(), 1u) << lines[0];
      // A substring search lets a case give just the start of a message, as the price case does,
      // but the file name must stand directly before it.
      EXPECT_NE(lines[0].find(file_.string() + ": " + c.line), std::string::npos) << lines[0];
    }
    EXPECT_TRUE(c.holds(catalogue.At(0)));
  }
}

TEST_F(ContentTablesTest, AnUnreadableCatalogueLeavesOneDefaultCharacterForEveryNumber) {
  // An empty file, an object where a list belongs, and a list with a trailing comma, which strict
  // JSON forbids, all end in the same single message.
  for (const char* text : {"", "{\"number\": 0}", "[{\"name\": \"Pip\",}]"}) {
    SCOPED_TRACE(text);
    CharacterCatalogue catalogue({});
    const auto lines = LoadLogged(text, [&](const std::string& f) { catalogue = CharacterCatalogue::Load(f); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("built-in defaults used"), std::string::npos) << lines[0];
    EXPECT_EQ(catalogue.Count(), 1);
    // Comparing addresses shows that number 33 is answered with the very character held at 0, not
    // with an equal copy. The next check covers a negative number.
    EXPECT_EQ(&catalogue.At(33), &catalogue.At(0));
    EXPECT_EQ(catalogue.At(-1).style, 0);
  }
}

// Damage is contained at three sizes: a bad list element is dropped, a bad or absent member falls
// back, and an entry is lost whole only when its style number is missing or already taken.
TEST_F(ContentTablesTest, BrokenStylesLoseOnlyTheBrokenValue) {
  StyleTable table({});
  const auto lines = LoadLogged(
      R"([{"style": 0, "filters": [], "particles": [], "sky": null, "wall": 0, "decorations": "default"},
          {"style": 3, "filters": [2, -1], "particles": [1], "sky": null, "wall": 0, "decorations": "snow"},
          {"style": 3, "filters": [], "particles": [], "sky": null, "wall": 0, "decorations": null},
          {"filters": [1]},
          {"style": 6, "filters": [], "particles": [], "wall": 1, "decorations": null}])",
      [&](const std::string& f) { table = StyleTable::Load(f); });
  // Messages follow the order of the file. An entry without a style number is named by its place
  // counted from zero, so the fourth one is "entry 3", and it costs two lines: the absent member
  // and the dropped entry.
  const std::vector<std::string> expected = {
      R"(style 3 "filters"[1] is -1, not a whole number of 0 or more; left out)",
      R"(style 3 "decorations" is "snow", not null or one of default, naked, christmas, ghost, space; none used)",
      "style 3 is left out: style 3 is given earlier in the file",
      R"(entry 3 has no "style")",
      "entry 3 is left out: it has no style number",
      R"(style 6 has no "sky")",
  };
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_NE(lines[i].find(expected[i]), std::string::npos) << lines[i];

  const WorldStyle& three = table.Find(3);
  // The first entry for style 3 is the one kept: [2, -1] shrinks to [2], and the later duplicate
  // with its empty lists does not replace it.
  EXPECT_EQ(three.filters, std::vector<int>{2});
  EXPECT_EQ(three.particles, std::vector<int>{1});
  EXPECT_FALSE(three.decorations);
  EXPECT_EQ(table.Find(6).wall, 1);
  // Get reports an absent style as null, while Find falls back to style 0 and so can return a
  // reference.
  EXPECT_EQ(table.Get(9), nullptr);
  EXPECT_EQ(&table.Find(9), table.Get(0)) << "a style the table lacks reads as style 0";
}

TEST_F(ContentTablesTest, ABrokenPowerUpValueKeepsTheShippedOne) {
  PowerUpTuning tuning;
  const auto lines = LoadLogged(
      R"([{"powerUp": "turbo", "secondsByLevel": [4, -1, 6.5], "warningSeconds": 0, "clearingSeconds": 0.2},
          {"powerUp": "shield", "secondsByLevel": "long", "warningSeconds": 2},
          {"powerUp": "turbo", "secondsByLevel": [1], "warningSeconds": 0, "clearingSeconds": 0.2},
          {"powerUp": "rocket"},
          {"powerUp": "magnet", "scaleByLevel": [1.1, "big"]}])",
      [&](const std::string& f) { tuning = PowerUpTuning::Load(f); });
  // A broken number in a list is replaced by the built-in number of the same level, unlike a
  // style's filters, where it is dropped: [4, -1, 6.5] becomes [4, 5, 6.5]. Dropping it would move
  // each later level down by one. A value that is no list at all brings back the whole built-in
  // list.
  const std::vector<std::string> expected = {
      R"(entry 0 "secondsByLevel"[1] is -1, not a number from 0 to 600; 5 used)",
      R"(entry 1 "secondsByLevel" is "long", not a list of 1 to 100 numbers; [6, 7.5, 9, 10.5, 12] used)",
      R"(entry 1 has no "clearingSeconds")",
      "entry 2 is left out: turbo is given earlier in the file",
      R"(entry 3 "powerUp" is "rocket", not null or one of turbo, shield, jet, magnet; none used)",
      "entry 3 is left out: it names no power-up",
      R"(entry 4 "scaleByLevel"[1] is "big", not a number from 0 to 100; 1.5 used)",
      "has no entry for the jet; built-in values used",
  };
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_NE(lines[i].find(expected[i]), std::string::npos) << lines[i];

  const PowerUpTiming& turbo = tuning.Timing(PowerUp::Turbo);
  EXPECT_EQ(turbo.secondsByLevel, (std::vector<float>{4, 5, 6.5f})) << "the file gives three levels";
  // The list's length sets which levels exist: three values give levels 0 to 2, so 3 and -1 both
  // yield nothing instead of the nearest level.
  EXPECT_EQ(turbo.Seconds(3), std::nullopt);
  EXPECT_EQ(turbo.Seconds(-1), std::nullopt);
  EXPECT_EQ(tuning.Timing(PowerUp::Shield).Seconds(4), 12);
  // The file has no jet entry, so this figure comes from the defaults.
  EXPECT_EQ(tuning.Timing(PowerUp::Jet).Seconds(0), 3);
  EXPECT_EQ(tuning.MagnetScale(1), 1.5f);
  // The file's magnet list has two scales, so level 2 lies past its end even though the second
  // scale was filled in from the defaults.
  EXPECT_EQ(tuning.MagnetScale(2), std::nullopt);
}

TEST_F(ContentTablesTest, TheShopKeepsItsShippedPricesForWhatIsBroken) {
  ShopTable table;
  const auto lines = LoadLogged(
      R"({"shieldPrice": 40, "shieldCap": 20, "turboPrice": -5, "turboCap": 20, "magnetPrice": 500, "magnetCap": 1,
          "maxUpgradeLevel": 4, "upgradePrices": [1, 2, 3], "spinPrice": 90, "freeSpinWaits": [60],
          "burgerPrizes": [], "discount": 3})",
      [&](const std::string& f) { table = ShopTable::Load(f); });
  // The short ladder is a fault between two members: with maxUpgradeLevel 4 it needs five prices,
  // and the file gives three. It is then replaced as a whole, not padded.
  ASSERT_EQ(lines.size(), 4u) << "the turbo's price, the short ladder, the empty prizes, the unknown member";
  EXPECT_NE(lines[0].find(R"("turboPrice" is -5)"), std::string::npos) << lines[0];
  // A default-constructed table serves as the reference, so these checks need not repeat the
  // built-in numbers.
  const ShopTable builtIn;
  EXPECT_EQ(table.shield.price, 40);
  EXPECT_EQ(table.turbo.price, builtIn.turbo.price);
  EXPECT_EQ(table.upgradePrices, builtIn.upgradePrices) << "a ladder must have a step for every level and one more";
  EXPECT_EQ(table.spinPrice, 90);
  EXPECT_EQ(table.FreeSpinWait(1), 60);
  EXPECT_EQ(table.FreeSpinWait(9), 60) << "the last step holds for every later spin";
  EXPECT_EQ(table.burgerPrizes, builtIn.burgerPrizes);
}

// The defaults live both in code and in the shipped JSON. A change to one of the values compared
// here has to be made in both places, and the shipped file must load without a message.
TEST_F(ContentTablesTest, TheShippedShopIsTheBuiltInOne) {
  testing::internal::CaptureStderr();
  const ShopTable shipped = ShopTable::Load(FLAPCLIMB_SOURCE_ASSETS "/data/shop.json");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  const ShopTable builtIn;
  EXPECT_EQ(shipped.shield.price, builtIn.shield.price);
  EXPECT_EQ(shipped.magnet.cap, builtIn.magnet.cap);
  EXPECT_EQ(shipped.upgradePrices, builtIn.upgradePrices);
  EXPECT_EQ(shipped.freeSpinWaits, builtIn.freeSpinWaits);
  EXPECT_EQ(shipped.burgerPrizes, builtIn.burgerPrizes);
}

TEST_F(ContentTablesTest, ABrokenRunValueOrTipIsOneLineAndTheRestStands) {
  RunTuning run;
  auto lines = LoadLogged(R"({"firstRevivePrice": 30, "revivePriceFactor": 0, "revivePriceLimit": 2600,
          "videoRevivesPerRun": 7, "videoBurgers": "many", "floorsPerStage": 50, "lastStage": 6,
          "firstJetSeconds": 10, "firstJetSpreadSeconds": 5, "jetSeconds": 80, "jetSpreadSeconds": 30,
          "blocksBetweenJets": 4, "jetSecs": 3})",
                          [&](const std::string& f) { run = RunTuning::Load(f); });
  // The accepted ranges are part of the messages, so changing a limit or a default in the loader
  // means changing these lines too.
  const std::vector<std::string> expected = {
      R"(the run "revivePriceFactor" is 0, not a whole number from 1 to 10; 2 used)",
      R"(the run "videoBurgers" is "many", not a whole number from 0 to 1000000; 25 used)",
      R"(the run has an unknown member "jetSecs"; ignored)",
  };
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_NE(lines[i].find(expected[i]), std::string::npos) << lines[i];
  EXPECT_EQ(run.firstRevivePrice, 30);
  EXPECT_EQ(run.revivePriceFactor, 2);
  EXPECT_EQ(run.videoBurgers, 25);

  lines = LoadLogged("[1, 2]", [&](const std::string& f) { run = RunTuning::Load(f); });
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("holds a JSON array, not an object; built-in defaults used"), std::string::npos) << lines[0];
  // The earlier load left 30 here. Getting 20 shows that an unusable file yields fresh defaults
  // and keeps nothing from the previous load.
  EXPECT_EQ(run.firstRevivePrice, 20);

  Tips tips;
  lines = LoadLogged(R"(["Flap often", 7, "", "Mind the spikes"])", [&](const std::string& f) { tips = Tips::Load(f); });
  // Both the number and the empty text cost a line. Tips are counted from zero, so 7 is tip 1, and
  // the remaining tips keep their order.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("tip 1 is 7, not a text; left out"), std::string::npos) << lines[0];
  EXPECT_EQ(tips.All(), (std::vector<std::string>{"Flap often", "Mind the spikes"}));
}

}  // namespace
}  // namespace fc
