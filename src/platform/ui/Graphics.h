#pragma once
// Sets up drawing and UI on an engine: the component classes by name, the Renderer service and
// the UI system after it (tests and tools use this without the executable's automation).
#include "platform/render/Renderer.h"
#include "platform/ui/UiSystem.h"

namespace fc {

class ComponentRegistry;

void RegisterGraphicsComponents(ComponentRegistry& registry);
// Registers the classes and adds both services; returns the renderer.
Renderer& AddGraphics(Engine& engine, const RendererSettings& settings);

}  // namespace fc
