// Copies of the real asset files of every kind (scenes, templates, animation clips and sets,
// sounds, materials, configuration, the game's data tables), mutated at random: each case either loads or is
// refused with a message, and never crashes, trips a sanitizer or hangs. A case is fixed by the
// run's seed and its number, so a failure repeats alone:
//   FLAPCLIMB_FUZZ_SEED=S FLAPCLIMB_FUZZ_FIRST=N FLAPCLIMB_FUZZ_CASES=1 build/tests/flapclimb_tests --gtest_filter='AssetFuzz*'
// tools/fuzz-assets.sh runs a long one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/Automation.h"
#include "app/Install.h"
#include "app/Options.h"
#include "game/Modules.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/audio/ClipFile.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"
#include "platform/diagnostics/RemoveAfter.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/services/Config.h"
#include "support/Mutator.h"

namespace fc {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using test::EnvNumber;
using test::kTokens;
using test::Mutator;

enum class Kind { Scene, Template, AnimClip, Sound, Material, Config, GameData };

struct Seed {
  Kind kind;
  std::string path;  // under assets/
  std::string text;
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::vector<Seed> CollectSeeds(const fs::path& assets) {
  std::vector<Seed> seeds;
  for (const auto& entry : fs::recursive_directory_iterator(assets)) {
    const std::string rel = fs::relative(entry.path(), assets).generic_string();
    if (!entry.is_regular_file() || !rel.ends_with(".json")) continue;
    Kind kind;
    if (rel.starts_with("scenes/") && !rel.ends_with("scenes.json")) kind = Kind::Scene;
    else if (rel.starts_with("templates/")) kind = Kind::Template;
    else if (rel.starts_with("anim/")) kind = Kind::AnimClip;
    else if (rel.starts_with("sounds/")) kind = Kind::Sound;
    else if (rel.ends_with("material.json") || rel.starts_with("materials/")) kind = Kind::Material;
    else if (rel.starts_with("config/")) kind = Kind::Config;
    else if (rel.starts_with("data/")) kind = Kind::GameData;
    else continue;
    seeds.push_back({kind, rel, ReadText(entry.path())});
  }
  std::sort(seeds.begin(), seeds.end(), [](const Seed& a, const Seed& b) { return a.path < b.path; });
  return seeds;
}

class AssetFuzz : public ::testing::Test {
 protected:
  AssetFuzz() {
    SetLogQuiet(true);
    work_ = fs::temp_directory_path() / ("flapclimb-fuzz-" + std::to_string(getpid()));
    fs::remove_all(work_);
    assets_ = work_ / "assets";
    fs::create_directories(work_);
    fs::copy(fs::path(FLAPCLIMB_SOURCE_ASSETS), assets_, fs::copy_options::recursive);
    Boot();
  }
  ~AssetFuzz() override {
    engine_.reset();
    fs::remove_all(work_);
  }

  // A fresh engine as the executable builds it; a long run makes one now and then, since every
  // case's templates stay cached as prototypes.
  void Boot() {
    engine_.reset();
    Options options;
    options.headless = true;
    options.dataDir = (work_ / "data").string();
    EngineSettings settings;
    settings.assetsDir = assets_.string();
    settings.fixedFrameTime = true;
    settings.drawEveryFrame = false;
    engine_ = std::make_unique<Engine>(settings);
    InstallServices(*engine_, options, automation_);
    InstallPhysics(*engine_, options, automation_);
    InstallGraphics(*engine_, options, automation_);
    InstallAnimation(*engine_, options, automation_);
    InstallAudio(*engine_, options, automation_);
    engine_->Components().Register<RemoveAfter>();
    RegisterGameComponents(*engine_);
    LoadGameContent(*engine_, engine_->AssetFile("data"));
  }

  // Loads one mutated file as its kind is loaded by the game; returns the refusal, if any.
  std::string Load(Kind kind, const std::string& path) {
    std::string error;
    switch (kind) {
      case Kind::Scene: return engine_->LoadSceneFile(path);
      case Kind::Template:
        engine_->GetScene().Prototype(path, &error);
        return error;
      case Kind::AnimClip: {
        AnimationLibrary library(*engine_);
        library.Clip(path);
        library.Set(path);
        return {};
      }
      case Kind::Sound: RenderClipFile((assets_ / path).string(), path); return {};
      case Kind::Material: MaterialLibrary(assets_.string()).Get(path); return {};
      case Kind::Config: {
        Config config;
        config.LoadDirectory((assets_ / path).parent_path().string());
        PhysicsLayers::Load((assets_ / path).string());
        return {};
      }
      case Kind::GameData: LoadGameContent(*engine_, (assets_ / path).parent_path().string()); return {};
    }
    return {};
  }

  fs::path work_, assets_;
  Automation automation_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(AssetFuzz, MutatedAssetsLoadOrAreRefusedWithAMessage) {
  const std::vector<Seed> seeds = CollectSeeds(assets_);
  ASSERT_GT(seeds.size(), 100u);
  const uint64_t runSeed = EnvNumber("FLAPCLIMB_FUZZ_SEED", 1), first = EnvNumber("FLAPCLIMB_FUZZ_FIRST", 0);
  const uint64_t cases = EnvNumber("FLAPCLIMB_FUZZ_CASES", 300);
  const bool verbose = EnvNumber("FLAPCLIMB_FUZZ_VERBOSE", 0) != 0;
  for (uint64_t n = first; n < first + cases; ++n) {
    if (n > first && n % 500 == 0) Boot();
    std::mt19937_64 pick(runSeed * 1000003 + n);
    const Seed& seed = seeds[pick() % seeds.size()];
    // Each case has a file of its own, so that no cache hands back an earlier case's result;
    // configuration and game data files keep their names, which say what they hold.
    const std::string dir = "fuzz/" + std::to_string(n) + "/";
    const std::string path = dir + seed.path;
    const std::string mutated = Mutator(pick(), path).Mutate(seed.text);
    WriteText(assets_ / path, mutated);
    if (verbose) std::fprintf(stderr, "case %llu: %s as %s\n", static_cast<unsigned long long>(n), seed.path.c_str(),
                              path.c_str());
    SCOPED_TRACE(::testing::Message() << "FLAPCLIMB_FUZZ_SEED=" << runSeed << " FLAPCLIMB_FUZZ_FIRST=" << n << ": "
                                      << seed.path);
    const std::string error = Load(seed.kind, path);
    if (!error.empty()) {
      EXPECT_NE(error.find(".json"), std::string::npos) << "a refusal names its file: " << error;
    }
    fs::remove_all(assets_ / dir);
  }
}

// Where each number that is a value (after ':', '[' or ',', not digits inside a text) starts in
// `text`, and its length. A scanner rather than std::regex, whose code g++ 12 warns about under
// the sanitizers.
std::vector<std::pair<size_t, size_t>> NumberValues(const std::string& text) {
  std::vector<std::pair<size_t, size_t>> numbers;
  const auto digit = [&](size_t i) { return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); };
  const auto digits = [&](size_t i) {
    while (digit(i)) ++i;
    return i;
  };
  bool inText = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"' && (i == 0 || text[i - 1] != '\\')) inText = !inText;
    if (inText || (c != ':' && c != '[' && c != ',')) continue;
    size_t start = i + 1;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    size_t end = start + (start < text.size() && text[start] == '-');
    if (!digit(end)) continue;
    end = digits(end);
    if (end < text.size() && text[end] == '.' && digit(end + 1)) end = digits(end + 1);
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
      const size_t sign = end + 1 + (end + 1 < text.size() && (text[end + 1] == '+' || text[end + 1] == '-'));
      if (digit(sign)) end = digits(sign);
    }
    numbers.emplace_back(start, end - start);
  }
  return numbers;
}

TEST_F(AssetFuzz, OverflowAndWrongKindsInEveryKindOfAssetAreRefusedOrDefaulted) {
  // The first file of each kind that holds numbers, with one of them (the first, one in the
  // middle, the last) replaced by each token in turn.
  std::vector<Kind> done;
  int n = 0;
  for (const Seed& seed : CollectSeeds(assets_)) {
    const std::vector<std::pair<size_t, size_t>> numbers = NumberValues(seed.text);
    if (numbers.empty() || std::find(done.begin(), done.end(), seed.kind) != done.end()) continue;
    done.push_back(seed.kind);
    for (const size_t which : {size_t{0}, numbers.size() / 2, numbers.size() - 1})
      for (const char* token : kTokens) {
        std::string text = seed.text;
        text.replace(numbers[which].first, numbers[which].second, token);
        const std::string path = "literal/" + std::to_string(++n) + "/" + seed.path;
        WriteText(assets_ / path, text);
        SCOPED_TRACE(::testing::Message() << seed.path << " with " << token << " at " << numbers[which].first);
        const std::string error = Load(seed.kind, path);
        if (!error.empty()) {
          EXPECT_NE(error.find(".json"), std::string::npos) << "a refusal names its file: " << error;
        }
      }
  }
  EXPECT_EQ(done.size(), 7u) << "every kind of asset";
  fs::remove_all(assets_ / "literal");
}

}  // namespace
}  // namespace fc
