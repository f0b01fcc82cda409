// The scene content under assets/, loaded through the real engine: every template and animation
// set loads; stage blocks have their walls, their Pass area and a way up past every hazard; the
// stage manifest names real blocks; the character catalogue and the style table load cleanly, and
// character sets have the states the character plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "game/Modules.h"
#include "game/core/CharacterCatalogue.h"
#include "game/player/MyPlayer.h"
#include "game/core/RunTuning.h"
#include "game/creatures/BirdPoo.h"
#include "game/creatures/BirdWalk.h"
#include "game/creatures/Cat.h"
#include "game/creatures/Piston.h"
#include "game/menus/Tips.h"
#include "game/player/PowerUpTuning.h"
#include "game/player/PowerupPickup.h"
#include "platform/anim/AnimationService.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneData.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Graphics.h"

namespace fc {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

const std::string kAssets = FLAPCLIMB_SOURCE_ASSETS;

// The shaft and the character, in world units.
constexpr float kShaft = 2.4f;     // inner wall faces at -kShaft and +kShaft
constexpr float kHalfBlock = 10;   // a block spans its root's y -10 to +10
constexpr float kRadius = 0.35f;   // the character
constexpr float kMinGap = 1.6f;    // the narrowest way past hazards
constexpr float kRowStep = 0.25f;  // heights sampled
constexpr float kColumnStep = 0.05f;
constexpr float kSweepStep = 0.1f;  // seconds between samples of moving hazards
constexpr int kDeadly = 9, kBox = 10, kCreature = 11, kPickup = 13;
constexpr uint32_t kBlocking = (1u << kDeadly) | (1u << kBox);

// Files under assets/<folder> with a .json name, relative to assets/, sorted.
std::vector<std::string> JsonFiles(const std::string& folder) {
  std::vector<std::string> out;
  const fs::path root = fs::path(kAssets) / folder;
  if (!fs::exists(root)) return out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path().extension() == ".json")
      out.push_back(fs::relative(e.path(), kAssets).generic_string());
  std::sort(out.begin(), out.end());
  return out;
}

json ReadJson(const std::string& relative) {
  std::ifstream in(fs::path(kAssets) / relative);
  return json::parse(in, nullptr, false);
}

bool AssetExists(const std::string& relative) { return fs::is_regular_file(fs::path(kAssets) / relative); }

void ForEachObject(SceneObject& root, const std::function<void(SceneObject&)>& f) {
  f(root);
  for (SceneObject* child : root.Children()) ForEachObject(*child, f);
}

// An engine with what the content files use and no window: physics with the game's layers,
// the drawers' classes, the animation players, the game's components and the shipped tables.
std::unique_ptr<Engine> ContentEngine(float step = kSweepStep) {
  SetLogQuiet(true);
  EngineSettings s;
  s.assetsDir = kAssets;
  s.fixedDeltaTime = step;
  s.fixedFrameTime = true;
  auto engine = std::make_unique<Engine>(s);
  Physics::Install(*engine, PhysicsLayers::Load(engine->AssetFile("config/physics_layers.json")));
  RegisterGraphicsComponents(engine->Components());
  engine->AddService(std::make_unique<AnimationService>(*engine));
  engine->Components().Register<Animator>();
  RegisterGameComponents(*engine);
  LoadGameContent(*engine, kAssets + "/data");
  return engine;
}

std::string BlockName(const std::string& path) { return fs::path(path).stem().string(); }

TEST(Content, EveryTemplateLoadsAndDraws) {
  const auto files = JsonFiles("templates");
  ASSERT_GE(files.size(), 35u);
  auto engine = ContentEngine();
  MaterialLibrary materials(kAssets);
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    std::string error;
    SceneObject* root = LoadTemplate(engine->GetScene(), file, error);
    ASSERT_NE(root, nullptr) << error;
    EXPECT_EQ(error, "");
    ForEachObject(*root, [&](SceneObject& o) {
      for (const auto& c : o.Components()) {
        auto* drawer = dynamic_cast<SpriteRenderer*>(c.get());
        if (!drawer) continue;
        // A drawer with neither sprite nor material, or a material that does not read, draws nothing.
        EXPECT_TRUE(!drawer->sprite.path.empty() || !drawer->material.path.empty()) << o.Path();
        if (!drawer->material.path.empty()) {
          EXPECT_NE(materials.Get(drawer->material.path), nullptr) << o.Path();
        }
      }
    });
  }
}

// What a shape with a given tag must be, for the character's contact handling to see it.
struct TagRule {
  const char* tag;
  int layer;
  bool trigger;
};
constexpr TagRule kTagRules[] = {
    {"LeftWall", 0, false},       {"RightWall", 0, false},      {"Pass", 0, true},    {"Ground", 0, false},
    {"DeadZone", kDeadly, true},  {"Obstacle", kDeadly, false}, {"Box", kBox, false}, {"Burgar", kPickup, true},
    {"BurgarBig", kPickup, true}, {"Jet", kPickup, true},      {"Powerup", kPickup, true},
    {"Creature", kCreature, true},
};

const TagRule* RuleFor(const std::string& tag) {
  for (const TagRule& r : kTagRules)
    if (tag == r.tag) return &r;
  return nullptr;
}

class BlockTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    engine = ContentEngine();
    // The character's stand-in in the middle of the block, so that the creatures act.
    engine->GetScene().Create("Player").SetTag("Player");
    block = engine->GetScene().Clone(GetParam(), {0, 0, 2});
    ASSERT_NE(block, nullptr);
    // A piston pair shuts the shaft for a moment; the climber waits for it, so the way up is
    // looked for with the pistons standing open (the blocks keep room around them to wait).
    ForEachObject(*block, [](SceneObject& o) {
      if (auto* piston = o.Get<Piston>()) piston->SetEnabled(false);
    });
    engine->RunFrame(kSweepStep);
  }
  bool LeadsOn() const { return BlockName(GetParam()) != "start"; }

  // How long the block's motions take to come round: the longest clip its players play, and the
  // longest cycle of its creatures' own moves (a dropping's fall out of the block included).
  float SweepTime() {
    float longest = 0;
    auto& library = engine->GetService<AnimationService>()->Library();
    ForEachObject(*block, [&](SceneObject& o) {
      if (auto* a = o.Get<Animator>())
        for (const AnimationState& s : library.Set(a->controller.path)->states)
          if (s.clip) longest = std::max(longest, s.clip->length);
      if (auto* cat = o.Get<Cat>()) longest = std::max(longest, cat->FirstWait + 1.5f * cat->WalkDistance / cat->Speed);
      if (auto* walker = o.Get<BirdWalk>())
        longest = std::max(longest, 2 * (2 * walker->ChangePos / walker->speed + 1.8f) + walker->ChangePos / walker->speed);
      if (auto* pooer = o.Get<BirdPoo>()) longest = std::max(longest, pooer->PooTimeRange + 0.3f + 4);
    });
    return longest;
  }

  std::unique_ptr<Engine> engine;
  SceneObject* block = nullptr;
};

TEST_P(BlockTest, HasWallsThatJoinAndAPassArea) {
  for (const char* name : {"LeftWall", "RightWall"}) {
    SCOPED_TRACE(name);
    SceneObject* wall = block->FindChild(name);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->Tag(), name);
    auto* shape = wall->Get<BoxCollider2D>();
    ASSERT_NE(shape, nullptr);
    EXPECT_FALSE(shape->IsTrigger());
    // The inner face at the shaft's edge, top and bottom flush with the neighbouring blocks.
    const float inner = std::abs(wall->Local().position.x) - shape->Size().x / 2;
    EXPECT_NEAR(inner, kShaft, 1e-4f);
    EXPECT_NEAR(wall->Local().position.y, 0, 1e-4f);
    EXPECT_NEAR(shape->Size().y, 2 * kHalfBlock, 1e-4f);
    auto* drawer = wall->Get<SpriteRenderer>();
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->material.path, "materials/wall.json");
  }
  std::vector<SceneObject*> passes;
  ForEachObject(*block, [&](SceneObject& o) {
    if (o.Tag() == "Pass") passes.push_back(&o);
  });
  if (!LeadsOn()) {
    EXPECT_TRUE(passes.empty());
    return;
  }
  ASSERT_EQ(passes.size(), 1u);
  auto* pass = passes[0]->Get<BoxCollider2D>();
  ASSERT_NE(pass, nullptr);
  EXPECT_TRUE(pass->IsTrigger());
  EXPECT_GE(pass->Size().x, 2 * kShaft - 1e-4f);  // nobody slips past it
  // Low enough that the next block, 20 above this one, is placed before the camera sees its bottom.
  EXPECT_LE(passes[0]->Position().y, -3.5f);
}

TEST_P(BlockTest, EveryShapeIsOnItsTagsLayer) {
  ForEachObject(*block, [&](SceneObject& o) {
    for (const auto& c : o.Components()) {
      auto* shape = dynamic_cast<Collider2D*>(c.get());
      if (!shape) continue;
      SCOPED_TRACE(o.Path());
      const TagRule* rule = RuleFor(o.Tag());
      // An untagged solid would stop the character dead instead of bouncing it or killing it.
      ASSERT_NE(rule, nullptr) << "a shape tagged \"" << o.Tag() << "\" means nothing to the character";
      EXPECT_EQ(o.Layer(), rule->layer);
      EXPECT_EQ(shape->IsTrigger(), rule->trigger);
    }
  });
}

// At every sampled height, over every moment of the block's motions, the hazards leave a way at
// least kMinGap wide, and the ways at neighbouring heights overlap by the character's width so
// that it can get from one to the next. No pickup ever sits inside a hazard.
TEST_P(BlockTest, LeavesAWayUpAndPickupsClearOfHazards) {
  const int rows = static_cast<int>(std::lround(2 * kHalfBlock / kRowStep)) + 1;
  const int columns = static_cast<int>(std::lround(2 * kShaft / kColumnStep)) + 1;
  std::vector<std::vector<bool>> blocked(rows, std::vector<bool>(columns, false));
  struct Pickup {
    SceneObject* object;
    float radius;
  };
  std::vector<Pickup> pickups;
  std::vector<Collider2D*> movers;
  ForEachObject(*block, [&](SceneObject& o) {
    if (o.Layer() == kPickup)
      if (auto* c = o.Get<CircleCollider2D>()) pickups.push_back({&o, c->Radius()});
    if (o.Get<Rigidbody2D>())
      if (auto* c = o.Get<Collider2D>()) movers.push_back(c);
  });

  const int samples = std::max(1, static_cast<int>(std::ceil(SweepTime() / kSweepStep)) + 1);
  for (int s = 0; s < samples; ++s) {
    if (s > 0) engine->RunFrame(kSweepStep);
    for (int r = 0; r < rows; ++r) {
      const float y = -kHalfBlock + r * kRowStep;
      for (int c = 0; c < columns; ++c)
        if (!blocked[r][c] && !Physics::OverlapPoint(*engine, {-kShaft + c * kColumnStep, y}, kBlocking).empty())
          blocked[r][c] = true;
    }
    // A moving hazard's shape goes where its drawing goes.
    for (Collider2D* m : movers) {
      const Vec3 at = m->Object().Position();
      const auto found = Physics::OverlapPoint(*engine, {at.x, at.y}, ~0u);
      EXPECT_NE(std::find(found.begin(), found.end(), m), found.end())
          << m->Object().Path() << " at t = " << s * kSweepStep;
    }
    for (const Pickup& p : pickups) {
      const Vec3 at = p.object->Position();
      for (Vec2 d : {Vec2{0, 0}, Vec2{p.radius, 0}, Vec2{-p.radius, 0}, Vec2{0, p.radius}, Vec2{0, -p.radius}})
        EXPECT_TRUE(Physics::OverlapPoint(*engine, {at.x + d.x, at.y + d.y}, kBlocking).empty())
            << p.object->Path() << " touches a hazard at t = " << s * kSweepStep;
    }
  }

  struct Gap {
    float from, to;
  };
  std::vector<Gap> reachable{{-kShaft, kShaft}};
  for (int r = 0; r < rows; ++r) {
    std::vector<Gap> wide;
    int start = -1;
    for (int c = 0; c <= columns; ++c) {
      const bool free = c < columns && !blocked[r][c];
      if (free && start < 0) start = c;
      if (!free && start >= 0) {
        // Free samples start..c-1: the way runs to halfway between them and their blocked neighbours.
        const float from = std::max(-kShaft, -kShaft + (start - 0.5f) * kColumnStep);
        const float to = std::min(kShaft, -kShaft + (c - 0.5f) * kColumnStep);
        if (to - from >= kMinGap - 1e-4f) wide.push_back({from, to});
        start = -1;
      }
    }
    std::vector<Gap> next;
    for (const Gap& g : wide)
      for (const Gap& prev : reachable)
        if (std::min(g.to, prev.to) - std::max(g.from, prev.from) >= 2 * kRadius) {
          next.push_back(g);
          break;
        }
    ASSERT_FALSE(next.empty()) << "no way up at local y " << -kHalfBlock + r * kRowStep;
    reachable = std::move(next);
  }
}

std::vector<std::string> BlockFiles() { return JsonFiles("templates/blocks"); }

INSTANTIATE_TEST_SUITE_P(Blocks, BlockTest, ::testing::ValuesIn(BlockFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return BlockName(info.param); });

// A component's field in the game scene's character, the object named "Player".
float CharacterValue(const char* type, const char* field) {
  const json scene = ReadJson("scenes/game.json");
  for (const json& o : scene["objects"])
    if (o.value("name", "") == "Player")
      for (const json& c : o["components"])
        if (c.value("type", "") == type) return c.at(field).get<float>();
  ADD_FAILURE() << "the game scene's character has no " << type << "." << field;
  return 0;
}

// The character, left alone beside each box of a block, must die or leave the block within a
// few seconds: boxes turn it toward the shaft's centre line, and no pair of solids may keep
// turning it in one place.
class BlockDropTest : public ::testing::TestWithParam<std::string> {};

TEST_P(BlockDropTest, NoGapHoldsTheCharacterAlive) {
  constexpr float kStep = 1.0f / 60.0f, kSeconds = 6;
  auto engine = ContentEngine(kStep);
  Scene& scene = engine->GetScene();
  std::vector<Vec2> drops;
  SceneObject* block = scene.Clone(GetParam(), {0, 0, 2});
  ASSERT_NE(block, nullptr);
  ForEachObject(*block, [&](SceneObject& o) {
    if (o.Tag() != "Box") return;
    const Vec3 at = o.Position();
    const float half = o.Get<BoxCollider2D>()->Size().y / 2;
    for (float dx : {-0.8f, -0.4f, 0.0f, 0.4f, 0.8f})
      for (float dy : {-half - kRadius - 0.05f, half + kRadius + 0.05f}) drops.push_back({at.x + dx, at.y + dy});
  });
  scene.Remove(*block);
  engine->RunFrame(kStep);

  const float radius = CharacterValue("CircleCollider2D", "radius");
  const float gravity = CharacterValue("Rigidbody2D", "gravityScale");
  const float force = CharacterValue("MyPlayer", "DirectionForce");
  for (const Vec2 drop : drops) {
    SCOPED_TRACE(::testing::Message() << "dropped at (" << drop.x << ", " << drop.y << ")");
    // A fresh block each time: a hazard that killed is switched off.
    block = scene.Clone(GetParam(), {0, 0, 2});
    engine->RunFrame(kStep);
    if (std::abs(drop.x) > kShaft - radius || !Physics::OverlapPoint(*engine, drop, ~0u).empty()) {
      scene.Remove(*block);
      engine->RunFrame(kStep);
      continue;
    }
    SceneObject& character = scene.Create("Player");
    character.SetLayer(MyPlayer::kNormalLayer);
    character.SetPosition({drop.x, drop.y, 1});
    auto& body = character.Add<Rigidbody2D>();
    character.Add<CircleCollider2D>().SetRadius(radius);
    character.Add<MyPlayer>().DirectionForce = force;
    engine->RunFrame(kStep);
    body.SetGravityScale(gravity);
    float t = 0;
    for (; t < kSeconds && !MyPlayer::isDead && std::abs(character.Position().y) < kHalfBlock + 0.5f; t += kStep)
      engine->RunFrame(kStep);
    EXPECT_LT(t, kSeconds) << "still alive at (" << character.Position().x << ", " << character.Position().y << ")";
    scene.Remove(character);
    scene.Remove(*block);
    engine->RunFrame(kStep);
  }
}

INSTANTIATE_TEST_SUITE_P(Blocks, BlockDropTest, ::testing::ValuesIn(BlockFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return BlockName(info.param); });

TEST(Content, StageManifestNamesEveryBlock) {
  const json m = ReadJson("data/stages.json");
  ASSERT_TRUE(m.is_object());
  std::set<std::string> named;
  auto path = [&](const json& p) {
    EXPECT_TRUE(p.is_string());
    if (!p.is_string()) return;
    const std::string s = p.get<std::string>();
    EXPECT_TRUE(AssetExists(s)) << s;
    named.insert(s);
  };
  auto paths = [&](const char* field, size_t atLeast) {
    SCOPED_TRACE(field);
    const json& list = m.value(field, json());
    ASSERT_TRUE(list.is_array());
    EXPECT_GE(list.size(), atLeast);
    for (const json& p : list) path(p);
  };
  auto sets = [&](const char* field, size_t count, size_t each) {
    SCOPED_TRACE(field);
    const json& list = m.value(field, json());
    ASSERT_TRUE(list.is_array());
    EXPECT_GE(list.size(), count);
    for (const json& stage : list) {
      EXPECT_FALSE(stage.value("StageName", "").empty());
      const json& templates = stage.value("StageTemplates", json());
      ASSERT_TRUE(templates.is_array());
      EXPECT_GE(templates.size(), each);
      for (const json& p : templates) path(p);
    }
  };
  path(m.value("StageEmpty", json()));
  EXPECT_EQ(m.value("BlockSpacing", 0), 20);
  paths("StageJet", 3);
  sets("FirstStage", 12, 1);
  sets("Stages", 6, 3);
  const std::set<std::string> blocks(named);
  for (const char* deco : {"BlurBack", "BlurBackNaked", "BlurBackCrismas", "BlurBackGoest", "BlurBackSpace"})
    paths(deco, 2);
  for (const std::string& s : named) EXPECT_EQ(s.rfind("templates/", 0), 0u) << s;
  // A block nobody lists is a block the player never meets; the start block is placed by the scene.
  for (const std::string& file : BlockFiles()) {
    if (BlockName(file) != "start") {
      EXPECT_TRUE(blocks.count(file)) << file << " is in no list";
    }
  }
}

// The game scene is written from the manifest; a scene left unwritten after the blocks change
// plays the old lists, and the new blocks never show.
TEST(Content, GameSceneTakesTheStageManifest) {
  const json manifest = ReadJson("data/stages.json");
  const json scene = ReadJson("scenes/game.json");
  const json* generator = nullptr;
  for (const json& o : scene["objects"]) {
    if (!o.contains("components")) continue;
    for (const json& c : o["components"])
      if (c.value("type", "") == "MapGenerator") generator = &c;
  }
  ASSERT_NE(generator, nullptr);
  for (const auto& [field, value] : manifest.items()) {
    if (field == "about") continue;
    EXPECT_EQ(generator->value(field, json()), value) << field;
  }
}

TEST(Content, EveryAnimationFileLoads) {
  const auto files = JsonFiles("anim");
  ASSERT_FALSE(files.empty());
  auto engine = ContentEngine();
  AnimationLibrary& library = engine->GetService<AnimationService>()->Library();
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const json doc = ReadJson(file);
    ASSERT_TRUE(doc.is_object());
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    if (doc.contains("states")) {
      auto set = library.Set(file);
      ASSERT_FALSE(set->states.empty());
      EXPECT_NE(set->Find(set->defaultState), nullptr) << "default \"" << set->defaultState << "\"";
      for (const AnimationState& s : set->states) {
        EXPECT_NE(s.clip, nullptr) << s.name;
        if (s.clip) clips.push_back(s.clip);
      }
    } else {
      auto clip = library.Clip(file);
      ASSERT_NE(clip, nullptr);
      clips.push_back(clip);
    }
    for (const auto& clip : clips)
      for (const AnimTrack& t : clip->tracks)
        for (const std::string& sprite : t.sprites) EXPECT_TRUE(AssetExists(sprite)) << sprite;
  }
}

// The tables load without a single complaint, the power-up tuning ships its built-in values,
// and the catalogue's flags mark the characters the shop and the gift machine treat apart: 1 to
// 29 can be won, 30 to 33 are silhouettes earning double.
TEST(Content, CharacterCatalogueAndStylesAreClean) {
  Engine engine(EngineSettings{});
  testing::internal::CaptureStderr();
  LoadGameContent(engine, kAssets + "/data");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  const PowerUpTuning builtIn;
  const PowerUpTuning& shipped = PowerUpTuning::Of(engine);
  for (const PowerUp p : {PowerUp::Turbo, PowerUp::Shield, PowerUp::Jet}) {
    SCOPED_TRACE(static_cast<int>(p));
    EXPECT_EQ(shipped.Timing(p).secondsByLevel, builtIn.Timing(p).secondsByLevel);
    EXPECT_EQ(shipped.Timing(p).warningSeconds, builtIn.Timing(p).warningSeconds);
    EXPECT_EQ(shipped.Timing(p).clearingSeconds, builtIn.Timing(p).clearingSeconds);
  }
  for (int level = 0; level <= 5; ++level) EXPECT_EQ(shipped.MagnetScale(level), builtIn.MagnetScale(level)) << level;
  const RunTuning builtInRun;
  const RunTuning& run = RunTuning::Of(engine);
  EXPECT_TRUE(run.firstRevivePrice == builtInRun.firstRevivePrice && run.revivePriceFactor == builtInRun.revivePriceFactor &&
              run.revivePriceLimit == builtInRun.revivePriceLimit &&
              run.videoRevivesPerRun == builtInRun.videoRevivesPerRun && run.videoBurgers == builtInRun.videoBurgers &&
              run.floorsPerStage == builtInRun.floorsPerStage && run.lastStage == builtInRun.lastStage &&
              run.firstJetSeconds == builtInRun.firstJetSeconds &&
              run.firstJetSpreadSeconds == builtInRun.firstJetSpreadSeconds && run.jetSeconds == builtInRun.jetSeconds &&
              run.jetSpreadSeconds == builtInRun.jetSpreadSeconds && run.blocksBetweenJets == builtInRun.blocksBetweenJets)
      << "the shipped run tuning is the built-in one";
  EXPECT_EQ(Tips::Of(engine).All().size(), 27u);
  const CharacterCatalogue& catalogue = CharacterCatalogue::Of(engine);
  ASSERT_EQ(catalogue.Count(), 34);
  for (int n = 0; n < catalogue.Count(); ++n) {
    SCOPED_TRACE(n);
    const Character& c = catalogue.At(n);
    EXPECT_EQ(c.giftable, n >= 1 && n <= 29);
    EXPECT_EQ(c.silhouette, n >= 30);
    EXPECT_EQ(c.doubleBurgers, n >= 30);
    EXPECT_EQ(c.price == 0, n == 0);
  }
}

// Each character's set: the four states the character plays, the hang looping, and every other
// state ending on its frame at the object's own size, so that the next state starts clean.
// The object at a slash-separated path in a scene file's object tree, or null.
const json* SceneObjectAt(const json& objects, const std::string& path) {
  const size_t slash = path.find('/');
  const std::string head = path.substr(0, slash);
  for (const json& o : objects) {
    if (o.value("name", "") != head) continue;
    if (slash == std::string::npos) return &o;
    return o.contains("children") ? SceneObjectAt(o["children"], path.substr(slash + 1)) : nullptr;
  }
  return nullptr;
}

// An animation player shows its default state when its panel first appears; a panel that moved
// then would move again when the menu flow plays its entry.
TEST(Content, EveryPanelRestsUntilTheMenuFlowMovesIt) {
  const json scene = ReadJson("scenes/game.json");
  const json* canvas = SceneObjectAt(scene["objects"], "Canvas");
  ASSERT_NE(canvas, nullptr);
  const json* menu = nullptr;
  for (const json& c : (*canvas)["components"])
    if (c.value("type", "") == "MenuManager") menu = &c;
  ASSERT_NE(menu, nullptr);
  int panels = 0;
  for (const auto& [field, value] : menu->items()) {
    if (!field.ends_with("Holder") && field != "PauseMenu") continue;
    SCOPED_TRACE(field);
    const json* panel = SceneObjectAt(scene["objects"], value.get<std::string>());
    ASSERT_NE(panel, nullptr);
    ++panels;
    for (const json& c : panel->value("components", json::array())) {
      if (c.value("type", "") != "Animator" || !c.value("playOnStart", true)) continue;
      const json set = ReadJson(c.value("controller", ""));
      const std::string state = set.value("default", "");
      ASSERT_TRUE(set["states"].contains(state)) << "default state " << state;
      for (const json& track : set["states"][state]["tracks"])
        for (const json& key : track["keys"])
          EXPECT_EQ(key["value"], track["keys"][0]["value"]) << state << " moves " << track.dump();
    }
  }
  EXPECT_EQ(panels, 7);
}

TEST(Content, CharacterSetsPlayTheirStates) {
  auto engine = ContentEngine();
  const CharacterCatalogue catalogue = CharacterCatalogue::Load(kAssets + "/data/characters.json");
  for (int n = 0; n < catalogue.Count(); ++n) {
    const std::string nn = fmt::format("{:02d}", n);
    const std::string setPath = catalogue.At(n).animations;
    SCOPED_TRACE(setPath);
    ASSERT_TRUE(AssetExists(setPath));
    auto set = engine->GetService<AnimationService>()->Library().Set(setPath);
    EXPECT_EQ(set->defaultState, "Hanging");

    SceneObject& o = engine->GetScene().Create("Character" + nn);
    auto& drawer = o.Add<SpriteRenderer>();
    auto& animator = o.Add<Animator>();
    animator.controller.path = setPath;
    engine->GetScene().Activate(o);
    engine->RunFrame(kSweepStep);
    EXPECT_EQ(animator.CurrentState(), "Hanging");
    EXPECT_EQ(drawer.sprite.path, "sprites/characters/" + nn + "/hang.svg");

    struct Case {
      const char* state;
      const char* endFrame;
      bool loops;
    };
    for (const Case& c : {Case{"Hanging", "hang", true}, Case{"Flapp", "flap_up", false},
                          Case{"Turn", "flap_up", false}, Case{"Die", "dead", false}}) {
      SCOPED_TRACE(c.state);
      const AnimationState* state = set->Find(c.state);
      ASSERT_NE(state, nullptr);
      ASSERT_NE(state->clip, nullptr);
      EXPECT_EQ(state->clip->loop, c.loops);
      if (c.loops) continue;
      animator.Play(c.state);
      for (float t = 0; t <= state->clip->length + kSweepStep; t += kSweepStep) engine->RunFrame(kSweepStep);
      EXPECT_FALSE(animator.IsPlaying());
      EXPECT_EQ(drawer.sprite.path, "sprites/characters/" + nn + "/" + c.endFrame + ".svg");
      EXPECT_NEAR(o.Local().scale.x, 1, 1e-4f);
      EXPECT_NEAR(o.Local().scale.y, 1, 1e-4f);
    }
    engine->GetScene().Remove(o);
  }
}

}  // namespace
}  // namespace fc
