#pragma once
// Registers every game component class and class-wide value with the engine, and installs the
// game's content tables.
#include <string>

namespace fc {
class Engine;
void RegisterGameComponents(Engine& engine);
// Reads the tables under `directory` (the assets' data/ folder): the character catalogue, the
// world styles, the power-up and run tuning and the tips. Problems are logged; the game then runs on the defaults.
void LoadGameContent(Engine& engine, const std::string& directory);
}  // namespace fc
