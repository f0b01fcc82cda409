#pragma once
// The browser owns the frame loop: each frame it shows runs one engine frame. RunInBrowser does
// not return, and leaves the caller's stack alive for the loop (objects in main stay valid).
namespace fc {

class Engine;

void RunInBrowser(Engine& engine);

}  // namespace fc
