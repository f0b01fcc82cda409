/*
 * Adds the animation service and the Animator component class to the engine, and an "animator"
 * command that reads one object's player without changing it.
 */
#include <fmt/format.h>

#include <memory>

#include "app/Automation.h"
#include "app/Install.h"
#include "platform/anim/AnimationService.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

namespace fc {
using nlohmann::json;

// The component class is registered here so that the engine's component registry knows Animator.
void InstallAnimation(Engine& engine, const Options&, Automation& automation) {
  engine.AddService(std::make_unique<AnimationService>(engine));
  engine.Components().Register<Animator>();

  // {"cmd":"animator","object":"Root/Panel"}: the state of the object's animation player. States are
  // played with {"cmd":"send","object":...,"message":"Play","arg":"Come"}.
  automation.Register("animator", [](Engine& e, const json& req) {
    const std::string name = NeedText(req, "object");
    SceneObject* o = e.GetScene().FindByPath(name);
    // The name is a fallback, so a full path is never mistaken for a like-named object elsewhere.
    if (!o) o = e.GetScene().FindByName(name);
    if (!o) throw AutomationError(fmt::format("no object named \"{}\"", name));
    // Looks on the object itself; a missing Animator is an error, not an empty state.
    const Animator* a = o->Get<Animator>();
    if (!a) throw AutomationError(fmt::format("object \"{}\" has no Animator component", o->Path()));
    return json{{"controller", a->controller.path},
                {"state", a->CurrentState()},
                {"playing", a->IsPlaying()},
                {"normalizedTime", a->NormalizedTime()}};
  });
}

}  // namespace fc
