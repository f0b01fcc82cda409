#include "game/replay/ReplayRecorder.h"

#include "game/replay/EndState.h"
#include "platform/core/Engine.h"

namespace fc {

void ReplayRecorder::BeginFrame(Engine& engine) {
  const Input& input = engine.GetInput();
  const uint64_t tick = engine.Time().frameCount;
  if (input.PrimaryDown())
    replay_.taps.push_back({tick, input.HasPointer() ? std::optional<Vec2>(input.PointerPosition()) : std::nullopt});
  if (input.KeyDown(Key::Escape)) replay_.backKeys.push_back(tick);
}

Replay ReplayRecorder::Finish(Engine& engine) const {
  Replay replay = replay_;
  const EndState end = EndState::Of(engine);
  replay.endTick = end.tick;
  replay.endHash = end.Hash();
  return replay;
}

void QueueReplayInput(Engine& engine, const Replay& replay) {
  Input& input = engine.GetInput();
  for (const ReplayTap& tap : replay.taps) input.QueueTap(tap.tick, tap.at);
  for (const uint64_t tick : replay.backKeys) input.QueueKeyPress(tick, Key::Escape);
}

}  // namespace fc
