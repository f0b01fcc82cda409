// The fonts the game ships draw every text it has, and take over where the system has no font.
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/FontFile.h"
#include "platform/render/TextCache.h"
#include "platform/ui/Graphics.h"

namespace fc {
namespace {

// The lead byte gives the sequence's length, and `0x7F >> length` strips its length bits; each
// continuation byte then adds six bits. For E2 80 99 the length is 3, the lead leaves 2, and the
// next bytes make 0x80 and then 0x2019. The text is taken to be well-formed UTF-8.
void CodePointsOf(const std::string& utf8, std::set<char32_t>& found) {
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    // The second bound ends a sequence cut short by the end of the string instead of reading past
    // it.
    for (int k = 1; k < length && i + k < utf8.size(); ++k) c = (c << 6) | (utf8[i + k] & 0x3F);
    found.insert(c);
    i += length;
  }
}

// Walks arrays and objects to any depth. Iterating an object yields its values, so member names
// are not gathered, while every string value is, shown on screen or not.
void TextsOf(const nlohmann::json& value, std::set<char32_t>& found) {
  if (value.is_string()) CodePointsOf(value.get<std::string>(), found);
  if (value.is_structured())
    for (const auto& item : value) TextsOf(item, found);
}

TEST(BundledFontTest, EveryCharacterOfTheAssetsTextsHasAGlyphInBothWeights) {
  std::set<char32_t> used;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(FLAPCLIMB_SOURCE_ASSETS))
    if (entry.path().extension() == ".json") TextsOf(nlohmann::json::parse(std::ifstream(entry.path())), used);
  // Without this floor, assets with hardly any text would pass with almost nothing checked.
  ASSERT_GT(used.size(), 60u);
  ASSERT_EQ(TTF_Init(), 0);
  for (const bool bold : {false, true}) {
    const std::string file = BundledFontFile(bold, FLAPCLIMB_SOURCE_ASSETS);
    TTF_Font* font = TTF_OpenFont(file.c_str(), 20);
    ASSERT_NE(font, nullptr) << file;
    for (const char32_t c : used) {
      if (c < 0x20) continue;
      EXPECT_TRUE(TTF_GlyphIsProvided32(font, c))
          << file << " has no U+" << std::hex << static_cast<uint32_t>(c) << ": run tools/fonts/subset-fonts.py";
    }
    TTF_CloseFont(font);
  }
  TTF_Quit();
}

TEST(BundledFontTest, TextsAreDrawnInTheGameFontWhereTheSystemHasNone) {
  SetLogQuiet(true);
  const auto config = std::filesystem::temp_directory_path() / ("flapclimb-nofonts-" + std::to_string(getpid()) + ".conf");
  std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  const char* before = std::getenv("FONTCONFIG_FILE");
  // Copied because setenv may invalidate the pointer getenv returned; after that, `before` only
  // tells whether the variable was set.
  const std::string kept = before ? before : "";
  // Set before the engine and renderer exist, so that their font lookup meets the empty
  // configuration.
  setenv("FONTCONFIG_FILE", config.c_str(), 1);
  EXPECT_EQ(FindFontFile(true, "/game"), "/game/fonts/DejaVuSans-Bold.ttf");

  EngineSettings settings;
  settings.assetsDir = FLAPCLIMB_SOURCE_ASSETS;
  Engine engine(settings);
  Renderer& renderer = AddGraphics(engine, RendererSettings::Headless());
  TextStyle style;
  style.pixelSize = 40;
  const Texture* text = renderer.Texts().Get("PLAY 123", style);
  ASSERT_NE(text, nullptr) << "the text vanished";
  EXPECT_GT(text->width, 100);
  // Later tests in this process would otherwise be pointed at a configuration file that is about
  // to be deleted.
  if (before) setenv("FONTCONFIG_FILE", kept.c_str(), 1); else unsetenv("FONTCONFIG_FILE");
  std::filesystem::remove(config);
}

}  // namespace
}  // namespace fc
