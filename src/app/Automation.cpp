/*
 * Answers JSON requests against a running engine: Run reads a line, Answer parses it, finds the
 * handler for its "cmd" and turns the returned members or a thrown error into one reply. The
 * constructor fills the handler table with commands that move time, feed input, read and write
 * fields and inspect the scene; other subsystems add theirs to the same table through Register.
 * Handlers check their request with the Need helpers and throw AutomationError on a bad one, so no
 * handler here builds an error reply itself. Of the commands registered here, only "step" and
 * "advance" run frames.
 */
#include "app/Automation.h"

#include <fmt/format.h>

#include <cfloat>
#include <iostream>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/JsonInput.h"
#include "platform/core/Messaging.h"
#include "platform/core/SceneData.h"
#include "platform/physics/PhysicsWorld.h"
#include "app/Install.h"
#include "platform/render/FramePacer.h"
#include "platform/render/Renderer.h"

namespace fc {
using nlohmann::json;

namespace {
// Automation drives time itself: the engine's frames last a fixed time (one tick, or a frame
// of the display that --display-hz simulates), so runs are reproducible.
constexpr float kFrameSeconds = 1.0f / 60.0f;

// The clock as "step" and "advance" report it, so a caller learns where a run really ended.
json Now(const Engine& e) { return {{"time", e.Time().time}, {"tick", e.Time().frameCount}}; }

// Tries the path first, so a text that is one object's path and another's name picks the path.
// Never returns null: a failed search throws.
SceneObject* FindObject(Engine& engine, const std::string& nameOrPath) {
  Scene& scene = engine.GetScene();
  if (SceneObject* o = scene.FindByPath(nameOrPath)) return o;
  if (SceneObject* o = scene.FindByName(nameOrPath)) return o;
  throw AutomationError(fmt::format("no object named \"{}\"", nameOrPath));
}

// With "object" in the request, the component must sit on that object; without it, the whole scene
// is searched for the class.
Component& FindComponent(Engine& engine, const json& req) {
  const std::string className = NeedText(req, "component");
  if (req.contains("object")) {
    SceneObject* o = FindObject(engine, NeedText(req, "object"));
    if (Component* c = o->GetByClassName(className)) return *c;
    throw AutomationError(fmt::format("object \"{}\" has no {} component", o->Path(), className));
  }
  if (Component* c = engine.GetScene().FindComponent(className)) return *c;
  throw AutomationError(fmt::format("no active {} component in the scene", className));
}

// A point in the world, as placed by a scene file.
Vec3 PointFromJson(const json& j, const char* member) {
  float xyz[3];
  for (size_t i = 0; i < 3; ++i) {
    // The shape test comes before j[i], so a text or a short array is never indexed, and a wrong
    // shape and an out-of-range coordinate end in the same error.
    const auto x = j.is_array() && j.size() == 3 ? NumberIn(j[i], -kMaxPlacement, kMaxPlacement) : std::nullopt;
    if (!x)
      throw AutomationError(
          fmt::format("\"{}\" is [x, y, z], each from {} to {}", member, -kMaxPlacement, kMaxPlacement));
    xyz[i] = static_cast<float>(*x);
  }
  return {xyz[0], xyz[1], xyz[2]};
}

// The way a number is written picks its type: 3 is sent as an int, 3.0 as a float. True, false,
// null and objects are refused.
MessageArg ArgFromJson(const json& j) {
  // Integers come first because is_number() is true for them too, which would send them as floats.
  if (j.is_number_integer()) {
    if (const auto x = WholeNumberIn(j, INT32_MIN, INT32_MAX)) return static_cast<int>(*x);
    throw AutomationError("a whole-number \"arg\" must fit in 32 bits");
  }
  if (j.is_number()) {
    // The range is checked before the cast, since converting a double that lies beyond a float's
    // range is undefined.
    if (const auto x = NumberIn(j, -FLT_MAX, FLT_MAX)) return static_cast<float>(*x);
    throw AutomationError("a number \"arg\" must fit in a float");
  }
  if (j.is_string()) return j.get<std::string>();
  if (j.is_array()) return PointFromJson(j, "arg");
  throw AutomationError("\"arg\" is a number, a text or [x, y, z]");
}

json Describe(SceneObject& o) {
  const Vec3 p = o.Position();
  return {{"name", o.Name()},   {"path", o.Path()},   {"tag", o.Tag()}, {"active", o.ActiveInHierarchy()},
          {"layer", o.Layer()}, {"position", Vec3Json(p.x, p.y, p.z)}};
}

Key KeyFromName(const std::string& name) {
  if (const std::optional<Key> key = KeyNamed(name)) return *key;
  throw AutomationError(fmt::format("unknown key \"{}\" (escape, left, right, up, down, space, enter, f3)", name));
}
}  // namespace

// The reference points into the request, so it lives no longer than that. A member that is present
// but null counts as there.
const json& Need(const json& request, const char* member) {
  auto it = request.find(member);
  if (it == request.end()) throw AutomationError(fmt::format("missing \"{}\"", member));
  return *it;
}

std::string NeedText(const json& request, const char* member) {
  const json& v = Need(request, member);
  if (!v.is_string()) throw AutomationError(fmt::format("\"{}\" must be a text", member));
  return v.get<std::string>();
}

json Vec3Json(float x, float y, float z) { return json::array({x, y, z}); }

// Only the shape and the float range are checked; a point outside the canvas passes.
Vec2 NeedCanvasPoint(const json& request, const char* member) {
  const json& p = Need(request, member);
  const auto x = p.is_array() && p.size() == 2 ? NumberIn(p[0], -FLT_MAX, FLT_MAX) : std::nullopt;
  const auto y = p.is_array() && p.size() == 2 ? NumberIn(p[1], -FLT_MAX, FLT_MAX) : std::nullopt;
  if (!x || !y) throw AutomationError(fmt::format("\"{}\" is [x, y] on the 720 x 1280 canvas, y down", member));
  return {static_cast<float>(*x), static_cast<float>(*y)};
}

Automation::Automation() {
  Register("scene", [](Engine& e, const json&) { return json{{"index", e.SceneIndex()}, {"name", e.SceneName()}}; });
  Register("step", [](Engine& e, const json& req) {
    const json& n = Need(req, "frames");
    // Unsigned first: a count beyond the signed range would read as a negative one.
    if (!n.is_number_integer() || (!n.is_number_unsigned() && n.get<int64_t>() < 0) ||
        n.get<uint64_t>() > kMaxStepFrames)
      throw AutomationError(fmt::format("\"frames\" must be a whole number from 0 to {}", kMaxStepFrames));
    // Paced, the frames are spaced in real time as the window's loop spaces them.
    std::optional<FramePacer> pacer;
    // A "paced" that is not a boolean makes value() throw a json exception, which Answer turns
    // into an error reply.
    if (req.value("paced", false)) pacer.emplace(WindowPacing(e));
    // A quit request ends the run early, so the tick in the reply may be less than "frames" ahead.
    // Zero frames just reports the clock.
    for (uint64_t i = 0, count = n.get<uint64_t>(); i < count && !e.QuitRequested(); ++i) {
      const auto start = FramePacer::Clock::now();
      e.RunFrame(kFrameSeconds);
      if (pacer) pacer->Rest(start, false);
    }
    return Now(e);
  });
  Register("advance", [](Engine& e, const json& req) {
    const json& s = Need(req, "seconds");
    if (!s.is_number() || !(s.get<double>() >= 0 && s.get<double>() <= kMaxAdvanceSeconds))
      throw AutomationError(fmt::format("\"seconds\" must be a number from 0 to {}", kMaxAdvanceSeconds));
    const double target = s.get<double>();
    double elapsed = 0;
    // Whole frames are run, so the end may overshoot: at 1/60 s of game time per frame, 0.02 s
    // takes two. The 1e-9 keeps a sum that rounding left a hair short of the target from costing
    // one more frame.
    while (elapsed + 1e-9 < target && !e.QuitRequested()) {
      // A copy, since RunFrame moves the engine's clock and the difference is taken afterwards.
      const Clock before = e.Time();
      e.RunFrame(kFrameSeconds);
      // While the game is paused, game time stands still; the ticks' unscaled time moves on.
      elapsed += e.Time().timeScale == 0 ? e.Time().unscaledTime - before.unscaledTime : e.Time().time - before.time;
    }
    return Now(e);
  });
  Register("tap", [](Engine& e, const json& req) {
    uint64_t tick = 0;
    if (req.contains("tick")) {
      const json& t = req["tick"];
      // The tick must lie strictly ahead: at tick 10, 10 is refused and 11 accepted. Negative
      // numbers parse as signed ones and fail the first test.
      if (!t.is_number_unsigned() || t.get<uint64_t>() <= e.Time().frameCount)
        throw AutomationError(fmt::format("\"tick\" must be a whole number after the current tick {}", e.Time().frameCount));
      tick = t.get<uint64_t>();
    }
    // Stays empty without "at", which keeps a tap with no point distinct from one at [0, 0].
    std::optional<Vec2> at;
    if (req.contains("at")) at = NeedCanvasPoint(req, "at");
    e.GetInput().QueueTap(tick, at);
    return json::object();
  });
  Register("key", [](Engine& e, const json& req) {
    const Key key = KeyFromName(NeedText(req, "key"));
    const std::string state = NeedText(req, "state");
    if (state != "down" && state != "up") throw AutomationError("\"state\" is \"down\" or \"up\"");
    e.GetInput().SetKey(key, state == "down");
    return json::object();
  });
  Register("send", [](Engine& e, const json& req) {
    SceneObject* o = FindObject(e, NeedText(req, "object"));
    // Leaving "arg" out sends an empty MessageArg; an explicit null is an error in ArgFromJson.
    const MessageArg arg = req.contains("arg") ? ArgFromJson(req["arg"]) : MessageArg{};
    return json{{"received", SendMessage(*o, NeedText(req, "message"), arg)}};
  });
  Register("get", [](Engine& e, const json& req) {
    Component& c = FindComponent(e, req);
    const std::string field = NeedText(req, "field");
    auto value = ReadField(c, field);
    if (!value) throw AutomationError(fmt::format("{} has no field \"{}\"", c.ClassName(), field));
    return json{{"value", *value}};
  });
  Register("set", [](Engine& e, const json& req) {
    Component& c = FindComponent(e, req);
    // WriteField reports failure as a text; an empty one means that the value was written.
    const std::string error = WriteField(c, NeedText(req, "field"), Need(req, "value"));
    if (!error.empty()) throw AutomationError(error);
    return json::object();
  });
  Register("static", [](Engine&, const json& req) {
    const std::string name = NeedText(req, "name");
    auto value = StaticValues::Instance().Get(name);
    if (!value) throw AutomationError(fmt::format("no class-wide value named \"{}\"", name));
    return json{{"value", *value}};
  });
  Register("static.set", [](Engine&, const json& req) {
    const std::string error = StaticValues::Instance().Set(NeedText(req, "name"), Need(req, "value"));
    if (!error.empty()) throw AutomationError(error);
    return json::object();
  });
  // "tag" wins if both members are given and lists every object the scene finds by it, while a
  // name gives at most one. No match is an empty list, not an error as in FindObject.
  Register("find", [](Engine& e, const json& req) {
    json objects = json::array();
    if (req.contains("tag")) {
      for (SceneObject* o : e.GetScene().FindAllByTag(NeedText(req, "tag"))) objects.push_back(Describe(*o));
    } else {
      const std::string name = NeedText(req, "name");
      if (SceneObject* o = e.GetScene().FindByName(name)) objects.push_back(Describe(*o));
    }
    return json{{"objects", objects}};
  });
  Register("place", [](Engine& e, const json& req) {
    SceneObject* o = FindObject(e, NeedText(req, "object"));
    o->SetPosition(PointFromJson(Need(req, "position"), "position"));
    return json{{"object", Describe(*o)}};
  });
  // What the running scene holds: a climb that cleans up after itself keeps these flat.
  Register("stats", [](Engine& e, const json&) {
    const auto* physics = e.GetService<PhysicsWorld>();
    auto* renderer = e.GetService<Renderer>();
    // The texture cache is asked for only once the renderer is ready. Whatever is missing counts
    // as 0, so the reply has the same members in every setup.
    TextureCache* textures = renderer && renderer->Ready() ? &renderer->Textures() : nullptr;
    return json{{"objects", e.GetScene().ObjectCount()},
                {"bodies", physics ? physics->BodyCount() : size_t{0}},
                {"drawers", renderer ? renderer->DrawableCount() : size_t{0}},
                {"sequences", e.GetScheduler().RunningCount()},
                {"rasters", textures ? textures->Held() : size_t{0}},
                {"rasterBytes", textures ? textures->HeldBytes() : size_t{0}}};
  });
  Register("frames", [](Engine& e, const json&) {
    auto* renderer = e.GetService<Renderer>();
    const FrameSummary f = renderer ? renderer->TakeFrameTimes() : FrameSummary{};
    return json{{"frames", f.frames}, {"medianMs", f.medianMs}, {"p99Ms", f.p99Ms}, {"maxMs", f.maxMs}, {"hz", f.hz}};
  });
  // quit_ ends Run's loop, and RequestQuit tells the engine. The handler captures this, so the
  // Automation must stay at its address for as long as its handlers are used.
  Register("quit", [this](Engine& e, const json&) {
    quit_ = true;
    e.RequestQuit();
    return json::object();
  });
}

// Registering a name again replaces the earlier handler without a word.
void Automation::Register(std::string command, Handler handler) { handlers_[std::move(command)] = std::move(handler); }

// Only AutomationError and json exceptions become error replies; anything else a handler throws
// passes through Run to its caller.
json Automation::Answer(Engine& engine, const std::string& line) {
  std::string error;
  const json request = ParseJson(line, &error);
  if (request.is_discarded() || !request.is_object())
    return {{"ok", false},
            {"error", fmt::format("a request is one JSON object on one line{}", error.empty() ? "" : ": " + error)}};
  auto cmd = request.find("cmd");
  if (cmd == request.end() || !cmd->is_string()) return {{"ok", false}, {"error", "missing \"cmd\""}};
  auto handler = handlers_.find(cmd->get<std::string>());
  if (handler == handlers_.end())
    return {{"ok", false}, {"error", fmt::format("unknown command \"{}\"", cmd->get<std::string>())}};
  try {
    json reply = handler->second(engine, request);
    // Setting a member on an array or a text would throw, so a reply that is no object gives way
    // to an empty one.
    if (!reply.is_object()) reply = json::object();
    // Set last, so it overrides an "ok" of the handler's own.
    reply["ok"] = true;
    return reply;
  } catch (const AutomationError& e) {
    return {{"ok", false}, {"error", e.what()}};
  } catch (const json::exception& e) {
    return {{"ok", false}, {"error", e.what()}};
  }
}

void Automation::Run(Engine& engine, std::istream& in, std::ostream& out) {
  std::string line;
  // The quit flags are tested before getline, so after "quit" the loop ends instead of waiting for
  // another line.
  while (!quit_ && !engine.QuitRequested() && std::getline(in, line)) {
    // Blank lines get no reply, so a client must not count on one for them. The "\r" covers input
    // with Windows line ends.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    // An indent of -1 keeps the reply on one line. Invalid UTF-8 is replaced, because dump would
    // otherwise throw here, outside Answer's try. The flush lets a client that waits for each
    // reply go on.
    out << Answer(engine, line).dump(-1, ' ', false, json::error_handler_t::replace) << '\n' << std::flush;
  }
}

}  // namespace fc
