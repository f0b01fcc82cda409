/*
 * Installs physics with the layer table from the configuration folder, and a "body" command that
 * reports an object's motion without changing it.
 */
#include <fmt/format.h>

#include "app/Automation.h"
#include "app/Install.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody2D.h"

namespace fc {
using nlohmann::json;

// The layers are loaded before Physics::Install runs, as they are one of its arguments.
void InstallPhysics(Engine& engine, const Options&, Automation& automation) {
  Physics::Install(engine, PhysicsLayers::Load(engine.AssetFile("config/physics_layers.json")));

  // {"cmd":"body","object":NAME}: the state of an object's body.
  automation.Register("body", [](Engine& e, const json& req) -> json {
    const std::string name = NeedText(req, "object");
    Scene& scene = e.GetScene();
    SceneObject* o = scene.FindByPath(name);
    // Tried only when the text is no path, so a path always wins over a name.
    if (!o) o = scene.FindByName(name);
    if (!o) throw AutomationError(fmt::format("no object named \"{}\"", name));
    const Rigidbody2D* rb = o->Get<Rigidbody2D>();
    if (!rb) throw AutomationError(fmt::format("object \"{}\" has no Rigidbody2D", o->Path()));
    const Vec2 v = rb->Velocity();
    const Vec3 p = o->Position();
    // These braces become JSON through the lambda's stated return type; without it the compiler
    // could not deduce one.
    return {{"velocity", {v.x, v.y}},
            {"angularVelocity", rb->AngularVelocity()},
            {"gravityScale", rb->GravityScale()},
            {"simulated", rb->Simulated()},
            {"position", Vec3Json(p.x, p.y, p.z)}};
  });
}

}  // namespace fc
