#pragma once
// Registers every game component class and class-wide value with the engine.
namespace fc {
class Engine;
void RegisterGameComponents(Engine& engine);
}  // namespace fc
