/*
 * Copies the input fed in each frame into a replay under that frame's tick, closes the replay with
 * the end state, and queues a replay's input for playback.
 */
#include "game/replay/ReplayRecorder.h"

#include "game/replay/EndState.h"
#include "platform/core/Engine.h"

namespace fc {

void ReplayRecorder::BeginFrame(Engine& engine) {
  const uint64_t tick = engine.Time().frameCount;
  for (const InputEvent& event : engine.GetInput().Fed()) replay_.input.push_back({tick, event});
}

Replay ReplayRecorder::Finish(Engine& engine) const {
  // Works on a copy, so recording can go on and Finish can be called again later.
  Replay replay = replay_;
  const EndState end = EndState::Of(engine);
  replay.endTick = end.tick;
  replay.endHash = end.Hash();
  replay.endScore = end.score;
  return replay;
}

void QueueReplayInput(Engine& engine, const Replay& replay) {
  Input& input = engine.GetInput();
  for (const ReplayInput& entry : replay.input) input.QueueEvent(entry.tick, entry.event);
}

}  // namespace fc
