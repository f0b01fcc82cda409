// The world's look by character: the effects each style switches on, the custom sky, the style
// number the level generator reads, and a catalogue edit taking effect without a rebuild.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/Modules.h"
#include "game/world/ModeManager.h"
#include "support/GameFixture.h"

namespace fc::gametest {
namespace {

class ModeManagerTest : public GameFixture {
 protected:
  // A style component with four filters, four particle effects and five sky pictures.
  ModeManager& MakeModes() {
    SceneObject& holder = Create("ModeManager");
    holder.SetActive(false);
    modes_ = &holder.Add<ModeManager>();
    for (int i = 0; i < 4; ++i) {
      modes_->Filters.emplace_back().Set(&Create("Filter" + std::to_string(i)));
      modes_->Particles.emplace_back().Set(&Create("Particles" + std::to_string(i)));
    }
    SceneObject& sky = Create("CastomSky");
    sky_ = &sky.Add<SpriteRenderer>();
    modes_->CastomSky.Set(&sky);
    for (int i = 0; i < 5; ++i) modes_->SkyTextures.push_back({"sky" + std::to_string(i) + ".svg"});
    holder.SetActive(true);
    return *modes_;
  }
  std::vector<int> Active(const std::vector<ObjectRef>& list) const {
    std::vector<int> on;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].Get()->ActiveSelf()) on.push_back(static_cast<int>(i));
    return on;
  }
  // The custom sky's picture, empty while it is hidden.
  std::string Sky() const { return modes_->CastomSky.Get()->ActiveSelf() ? sky_->sprite.path : ""; }
  void Select(int character) {
    Store().SetInt("PlayerSelect", character);
    modes_->SetMode();
  }

  ModeManager* modes_ = nullptr;
  SpriteRenderer* sky_ = nullptr;
};

TEST_F(ModeManagerTest, EachCharacterSwitchesOnOnlyItsStylesEffects) {
  const struct {
    int character;
    int style;
    std::vector<int> filters, particles;
    const char* sky;
  } cases[] = {
      {0, 0, {}, {}, ""},           {7, 0, {}, {}, ""},   {1, 11, {}, {3}, "sky4.svg"},
      {16, 3, {2}, {1}, ""},        {4, 9, {1}, {}, ""},  {4, 9, {1}, {}, ""},  // the same twice is once
      {11, 8, {}, {}, "sky2.svg"},  {26, 12, {}, {}, "sky3.svg"},
      {40, 0, {}, {}, ""},          {-3, 0, {}, {}, ""},  // a damaged save reads as character 0
  };
  MakeModes();
  // Each row starts from the previous one's effects, so every row also checks that they go off.
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "character " << c.character);
    Select(c.character);
    EXPECT_EQ(ModeManager::Style, c.style);
    EXPECT_EQ(Active(modes_->Filters), c.filters);
    EXPECT_EQ(Active(modes_->Particles), c.particles);
    EXPECT_EQ(Sky(), c.sky);
  }
}

TEST_F(ModeManagerTest, AStyleChangedInTheCatalogueChangesTheWorldItGets) {
  const std::filesystem::path dir = dir_.string() + "-content";
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(FLAPCLIMB_SOURCE_ASSETS "/data/styles.json", dir / "styles.json");
  nlohmann::json characters = nlohmann::json::parse(std::ifstream(FLAPCLIMB_SOURCE_ASSETS "/data/characters.json"));
  characters[0]["style"] = 7;
  std::ofstream(dir / "characters.json") << characters.dump();
  LoadGameContent(*engine_, dir.string());
  std::filesystem::remove_all(dir);

  MakeModes();
  Select(0);
  EXPECT_EQ(ModeManager::Style, 7);
  EXPECT_EQ(Sky(), "sky1.svg");
}

}  // namespace
}  // namespace fc::gametest
