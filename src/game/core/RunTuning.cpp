/*
 * Fills a RunTuning from one JSON object, starting from the built-in values and replacing each
 * with the file's value when that is in range. Of then gives the installed tuning or a shared
 * built-in one.
 */
#include "game/core/RunTuning.h"

#include "game/core/ContentEntry.h"
#include "platform/core/Engine.h"

namespace fc {
namespace {

// Also bounds the revive price: one below a limit of 1,000,000, times a factor of at most 10,
// stays under 10,000,000 and fits an int.
constexpr int kMaxPrice = 1'000'000;
constexpr int kMaxSeconds = 3600;
constexpr int kMaxCount = 1000;

}  // namespace

RunTuning RunTuning::Load(const std::string& file) {
  RunTuning t;
  const nlohmann::json value = ReadContentObject(file);
  if (value.is_null()) return t;
  // Refers to `value`, which is declared first and so destroyed after it; the entry's destructor
  // still reads it.
  ContentEntry entry(file, "the run", value);
  // The fallback is the member's own current value, still the built-in one.
  t.firstRevivePrice = entry.Int("firstRevivePrice", t.firstRevivePrice, 1, kMaxPrice);
  t.revivePriceFactor = entry.Int("revivePriceFactor", t.revivePriceFactor, 1, 10);
  t.revivePriceLimit = entry.Int("revivePriceLimit", t.revivePriceLimit, 1, kMaxPrice);
  t.videoRevivesPerRun = entry.Int("videoRevivesPerRun", t.videoRevivesPerRun, 0, kMaxCount);
  t.videoBurgers = entry.Int("videoBurgers", t.videoBurgers, 0, kMaxPrice);
  t.floorsPerStage = entry.Int("floorsPerStage", t.floorsPerStage, 1, kMaxCount);
  t.lastStage = entry.Int("lastStage", t.lastStage, 0, kMaxCount);
  t.firstJetSeconds = entry.Int("firstJetSeconds", t.firstJetSeconds, 0, kMaxSeconds);
  t.firstJetSpreadSeconds = entry.Int("firstJetSpreadSeconds", t.firstJetSpreadSeconds, 0, kMaxSeconds);
  t.jetSeconds = entry.Int("jetSeconds", t.jetSeconds, 0, kMaxSeconds);
  t.jetSpreadSeconds = entry.Int("jetSpreadSeconds", t.jetSpreadSeconds, 0, kMaxSeconds);
  t.blocksBetweenJets = entry.Int("blocksBetweenJets", t.blocksBetweenJets, 0, kMaxCount);
  return t;
}

const RunTuning& RunTuning::Of(const Engine& engine) {
  static const RunTuning kBuiltIn;
  const RunTuning* installed = engine.GetService<RunTuning>();
  return installed ? *installed : kBuiltIn;
}

}  // namespace fc
