// The level generator: where it stacks the shaft's blocks, which sets it takes them from, when
// the jet blocks come, what broken scene data does, and the sky cross-fades.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "game/world/MapGenerator.h"
#include "support/GameFixture.h"

namespace fc::gametest {
namespace {

// A snapshot of one scene object. The position is copied out, so lists taken before and after a
// Generate call stay comparable whatever the scene does next.
struct Placed {
  std::string name;
  Vec3 at;
};

// The file names are lower case while the placed objects answer to capitalised names, so
// T("first0") is the block that the tests expect as "First0".
TemplateRef T(const std::string& file) { return {"templates/" + file + ".json"}; }
// Builds a set holding one template for each file. The sets passed in here have a single file,
// which leaves no choice within a set and lets a test predict the exact block name.
StageObjects Set(std::vector<std::string> files) {
  StageObjects set;
  set.StageName = files.empty() ? "none" : files.front();
  for (auto& f : files) set.StageTemplates.push_back(T(f));
  return set;
}
// Matches at position 0 only, so the name has to begin with "Jet"; the digit is left open because
// which jet block comes is not fixed.
bool IsJet(const Placed& p) { return p.name.rfind("Jet", 0) == 0; }

class GameMapTest : public GameFixture {
 protected:
  // A generator with eight one-block first sets, six stage sets, four jet blocks (only the first
  // three may ever be chosen) and one decoration per style array.
  MapGenerator& MakeMap(float spacing = 20) {
    // The scene owns the component and map_ only points to it. A test that calls Boot again must
    // call MakeMap again before it uses map_.
    map_ = &Create("Map").Add<MapGenerator>();
    map_->BlockSpacing = spacing;
    map_->StageEmpty = T("empty");
    for (int i = 0; i < 8; ++i) map_->FirstStage.push_back(Set({"first" + std::to_string(i)}));
    for (int i = 1; i <= 6; ++i) map_->Stages.push_back(Set({"stage" + std::to_string(i)}));
    map_->StageJet = {T("jet0"), T("jet1"), T("jet2"), T("jet3")};
    map_->BlurBack = {T("back")};
    map_->BlurBackCrismas = {T("crismas")};
    map_->BlurBackGoest = {T("goest")};
    map_->BlurBackSpace = {T("space")};
    map_->BlurBackNaked = {T("naked")};
    return *map_;
  }
  // Starts the generator (it places the empty block), then begins the run.
  void StartRun() {
    // The first frame has to pass with the run still off, so that the start-up places the empty
    // block at -15. The second lets the generator notice the run and start its jet clock; without
    // it, tests that fast-forward would have no defined starting time.
    Frames(1);
    GameManager::Enable = true;
    Frames(1);
  }

  // Blocks and decorations in the scene, in the order they were placed.
  std::vector<Placed> All() {
    std::vector<Placed> out;
    for (SceneObject* o : GetScene().Roots())
      if (o->Tag() == "Stage" || o->Tag() == "Decoration") out.push_back({o->Name(), o->Position()});
    return out;
  }
  // What one Generate call placed.
  std::vector<Placed> Generate() {
    // Generate returns nothing useful here, so its result is read as the tail of the scene list.
    // This relies on new roots being appended and on no block leaving the scene during the call:
    // with 3 objects before and 5 after, the last two are the new block and its decoration.
    const size_t before = All().size();
    map_->Generate();
    std::vector<Placed> all = All();
    return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
  }
  static std::vector<std::string> Names(const std::vector<Placed>& placed) {
    std::vector<std::string> names;
    for (auto& p : placed) names.push_back(p.name);
    return names;
  }

  MapGenerator* map_ = nullptr;
};

void ExpectAt(const Placed& p, float y, float depth) {
  // Exact comparison of floats is fine because the expected coordinates are small whole numbers.
  // Blocks are expected at depth 2 and decorations at depth 0, which is also how other tests tell
  // them apart.
  EXPECT_EQ(p.at.x, 0) << p.name;
  EXPECT_EQ(p.at.y, y) << p.name;
  EXPECT_EQ(p.at.z, depth) << p.name;
}

TEST_F(GameMapTest, StartsWithTheEmptyBlockAndStacksBlocksWithTheirDecorations) {
  MakeMap();
  Frames(1);
  auto first = All();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].name, "Empty");
  ExpectAt(first[0], -15, 2);

  GameManager::Enable = true;
  Frames(1);
  auto a = Generate();
  ASSERT_EQ(Names(a), (std::vector<std::string>{"First0"})) << "the first ordinary block has no decoration";
  ExpectAt(a[0], 5, 2);
  auto b = Generate();
  ASSERT_EQ(Names(b), (std::vector<std::string>{"First1", "Back"}));
  ExpectAt(b[0], 25, 2);
  ExpectAt(b[1], 25, 0);
  auto c = Generate();
  ASSERT_EQ(Names(c), (std::vector<std::string>{"First2", "Back"}));
  ExpectAt(c[0], 45, 2);
  ExpectAt(c[1], 45, 0);
  // The position is the height of the block placed last, not of the next one. The count is 3
  // because the empty block from the start-up is left out.
  EXPECT_EQ(map_->GeneratePosition(), 45);
  EXPECT_EQ(map_->GeneratedCount(), 3);
}

TEST_F(GameMapTest, EachStepOfTheSpacingLosesItsFraction) {
  struct Case {
    float spacing;
    std::vector<float> heights;  // the empty block, then three generated ones
  };
  // The cut is made at each step and goes toward zero, not down. Counting back from -15 gives a
  // start of -35, so with 20.5 the steps are -14.5 to -14, 6.5 to 6, 26.5 to 26 and 46.5 to 46.
  // Adding the full spacing and cutting only at the end would give 47 for the last.
  const Case cases[] = {{20, {-15, 5, 25, 45}}, {20.5f, {-14, 6, 26, 46}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spacing);
    Boot();
    MakeMap(c.spacing);
    StartRun();
    for (int i = 0; i < 3; ++i) Generate();
    std::vector<float> heights;
    for (auto& p : All())
      if (p.at.z == 2) heights.push_back(p.at.y);
    EXPECT_EQ(heights, c.heights);
  }
}

TEST_F(GameMapTest, BeforeTheRunGenerateOnlyPlacesEmptyBlocksAndCountsNothing) {
  MakeMap();
  Frames(1);
  auto a = Generate();
  auto b = Generate();
  ASSERT_EQ(Names(a), (std::vector<std::string>{"Empty"}));
  ASSERT_EQ(Names(b), (std::vector<std::string>{"Empty"}));
  // The height advances even though nothing is counted: the start-up block took -15, so these two
  // take 5 and 25.
  ExpectAt(a[0], 5, 2);
  ExpectAt(b[0], 25, 2);
  EXPECT_EQ(map_->GeneratedCount(), 0);

  GameManager::Enable = true;
  Frames(1);
  EXPECT_EQ(Names(Generate()), (std::vector<std::string>{"First0"}))
      << "the first set, still without decoration: nothing was counted before the run";
  EXPECT_EQ(Names(Generate()), (std::vector<std::string>{"First1", "Back"}));
}

TEST_F(GameMapTest, FirstSetsGoInOrderWhileStageIsZeroAndStagesFollowTheRunsStage) {
  MakeMap();
  StartRun();
  const struct {
    int stage;
    // First sets keep their own index, which moves only on blocks made at stage 0. The fifth block
    // is therefore First2, not First4: two first sets were used before the stage went to 1 and 2.
    // A stage n above zero takes the set at index n - 1, held within the ends of the array.
    const char* block;
  } steps[] = {{0, "First0"}, {0, "First1"}, {1, "Stage1"}, {2, "Stage2"}, {0, "First2"}, {3, "Stage3"},
               {4, "Stage4"}, {5, "Stage5"}, {6, "Stage6"}, {0, "First3"}, {6, "Stage6"},
               // A stage out of range (a score set below zero, or past the last set) reuses an end set.
               {-3, "Stage1"}, {99, "Stage6"}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(::testing::Message() << "block " << i << " at stage " << steps[i].stage);
    GameManager::Stage = steps[i].stage;
    auto placed = Generate();
    ASSERT_FALSE(placed.empty());
    EXPECT_EQ(placed[0].name, steps[i].block);
    EXPECT_EQ(placed.size(), i == 0 ? 1u : 2u) << "one decoration with every block but the first";
  }
}

TEST_F(GameMapTest, DecorationsFollowTheWorldStyle) {
  const struct {
    int style;
    const char* decoration;  // null: none
  } cases[] = {{0, "Back"},  {2, "Back"},  {3, "Back"},   {4, "Back"},     {5, "Back"},     {9, "Back"},
               {11, "Back"}, {1, "Crismas"}, {7, "Goest"}, {8, "Space"}, {10, "Naked"}, {6, nullptr}, {12, nullptr},
               {99, nullptr}};
  MakeMap();
  StartRun();
  ModeManager::Style = 1;
  EXPECT_EQ(Names(Generate()), (std::vector<std::string>{"First0"})) << "the first block never has one";
  // Stage 1 keeps the block the same for every case, so only the decoration varies. No time passes
  // in the loop, so the jet clock never comes due although far more than five ordinary blocks are
  // placed.
  GameManager::Stage = 1;
  for (auto& c : cases) {
    SCOPED_TRACE(c.style);
    ModeManager::Style = c.style;
    auto placed = Generate();
    std::vector<std::string> expected{"Stage1"};
    if (c.decoration) expected.push_back(c.decoration);
    EXPECT_EQ(Names(placed), expected);
    if (placed.size() == 2) ExpectAt(placed[1], placed[0].at.y, 0);
  }
}

TEST_F(GameMapTest, TheJetClockStartsWithTheRunNotWithTheScene) {
  MakeMap();
  Frames(1);
  FastForward(20);  // a long stay in the main menu
  GameManager::Enable = true;
  Frames(1);

  // Six blocks are enough to meet the five-block condition for a jet, so from here on only the
  // clock can hold one back. Had it started with the scene, the 20 seconds already spent would let
  // the sixth be a jet.
  for (int i = 0; i < 6; ++i) {
    auto placed = Generate();
    ASSERT_FALSE(placed.empty());
    EXPECT_FALSE(IsJet(placed[0])) << "block " << i << " came 20 s after the scene start but right after the run's";
  }
  Seconds(9.8f);
  auto early = Generate();
  ASSERT_FALSE(early.empty());
  EXPECT_FALSE(IsJet(early[0])) << "9.8 s into the run is before the earliest jet time (10 s)";
  Seconds(5);
  auto due = Generate();
  ASSERT_FALSE(due.empty());
  EXPECT_TRUE(IsJet(due[0])) << "14.8 s into the run is past the latest jet time (14 s); got " << due[0].name;
}

TEST_F(GameMapTest, JetsComeOnlyAfterFiveOrdinaryBlocksAndKeepTheFirstSetsOrder) {
  MakeMap();
  StartRun();
  FastForward(15);  // the jet time has passed: only the block count holds jets back now

  for (int i = 0; i < 5; ++i) {
    auto placed = Generate();
    ASSERT_FALSE(placed.empty());
    EXPECT_EQ(placed[0].name, "First" + std::to_string(i));
  }
  auto jet = Generate();
  ASSERT_EQ(jet.size(), 1u) << "a jet block alone, with no decoration";
  EXPECT_TRUE(jet[0].name == "Jet0" || jet[0].name == "Jet1" || jet[0].name == "Jet2") << jet[0].name;
  // Five ordinary blocks stand at 5, 25, 45, 65 and 85, so the jet takes the next step, 105. It
  // uses up a height like any other block.
  ExpectAt(jet[0], 5 + 5 * 20, 2);
  EXPECT_EQ(map_->GeneratedCount(), 5) << "a jet block is not an ordinary one";
  EXPECT_EQ(Names(Generate()), (std::vector<std::string>{"First5", "Back"})) << "the jet did not use up a first set";

  // First5 above was already the first ordinary block after the jet, so four more make five. The
  // wait comes before them to make sure that the block count alone explains why they are not jets.
  FastForward(110);  // past any next jet time (80 to 109 s after the jet)
  GameManager::Stage = 1;
  for (int i = 0; i < 4; ++i) {
    auto placed = Generate();
    ASSERT_FALSE(placed.empty());
    EXPECT_FALSE(IsJet(placed[0])) << "ordinary block " << i + 2 << " after the jet";
  }
  auto second = Generate();
  ASSERT_FALSE(second.empty());
  EXPECT_TRUE(IsJet(second[0])) << "the fifth ordinary block since the last jet opens the way; got " << second[0].name;
}

TEST_F(GameMapTest, TooFewFirstSetsReuseTheLastOne) {
  MakeMap();
  // Replaces the eight sets before the run starts. The index stops at the last set while the count
  // of generated blocks goes on to 4.
  map_->FirstStage = {Set({"first0"}), Set({"first1"})};
  StartRun();
  std::vector<std::string> blocks;
  for (int i = 0; i < 4; ++i) {
    auto placed = Generate();
    ASSERT_FALSE(placed.empty());
    blocks.push_back(placed[0].name);
  }
  EXPECT_EQ(blocks, (std::vector<std::string>{"First0", "First1", "First1", "First1"}));
  EXPECT_EQ(map_->GeneratedCount(), 4);
}

TEST_F(GameMapTest, EmptyArraysInTheSceneDataPlaceNothing) {
  struct Case {
    const char* name;
    void (*breakIt)(MapGenerator&);
    int stage;
  };
  // Each case breaks the set that the second Generate call will pick: index 1 is the second first
  // set at stage 0, and also the set for stage 2. The lambdas capture nothing, which lets them
  // convert to plain function pointers.
  const Case cases[] = {
      {"a first set without templates", [](MapGenerator& m) { m.FirstStage[1].StageTemplates.clear(); }, 0},
      {"a stage set without templates", [](MapGenerator& m) { m.Stages[1].StageTemplates.clear(); }, 2},
      {"no stage sets at all", [](MapGenerator& m) { m.Stages.clear(); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Boot();
    MakeMap();
    c.breakIt(*map_);
    StartRun();
    ASSERT_EQ(Generate().size(), 1u);  // First0, no decoration yet
    GameManager::Stage = c.stage;
    auto placed = Generate();
    EXPECT_TRUE(std::none_of(placed.begin(), placed.end(), [](const Placed& p) { return p.at.z == 2; }))
        << "no block at the broken set's height";
    EXPECT_EQ(Names(placed), std::vector<std::string>{}) << "nothing at all is placed for a broken set";
    GameManager::Stage = 0;
    auto after = Generate();
    ASSERT_FALSE(after.empty()) << "generation goes on after the broken set";
    // First0 stood at 5 and the broken set still used up 25, leaving a gap, so the next block is
    // at 45. In the first case this also shows that the first-set index moved past the broken
    // entry; otherwise the same empty set would be picked again.
    EXPECT_EQ(after[0].at.y, 45);
  }
}

TEST_F(GameMapTest, AnUnsetEmptyBlockIsLoggedAndTheStartUpGoesOn) {
  MakeMap();
  map_->StageEmpty = {};
  Frames(1);
  EXPECT_TRUE(All().empty());
  EXPECT_NO_THROW(map_->Generate());
  EXPECT_TRUE(All().empty());
  EXPECT_EQ(map_->GeneratePosition(), 5) << "the height still moves on";

  // The start-up still arms the jet clock when the run begins: no jet right away.
  GameManager::Enable = true;
  // The sixth block of the loop below is the telling one: by then five ordinary blocks are placed,
  // and a jet clock that was never armed could let a jet through.
  Frames(1);
  for (int i = 0; i < 6; ++i) {
    auto placed = Generate();
    ASSERT_FALSE(placed.empty());
    EXPECT_FALSE(IsJet(placed[0])) << "block " << i;
  }
}

class GameSkyTest : public GameMapTest {
 protected:
  void MakeSky() {
    MakeMap();
    for (int i = 0; i < 3; ++i) {
      SceneObject& o = Create("Sky" + std::to_string(i));
      layers_[i] = &o.Add<SpriteRenderer>();
      layers_[i]->color.a = 0;
      // Sky holds references to scene objects, bound before the first frame so that the layers are
      // in place when the generator starts. All begin transparent, and no layer is current yet.
      map_->Sky.emplace_back().Bind(&o);
    }
    Frames(1);
  }
  std::array<float, 3> Alphas() const { return {layers_[0]->color.a, layers_[1]->color.a, layers_[2]->color.a}; }

  // Starts a sky change and runs frames until `layer` settles on `target`. Each frame moves it a
  // tenth of the way (frame time * 6) until it passes 0.95 (fading in) or 0.05 (fading out);
  // the step after that sets the target exactly.
  void ChangeAndExpectFade(int layer, float target) {
    SpriteRenderer& s = *layers_[layer];
    std::vector<float> a{s.color.a};
    // Starting the sequence already runs its first step, so the value recorded next comes before
    // any frame has passed.
    map_->StartSequence(map_->SkyChange());
    a.push_back(s.color.a);
    // From 0 the alpha goes 0.1, 0.19, 0.271 and so on, as 1 - 0.9^n. It passes 0.95 at step 29
    // and step 30 sets exactly 1; fading out mirrors this. The limit of 60 leaves room and keeps a
    // fade that never settles from looping forever.
    for (int i = 0; i < 60 && a.back() != target; ++i) {
      Frames(1);
      a.push_back(s.color.a);
    }
    ASSERT_EQ(a.back(), target) << "layer " << layer << " never settled";
    const bool in = target > 0.5f;
    for (size_t i = 1; i < a.size(); ++i) {
      const float prev = a[i - 1];
      if (in ? prev > 0.95f : prev < 0.05f) {
        EXPECT_EQ(a[i], target) << "step " << i << " comes after the threshold";
        EXPECT_EQ(i + 1, a.size());
        break;
      }
      EXPECT_NEAR(a[i], prev + (target - prev) * 0.1f, 1e-5f) << "step " << i << " from " << prev;
    }
  }

  std::array<SpriteRenderer*, 3> layers_{};
};

TEST_F(GameSkyTest, FirstSkyShowsOneLayer) {
  MakeSky();
  const std::array<std::array<float, 3>, 3> expected{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  // The order starts at 2 so that each later call also has to clear the layer that the one before
  // it had shown.
  for (int t : {2, 0, 1}) {
    SCOPED_TRACE(t);
    map_->SkyChangeFirst(t);
    EXPECT_EQ(Alphas(), expected[t]);
    EXPECT_EQ(map_->CurrentSky(), t);
  }
}

TEST_F(GameSkyTest, SkyChangesCycleThroughTheThreeLayers) {
  MakeSky();
  ASSERT_EQ(map_->CurrentSky(), -1);

  ChangeAndExpectFade(0, 1);  // -1 -> 0: the first layer fades in
  EXPECT_EQ(map_->CurrentSky(), 0);

  ChangeAndExpectFade(0, 0);  // 0 -> 1: the second is there at once, the first fades out over it
  EXPECT_EQ(map_->CurrentSky(), 1);
  EXPECT_EQ(layers_[1]->color.a, 1);

  ChangeAndExpectFade(1, 0);  // 1 -> 2
  EXPECT_EQ(map_->CurrentSky(), 2);
  EXPECT_EQ(layers_[2]->color.a, 1);

  ChangeAndExpectFade(0, 1);  // 2 -> 0: round again
  EXPECT_EQ(map_->CurrentSky(), 0);
}

TEST_F(GameSkyTest, TheNewLayerIsOpaqueBeforeTheOldOneFades) {
  MakeSky();
  map_->SkyChangeFirst(0);
  map_->StartSequence(map_->SkyChange());
  EXPECT_EQ(layers_[1]->color.a, 1) << "at once, before any frame";
  // One step has already run, so the old layer stands at about 0.9.
  EXPECT_GT(layers_[0]->color.a, 0.5f) << "the old layer is still fading";
}

}  // namespace
}  // namespace fc::gametest
