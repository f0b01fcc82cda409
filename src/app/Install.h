#pragma once
// Each platform subsystem installs its services, component classes and automation commands
// here; main calls them in this order.
#include <string>

namespace fc {

class Engine;
class Automation;
struct FramePacing;
struct Options;
struct ScreenLook;

void InstallServices(Engine& engine, const Options& options, Automation& automation);   // store, web, system, ads
void InstallPhysics(Engine& engine, const Options& options, Automation& automation);
void InstallGraphics(Engine& engine, const Options& options, Automation& automation);   // window, drawing, UI, input
void InstallAnimation(Engine& engine, const Options& options, Automation& automation);
void InstallAudio(Engine& engine, const Options& options, Automation& automation);

// Where the saved data goes: --data-dir, else the folder assets/config/app.json names under the
// user's data directory. Needs the configuration InstallServices reads first.
std::string DataDirectory(const Engine& engine, const Options& options);
// The game's own folder name under the user's directories (assets/config/app.json).
std::string AppFolder(const Engine& engine);

// The game's look and words for the platform's own screens (ads, game services), from
// assets/data/screens.json; a damaged file logs one line and leaves the screens plain.
ScreenLook LoadScreenLook(const Engine& engine);

// Whether the graphics installed above could open their window (or offscreen target).
bool HasWindow(Engine& engine);
// How the window paces its frames, from the display settings (assets/config/display.json).
FramePacing WindowPacing(Engine& engine);

}  // namespace fc
