#pragma once
// The game in a browser page: the page's canvas, lasting storage for saves, and the page's way in
// to the automation protocol (flapclimb_answer, for tests and tools in the page).
#include "platform/web/BrowserLoop.h"

namespace fc {

class Engine;
class Automation;

void InstallBrowser(Engine& engine, Automation& automation);

}  // namespace fc
