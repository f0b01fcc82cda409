/*
 * Enters the drawing and UI component classes in a registry and gives an engine its two graphics
 * services. AddGraphics does both in one call; the registration can also be run alone, on any
 * registry.
 */
#include "platform/ui/Graphics.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/ParticleField.h"
#include "platform/render/ScreenOverlay.h"
#include "platform/render/SharedMaterial.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiMask.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace fc {

void RegisterGraphicsComponents(ComponentRegistry& registry) {
  registry.Register<Camera>();
  registry.Register<SpriteRenderer>();
  registry.Register<SharedMaterial>();
  registry.Register<TextLabel>();
  registry.Register<ParticleEmitter>();
  registry.Register<ParticleField>();
  registry.Register<ScreenOverlay>();
  registry.Register<Canvas>();
  registry.Register<UiRect>();
  registry.Register<UiImage>();
  registry.Register<UiText>();
  registry.Register<UiButton>();
  registry.Register<UiMask>();
}

Renderer& AddGraphics(Engine& engine, const RendererSettings& settings) {
  // Classes go in before either service is constructed, so a constructor that looks one up finds
  // it.
  RegisterGraphicsComponents(engine.Components());
  // Ownership passes to the engine; callers get a plain reference and must not delete it.
  Renderer& renderer = engine.AddService(std::make_unique<Renderer>(engine, settings));
  engine.AddService(std::make_unique<UiSystem>(engine));
  return renderer;
}

}  // namespace fc
