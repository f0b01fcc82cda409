/*
 * Adds the audio system and the AudioSource component class, and an "audio" command that lists
 * recent plays from the system's own log.
 */
#include <memory>

#include "app/Automation.h"
#include "app/Install.h"
#include "app/Options.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace fc {
using nlohmann::json;

void InstallAudio(Engine& engine, const Options& options, Automation& automation) {
  // The audio system is added in either case; without a device the log still serves the command.
  const SoundDevice device = AudioSystem::WantsDevice(options.headless) ? SoundDevice::AfterFirstFrame : SoundDevice::None;
  engine.AddService(std::make_unique<AudioSystem>(engine, device));
  engine.Components().Register<AudioSource>();

  // {"cmd":"audio","count":N}: the last N clips played (all that are kept when N is not given),
  // oldest first, whether or not a device made them sound.
  automation.Register("audio", [](Engine& e, const json& req) {
    const AudioSystem* audio = e.GetService<AudioSystem>();
    size_t count = AudioSystem::kLogLength;
    if (req.contains("count")) {
      const json& n = req["count"];
      // A number beyond the signed 64-bit range reads as negative here and is refused too.
      if (!n.is_number_integer() || n.get<int64_t>() < 0) throw AutomationError("\"count\" must be a whole number of 0 or more");
      count = static_cast<size_t>(n.get<int64_t>());
    }
    const auto& plays = audio->RecentPlays();
    json list = json::array();
    // The min keeps the unsigned subtraction from wrapping: with 5 plays kept, a count of 2 starts
    // at index 3 and a count of 9 at index 0.
    for (size_t i = plays.size() - std::min(count, plays.size()); i < plays.size(); ++i) {
      const AudioPlayRecord& p = plays[i];
      list.push_back({{"path", p.path}, {"volume", p.volume}, {"loop", p.loop}, {"music", p.music}, {"time", p.time}});
    }
    return json{{"device", audio->HasDevice()}, {"muted", audio->Muted()}, {"plays", list}};
  });
}

}  // namespace fc
