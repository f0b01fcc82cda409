#pragma once
// Stacks the shaft's stage blocks one above the other as the character passes them, chooses
// them by the run's stage, spaces out the jet blocks, and cross-fades the three sky layers.
#include <vector>

#include "game/world/StageObjects.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/render/SpriteRenderer.h"

namespace fc {

class MapGenerator : public Component {
 public:
  FC_COMPONENT(MapGenerator)

  TemplateRef StageEmpty;
  std::vector<TemplateRef> StageJet;
  float BlockSpacing = 20;
  std::vector<TemplateRef> BlurBack;
  std::vector<TemplateRef> BlurBackNaked;
  std::vector<TemplateRef> BlurBackCrismas;
  std::vector<TemplateRef> BlurBackGoest;
  std::vector<TemplateRef> BlurBackSpace;
  std::vector<StageObjects> FirstStage;
  std::vector<StageObjects> Stages;
  std::vector<ComponentRef<SpriteRenderer>> Sky;

  void Fields(FieldVisitor& v) override;
  const MessageTable& Messages() const override;

  void Start() override;
  virtual void Generate();
  virtual void GenerateEmpty();
  virtual Sequence SkyChange();
  virtual void SkyChangeFirst(int type);
  virtual void CreateBackBlur();

  int GeneratePosition() const { return GeneratePos; }
  int GeneratedCount() const { return GenerateNumber; }
  int CurrentSky() const { return SkyNumber; }

 private:
  Sequence StartUp();
  void AdvanceHeight();
  void Place(const TemplateRef& block, float depth);
  // A random entry of `list`; null (after one log line) when the scene data left it empty.
  const TemplateRef* Pick(const std::vector<TemplateRef>& list, const char* what);
  // The set at `index`, or the last one there is when the scene data holds too few.
  const StageObjects* SetAt(const std::vector<StageObjects>& sets, int index, const char* what);
  const std::vector<TemplateRef>* DecorationsForStyle(int style) const;
  Sequence Fade(SpriteRenderer* layer, float target);
  void SetAlpha(int layer, float alpha);

  int GeneratePos = -35;
  int FirstStageSelect = 0;
  int GenerateNumber = 0;
  float JetTime = 0;
  int OldGenerateNumber = 0;
  int SkyNumber = -1;
};

}  // namespace fc
