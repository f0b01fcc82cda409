#pragma once
// Records what the player does, tick by tick, into a replay: everything fed to the input (from
// the window, a gamepad, the automation protocol or the bot), in the order the game's code saw
// it. Automation requests that bypass input (click, send, set) are not recorded.
#include "game/replay/Replay.h"
#include "platform/core/Service.h"

namespace fc {

class ReplayRecorder : public Service {
 public:
  // `start` holds what the run starts from; its input and end are filled in here.
  explicit ReplayRecorder(Replay start) : replay_(std::move(start)) {}

  void BeginFrame(Engine& engine) override;
  // The replay up to now, ended at the current tick with the hash of the state there.
  Replay Finish(Engine& engine) const;

 private:
  Replay replay_;
};

// Plays a replay's input back: queues each event for its tick.
void QueueReplayInput(Engine& engine, const Replay& replay);

}  // namespace fc
