#pragma once
// Each platform subsystem installs its services, component classes and automation commands
// here; main calls them in this order.
namespace fc {

class Engine;
class Automation;
struct FramePacing;
struct Options;

void InstallServices(Engine& engine, const Options& options, Automation& automation);   // store, web, system, ads
void InstallPhysics(Engine& engine, const Options& options, Automation& automation);
void InstallGraphics(Engine& engine, const Options& options, Automation& automation);   // window, drawing, UI, input
void InstallAnimation(Engine& engine, const Options& options, Automation& automation);
void InstallAudio(Engine& engine, const Options& options, Automation& automation);

// Whether the graphics installed above could open their window (or offscreen target).
bool HasWindow(Engine& engine);
// How the window paces its frames, from the display settings (assets/config/display.json).
FramePacing WindowPacing(Engine& engine);

}  // namespace fc
