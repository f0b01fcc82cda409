/*
 * Builds the shaft upward, one height per Generate message. Each call raises GeneratePos, then
 * places an empty block while the run is not enabled, a jet block when one is due, or a random
 * block from the current stage's set with a decoration behind it. Start places one empty block and
 * waits for the run before setting the first JetTime. The sky is separate state: SkyNumber holds
 * the current layer and SkyChange steps it round.
 */
#include "game/world/MapGenerator.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/core/GameDataManager.h"
#include "game/core/RunState.h"
#include "game/core/RunTuning.h"
#include "game/core/SettingsKeys.h"
#include "game/world/ModeManager.h"
#include "game/world/StyleTable.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"

namespace fc {

void MapGenerator::Fields(FieldVisitor& v) {
  v("StageEmpty", StageEmpty);
  v("StageJet", StageJet);
  v("BlockSpacing", BlockSpacing);
  v("BlurBack", BlurBack);
  v("BlurBackNaked", BlurBackNaked);
  v("BlurBackCrismas", BlurBackCrismas);
  v("BlurBackGoest", BlurBackGoest);
  v("BlurBackSpace", BlurBackSpace);
  v("FirstStage", FirstStage);
  v("Stages", Stages);
  v("Sky", Sky);
}

const MessageTable& MapGenerator::Messages() const {
  static const MessageTable table = MessageTable(&Component::Messages())
                                        .On("Generate", &MapGenerator::Generate)
                                        .On("GenerateEmpty", &MapGenerator::GenerateEmpty)
                                        .On("SkyChange", &MapGenerator::SkyChange)
                                        .On("SkyChangeFirst", &MapGenerator::SkyChangeFirst)
                                        .On("CreateBackBlur", &MapGenerator::CreateBackBlur);
  return table;
}

void MapGenerator::Start() { StartSequence(StartUp()); }

Sequence MapGenerator::StartUp() {
  GenerateEmpty();
  // While the stored kGamePlayed is 0 no starting sky is chosen and SkyNumber stays at -1, so the
  // first SkyChange leads to layer 0.
  if (GameDataManager(GetEngine()).GetData(keys::kGamePlayed) != 0) SkyChangeFirst(GetEngine().Rng().Range(0, 3));
  while (!RunState::Enable) co_await NextFrame();
  const RunTuning& tuning = RunTuning::Of(GetEngine());
  // Set only once the run is enabled, so time spent waiting before it does not bring the first jet
  // closer.
  JetTime = static_cast<float>(Time().time) + tuning.firstJetSeconds + GetEngine().Rng().Range(0, tuning.firstJetSpreadSeconds);
}

// Heights are whole numbers. From -35 with a spacing of 20 they run -15, 5, 25; a fractional sum
// is truncated at each step.
void MapGenerator::AdvanceHeight() { GeneratePos = static_cast<int>(GeneratePos + BlockSpacing); }

// Reads the current GeneratePos, so AdvanceHeight must come first. A block and its decoration
// share that height and differ in depth, 2 against 0.
void MapGenerator::Place(const TemplateRef& block, float depth) {
  GetScene().Clone(block.path, {0, static_cast<float>(GeneratePos), depth});
}

const TemplateRef* MapGenerator::Pick(const std::vector<TemplateRef>& list, const char* what) {
  if (list.empty()) {
    LogOnce(LogLevel::Error, fmt::format("MapGenerator: {} is empty in the scene data; nothing placed", what));
    return nullptr;
  }
  return &list[GetEngine().Rng().Range(0, static_cast<int>(list.size()))];
}

const StageObjects* MapGenerator::SetAt(const std::vector<StageObjects>& sets, int index, const char* what) {
  if (sets.empty()) {
    LogOnce(LogLevel::Error, fmt::format("MapGenerator: {} holds no sets in the scene data; nothing placed", what));
    return nullptr;
  }
  if (index < 0) {
    // The stage follows the score, which the protocol or a damaged save can set below zero.
    LogOnce(LogLevel::Error, fmt::format("MapGenerator: {} set {} was asked for; using the first", what, index));
    return &sets.front();
  }
  // With 4 sets, index 4 and above all give the set at 3, so generation goes on however high the
  // index climbs.
  if (index >= static_cast<int>(sets.size())) {
    LogOnce(LogLevel::Error, fmt::format("MapGenerator: {} holds {} sets, set {} was asked for; reusing the last",
                                         what, sets.size(), index));
    return &sets.back();
  }
  return &sets[index];
}

void MapGenerator::GenerateEmpty() {
  AdvanceHeight();
  Place(StageEmpty, 2);
}

void MapGenerator::Generate() {
  AdvanceHeight();
  if (!RunState::Enable) {
    Place(StageEmpty, 2);
    return;
  }
  const RunTuning& tuning = RunTuning::Of(GetEngine());
  // A jet needs its time to have passed and more than blocksBetweenJets ordinary blocks since the
  // last one. If that setting were 5 and the last jet came at count 12, the next would wait for
  // count 18. Jet blocks do not raise GenerateNumber.
  if (Time().time > JetTime && GenerateNumber > tuning.blocksBetweenJets &&
      GenerateNumber > OldGenerateNumber + tuning.blocksBetweenJets) {
    OldGenerateNumber = GenerateNumber;
    // Only the first three jet blocks are ever chosen.
    const int choice = GetEngine().Rng().Range(0, 3);
    if (choice < static_cast<int>(StageJet.size()))
      Place(StageJet[choice], 2);
    else
      LogOnce(LogLevel::Error, "MapGenerator: StageJet holds fewer than three blocks in the scene data");
    JetTime = static_cast<float>(Time().time) + tuning.jetSeconds + GetEngine().Rng().Range(0, tuning.jetSpreadSeconds);
    return;
  }
  // Stage 0 walks FirstStage in order, one set per block, and stays on the last set when they run
  // out. Other stages count from 1, so stage 1 reads Stages[0].
  const StageObjects* set = RunState::Stage != 0 ? SetAt(Stages, RunState::Stage - 1, "Stages")
                                                    : SetAt(FirstStage, FirstStageSelect, "FirstStage");
  const TemplateRef* block = set ? Pick(set->StageTemplates, "a set's StageTemplates") : nullptr;
  // Advances even when no block was found, so an empty set cannot hold up the sequence.
  if (RunState::Stage == 0) ++FirstStageSelect;
  if (!block) return;  // broken scene data: nothing stands at this height, so nothing goes behind it
  Place(*block, 2);
  ++GenerateNumber;
  // The first ordinary block gets no decoration; the second and later ones do.
  if (GenerateNumber > 1) CreateBackBlur();
}

const std::vector<TemplateRef>* MapGenerator::DecorationsForStyle(int style) const {
  // Get is used rather than Find, so an unknown style yields no decorations instead of those of
  // style 0.
  const WorldStyle* row = StyleTable::Of(GetEngine()).Get(style);
  if (!row || !row->decorations) return nullptr;
  switch (*row->decorations) {
    case DecorationSet::Default: return &BlurBack;
    case DecorationSet::Naked: return &BlurBackNaked;
    case DecorationSet::Christmas: return &BlurBackCrismas;
    case DecorationSet::Ghost: return &BlurBackGoest;
    case DecorationSet::Space: return &BlurBackSpace;
  }
  return nullptr;
}

void MapGenerator::CreateBackBlur() {
  const std::vector<TemplateRef>* decorations = DecorationsForStyle(ModeManager::Style);
  if (!decorations) return;
  if (const TemplateRef* decoration = Pick(*decorations, "a decoration array")) Place(*decoration, 0);
}

void MapGenerator::SetAlpha(int layer, float alpha) {
  if (layer >= static_cast<int>(Sky.size())) return;
  if (SpriteRenderer* sky = Sky[layer].Get()) sky->color.a = alpha;
}

void MapGenerator::SkyChangeFirst(int type) {
  SkyNumber = type;
  if (type < 0 || type > 2) return;
  for (int i = 0; i < 3; ++i) SetAlpha(i, i == type ? 1.0f : 0.0f);
}

// Lerp only nears its target, so the loop stops within 0.05 of it and the last line sets the exact
// value. The clamp stops a long frame from overshooting: 1/60 s gives t = 0.1, while 0.5 s would
// give 3 and is cut to 1.
Sequence MapGenerator::Fade(SpriteRenderer* layer, float target) {
  if (!layer) co_return;
  const bool in = target > 0.5f;
  while (in ? layer->color.a < 0.95f : layer->color.a > 0.05f) {
    const float t = std::clamp(Time().deltaTime * 6, 0.0f, 1.0f);
    layer->color.a = Lerp(layer->color.a, target, t);
    co_await NextFrame();
  }
  layer->color.a = target;
}

// Cycles 0, 1, 2, 0. Towards 1 or 2 the new layer is made opaque before the old one fades, so no
// gap opens between them; towards 0, layer 0 fades in while layer 2 keeps its alpha.
Sequence MapGenerator::SkyChange() {
  if (++SkyNumber > 2) SkyNumber = 0;
  auto layer = [this](int i) { return i < static_cast<int>(Sky.size()) ? Sky[i].Get() : nullptr; };
  if (SkyNumber == 0) {
    co_await Fade(layer(0), 1);
  } else if (SkyNumber == 1) {
    SetAlpha(1, 1);
    co_await Fade(layer(0), 0);
  } else {
    SetAlpha(2, 1);
    co_await Fade(layer(1), 0);
  }
}

}  // namespace fc
