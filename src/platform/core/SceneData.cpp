/*
 * Builds scene objects from JSON descriptions, clones object trees, and converts component fields
 * to and from JSON. Components list their fields to a visitor: one visitor reads JSON, one writes
 * it, and a pair copies values through a flat tape. Loading takes two passes: Builder first
 * creates the objects and queues each described component's JSON, then reads the fields, because a
 * reference may name an object that comes later in the file. The queue points into the parsed
 * document, which must therefore outlive the second pass. Errors travel as exceptions and become
 * text in the loading and writing functions, and scene roots are activated only after both passes
 * succeed.
 */
#include <fmt/format.h>

#include "platform/core/SceneData.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <variant>

#include "platform/core/Engine.h"
#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace fc {
using nlohmann::json;

namespace {

// Carries a finished message that already names the file or object. Being its own type, it can be
// caught apart from json::exception, whose text still needs the file name put in front.
struct DataError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// ---------------------------------------------------------------- reading fields from JSON

class JsonReader final : public FieldVisitor {
 public:
  using Resolver = std::function<SceneObject*(const std::string&)>;
  // `reportEmpty`: the fields are a whole component's, so a reference they leave out is one the
  // scene forgot; when only some fields are written, the others are left alone.
  JsonReader(const json& fields, Resolver resolve, const Engine& engine, std::string where, bool reportEmpty)
      : resolve_(std::move(resolve)), engine_(engine), where_(std::move(where)), reportEmpty_(reportEmpty) {
    // The outermost frame has an empty label, so top-level fields appear in messages under their
    // bare names.
    stack_.push_back({&fields, false, 0, {}, {}});
    // A component's JSON holds "type" beside its fields, and Builder has already used it. Marking
    // it as seen keeps CheckLeftovers from rejecting it as unknown.
    stack_.back().seen.push_back("type");
  }
  // Call this after the component has visited its fields. The outermost frame has no EndRecord, so
  // its unknown keys are found here.
  void Finish() { CheckLeftovers(); }

  // A field missing from the JSON keeps its current value, here and in the overloads below. Expect
  // throws before get runs, so a wrong type leaves the value untouched too.
  void Field(std::string_view n, bool& v) override {
    if (auto* j = Take(n)) v = Expect(n, j->is_boolean(), "true or false", *j).get<bool>();
  }
  void Field(std::string_view n, int& v) override {
    if (auto* j = Take(n)) {
      // The type check refuses 3.0, which the parser stores as a floating-point number. A value
      // such as 3000000000 passes it but exceeds INT32_MAX, so it gets the "does not fit" message
      // instead.
      const auto x = WholeNumberIn(Expect(n, j->is_number_integer(), "a whole number", *j), INT32_MIN, INT32_MAX);
      if (!x) Fail(n, fmt::format("{} does not fit in 32 bits", QuoteJson(*j)));
      v = static_cast<int>(*x);
    }
  }
  void Field(std::string_view n, float& v) override { Field(n, v, FloatRange{}); }
  void Field(std::string_view n, float& v, FloatRange range) override {
    if (auto* j = Take(n)) v = Number(n, *j, range);
  }
  void Field(std::string_view n, std::string& v) override {
    if (auto* j = Take(n)) v = Expect(n, j->is_string(), "a text", *j).get<std::string>();
  }
  void Field(std::string_view n, Vec2& v) override {
    if (auto* j = Take(n)) {
      const auto f = Numbers(n, *j, 2, 2);
      v = {f[0], f[1]};
    }
  }
  // With two numbers z becomes 0 and the old z is lost, unlike ReadVec3, which keeps the
  // fallback's z.
  void Field(std::string_view n, Vec3& v) override {
    if (auto* j = Take(n)) {
      const auto f = Numbers(n, *j, 2, 3);
      v = {f[0], f[1], f.size() > 2 ? f[2] : 0.0f};
    }
  }
  void Field(std::string_view n, Color& v) override {
    if (auto* j = Take(n)) v = ParseColor(n, *j);
  }
  // Absent and null are both reported as empty, but they act differently: null clears the
  // reference, while an absent field leaves it as it was.
  void Field(std::string_view n, ObjectRef& v) override {
    const json* j = Take(n);
    if (!j || j->is_null()) ReportEmpty(n);
    if (j) v.Set(ResolvePath(n, *j));
  }
  void Field(std::string_view n, const ComponentRefField& v) override {
    const json* j = Take(n);
    if (!j || j->is_null()) ReportEmpty(n);
    if (!j) return;
    SceneObject* target = ResolvePath(n, *j);
    if (!target) {
      v.Bind(nullptr);
      return;
    }
    // A non-null target means ResolvePath has already found j to be a text, so get cannot throw
    // here. Bind returns false when the object lacks the wanted component.
    if (!v.Bind(target))
      Fail(n, fmt::format("object \"{}\" has no {} component", j->get<std::string>(), v.typeName));
  }
  // The file must exist when the field is read, but the path is stored as written, relative to the
  // assets.
  void Field(std::string_view n, AssetPath& v) override {
    if (auto* j = Take(n)) v.path = ExistingFile(n, *j);
  }
  void Field(std::string_view n, TemplateRef& v) override {
    if (auto* j = Take(n)) v.path = ExistingFile(n, *j);
  }
  // An absent record still pushes a frame, with a null node. That keeps the pop in EndRecord
  // balanced and makes Take return null for the fields inside, so they keep their values.
  void BeginRecord(std::string_view n) override {
    const json* j = Take(n);
    if (j && !j->is_object()) Fail(n, "expected an object of fields");
    Push(n, j, false);
  }
  // The check looks at the top frame, so it has to run before the pop.
  void EndRecord() override {
    CheckLeftovers();
    stack_.pop_back();
  }
  // The returned count tells the component how many elements to visit. If it holds 3 and the JSON
  // lists 5, the answer is 5; if the array is absent, the answer is 3 and those elements stay
  // unchanged.
  size_t BeginArray(std::string_view n, size_t size) override {
    const json* j = Take(n);
    if (j && !j->is_array()) Fail(n, "expected an array");
    Push(n, j, true);
    return j ? j->size() : size;
  }
  void EndArray() override { stack_.pop_back(); }

 private:
  // One open level of the JSON: the component's own fields, a record or an array.
  struct Frame {
    const json* node;  // null: absent, every field inside keeps its value
    bool array;
    // Index of the element Take hands out next, so the element being read is at next - 1.
    size_t next = 0;
    std::string label;
    // Names the component has asked for, present or not. Keys of the node that are not listed here
    // are unknown fields.
    std::vector<std::string> seen;
  };

  void Push(std::string_view n, const json* j, bool array) {
    stack_.push_back({j, array, 0, Label(n), {}});
  }

  // Push calls this after Take has advanced next, hence the minus one. For the second element of
  // "waves", next is 2 and the label is "waves[1]"; a record field inside it then becomes
  // "waves[1].speed".
  std::string Label(std::string_view n) const {
    const Frame& top = stack_.back();
    if (top.array) return fmt::format("{}[{}]", top.label, top.next - 1);
    return top.label.empty() ? std::string(n) : fmt::format("{}.{}", top.label, n);
  }

  // Arrays ignore the name and hand out elements in order, while objects look the name up and
  // remember it. Null means "keep the current value". The pointer leads into the caller's
  // document, so that must stay alive.
  const json* Take(std::string_view n) {
    Frame& top = stack_.back();
    if (!top.node) return nullptr;
    if (top.array) return top.next < top.node->size() ? &(*top.node)[top.next++] : nullptr;
    top.seen.emplace_back(n);
    auto it = top.node->find(std::string(n));
    return it == top.node->end() ? nullptr : &*it;
  }

  // Turns a misspelled key into an error instead of silently ignoring it. Arrays are skipped
  // because their elements are taken by position.
  void CheckLeftovers() {
    const Frame& top = stack_.back();
    if (!top.node || top.array) return;
    for (auto it = top.node->begin(); it != top.node->end(); ++it)
      if (std::find(top.seen.begin(), top.seen.end(), it.key()) == top.seen.end())
        Fail(it.key(), "unknown field");
  }

  // Like Label, but made for messages: it gives index 0 when no element has been taken yet, where
  // the unsigned subtraction would wrap.
  std::string FieldLabel(std::string_view n) const {
    const Frame& top = stack_.back();
    if (top.array) return fmt::format("{}[{}]", top.label, top.next == 0 ? 0 : top.next - 1);
    return top.label.empty() ? std::string(n) : fmt::format("{}.{}", top.label, n);
  }

  [[noreturn]] void Fail(std::string_view n, const std::string& message) const {
    throw DataError(fmt::format("{}, field \"{}\": {}", where_, FieldLabel(n), message));
  }

  // Once per scene file, object and field, however often a template holding it is cloned: what
  // uses the reference would otherwise do nothing, silently, at every use.
  void ReportEmpty(std::string_view n) const {
    // A frame without a node belongs to a record or array the JSON left out, so the references
    // inside it are not reported one by one.
    if (reportEmpty_ && !InOptional() && stack_.back().node)
      LogOnce(LogLevel::Error, fmt::format("{}, field \"{}\": no object is set; what uses it does nothing",
                                           where_, FieldLabel(n)));
  }

  // Hands j back so that callers can check and convert in one expression.
  const json& Expect(std::string_view n, bool ok, const char* what, const json& j) const {
    if (!ok) Fail(n, fmt::format("expected {}, found {}", what, QuoteJson(j)));
    return j;
  }

  // Both bounds are inclusive. Each element passes through Number, so one bad entry fails the
  // whole field.
  std::vector<float> Numbers(std::string_view n, const json& j, size_t min, size_t max) const {
    if (!j.is_array() || j.size() < min || j.size() > max)
      Fail(n, fmt::format("expected an array of {} to {} numbers, found {}", min, max, QuoteJson(j)));
    std::vector<float> out;
    for (auto& e : j) out.push_back(Number(n, e, FloatRange{}));
    return out;
  }

  float Number(std::string_view n, const json& j, FloatRange range) const {
    const auto x = NumberIn(Expect(n, j.is_number(), "a number", j), range.min, range.max);
    if (!x) Fail(n, fmt::format("{} is outside {} to {}", QuoteJson(j), range.min, range.max));
    return static_cast<float>(*x);
  }

  Color ParseColor(std::string_view n, const json& j) const {
    if (j.is_string()) {
      const std::string s = j.get<std::string>();
      if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
          s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
        // For "#ff8000", byte(1) is 255 / 255 = 1, byte(3) is 128 / 255, about 0.5, and byte(5) is
        // 0; with no fourth pair alpha is 1. The digits were checked above, so stoi cannot throw.
        auto byte = [&](size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
        return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
      }
      Fail(n, fmt::format("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found {}", QuoteJson(j)));
    }
    // Array entries are taken as they are, without the division by 255 that the hex form needs.
    const auto f = Numbers(n, j, 3, 4);
    return {f[0], f[1], f[2], f.size() > 3 ? f[3] : 1.0f};
  }

  // A null result means the JSON said null. A path that leads nowhere throws, so callers can treat
  // null as a request to clear the reference.
  SceneObject* ResolvePath(std::string_view n, const json& j) const {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) Fail(n, fmt::format("expected an object path, found {}", QuoteJson(j)));
    SceneObject* target = resolve_(j.get<std::string>());
    if (!target) Fail(n, fmt::format("no object at path \"{}\"", j.get<std::string>()));
    return target;
  }

  std::string ExistingFile(std::string_view n, const json& j) const {
    if (!j.is_string()) Fail(n, fmt::format("expected a file path under assets/, found {}", QuoteJson(j)));
    const std::string path = j.get<std::string>();
    std::error_code ec;
    // With an error_code a failed lookup counts as a missing file; the other overload would throw
    // an exception that the loaders do not catch.
    if (!std::filesystem::is_regular_file(engine_.AssetFile(path), ec))
      Fail(n, fmt::format("missing file \"{}\"", path));
    return path;
  }

  std::vector<Frame> stack_;
  Resolver resolve_;
  const Engine& engine_;
  std::string where_;
  bool reportEmpty_;
};

// ---------------------------------------------------------------- writing fields to JSON

class JsonWriter final : public FieldVisitor {
 public:
  // The stack holds the address of root_, so a writer must not be copied or moved while in use.
  JsonWriter() { stack_.push_back(&root_); }
  json& Result() { return root_; }

  void Field(std::string_view n, bool& v) override { Put(n, v); }
  void Field(std::string_view n, int& v) override { Put(n, v); }
  void Field(std::string_view n, float& v) override { Put(n, v); }
  void Field(std::string_view n, std::string& v) override { Put(n, v); }
  void Field(std::string_view n, Vec2& v) override { Put(n, json::array({v.x, v.y})); }
  void Field(std::string_view n, Vec3& v) override { Put(n, json::array({v.x, v.y, v.z})); }
  void Field(std::string_view n, Color& v) override { Put(n, json::array({v.r, v.g, v.b, v.a})); }
  void Field(std::string_view n, ObjectRef& v) override { PutObject(n, v.Get()); }
  // Writes the path of the object that owns the component. The reader finds the component again
  // through Bind.
  void Field(std::string_view n, const ComponentRefField& v) override {
    PutObject(n, v.ref.GetBase() ? &v.ref.GetBase()->Object() : nullptr);
  }
  void Field(std::string_view n, AssetPath& v) override { Put(n, v.path); }
  void Field(std::string_view n, TemplateRef& v) override { Put(n, v.path); }
  // Put returns the container it has just stored, and later fields go into it until EndRecord. The
  // pointer stays good because the parent gets no new entries before the pop; a push_back on a
  // parent array could move its elements.
  void BeginRecord(std::string_view n) override { stack_.push_back(&Put(n, json::object())); }
  void EndRecord() override { stack_.pop_back(); }
  size_t BeginArray(std::string_view n, size_t size) override {
    stack_.push_back(&Put(n, json::array()));
    return size;
  }
  void EndArray() override { stack_.pop_back(); }

 private:
  // An empty reference is written as null, which clears the reference when read back.
  void PutObject(std::string_view n, SceneObject* o) { Put(n, o ? json(o->Path()) : json(nullptr)); }
  json& Put(std::string_view n, json value) {
    json& top = *stack_.back();
    if (top.is_array()) {
      top.push_back(std::move(value));
      return top.back();
    }
    return top[std::string(n)] = std::move(value);
  }
  json root_ = json::object();
  std::vector<json*> stack_;
};

// ---------------------------------------------------------------- copying fields (cloning)

using TapeValue = std::variant<bool, int, float, std::string, Vec2, Vec3, Color, ObjectHandle, size_t>;

// Records a component's fields in visiting order, so that a component of the same class can be
// given the same values without a single name lookup.
class TapeRecorder final : public FieldVisitor {
 public:
  // Values are appended to the caller's tape, so the caller clears it before recording another
  // component.
  explicit TapeRecorder(std::vector<TapeValue>& tape) : tape_(tape) {}
  void Field(std::string_view, bool& v) override { tape_.emplace_back(v); }
  void Field(std::string_view, int& v) override { tape_.emplace_back(v); }
  void Field(std::string_view, float& v) override { tape_.emplace_back(v); }
  void Field(std::string_view, std::string& v) override { tape_.emplace_back(v); }
  void Field(std::string_view, Vec2& v) override { tape_.emplace_back(v); }
  void Field(std::string_view, Vec3& v) override { tape_.emplace_back(v); }
  void Field(std::string_view, Color& v) override { tape_.emplace_back(v); }
  // References are recorded as plain handles; mapping them to the copied objects is left to the
  // player.
  void Field(std::string_view, ObjectRef& v) override { tape_.emplace_back(v.handle); }
  void Field(std::string_view, const ComponentRefField& v) override { tape_.emplace_back(v.ref.object.handle); }
  void Field(std::string_view, AssetPath& v) override { tape_.emplace_back(v.path); }
  void Field(std::string_view, TemplateRef& v) override { tape_.emplace_back(v.path); }
  void BeginRecord(std::string_view) override {}
  void EndRecord() override {}
  size_t BeginArray(std::string_view, size_t size) override {
    // The size goes ahead of the elements, so the player knows the count before it reads the first
    // one.
    tape_.emplace_back(size);
    return size;
  }
  void EndArray() override {}

 private:
  std::vector<TapeValue>& tape_;
};

// Gives a component the values of a recorded one. Both must visit the same fields in the same
// order, because the tape holds no names: a different type at some position makes std::get throw,
// and the component must not ask for more values than were recorded.
class TapePlayer final : public FieldVisitor {
 public:
  using Remap = std::function<ObjectHandle(ObjectHandle)>;
  TapePlayer(const std::vector<TapeValue>& tape, Scene& scene, Remap remap)
      : tape_(tape), scene_(scene), remap_(std::move(remap)) {}
  void Field(std::string_view, bool& v) override { v = Next<bool>(); }
  void Field(std::string_view, int& v) override { v = Next<int>(); }
  void Field(std::string_view, float& v) override { v = Next<float>(); }
  void Field(std::string_view, std::string& v) override { v = Next<std::string>(); }
  void Field(std::string_view, Vec2& v) override { v = Next<Vec2>(); }
  void Field(std::string_view, Vec3& v) override { v = Next<Vec3>(); }
  void Field(std::string_view, Color& v) override { v = Next<Color>(); }
  void Field(std::string_view, ObjectRef& v) override { v.Set(scene_.Get(remap_(Next<ObjectHandle>()))); }
  // Binds through the remapped object, so a reference within a cloned tree finds the component on
  // the copy, not the one on the original.
  void Field(std::string_view, const ComponentRefField& v) override {
    v.Bind(scene_.Get(remap_(Next<ObjectHandle>())));
  }
  void Field(std::string_view, AssetPath& v) override { v.path = Next<std::string>(); }
  void Field(std::string_view, TemplateRef& v) override { v.path = Next<std::string>(); }
  void BeginRecord(std::string_view) override {}
  void EndRecord() override {}
  // Ignores the copy's own size, which may still be its default, and returns the recorded one.
  size_t BeginArray(std::string_view, size_t) override { return Next<size_t>(); }
  void EndArray() override {}

 private:
  template <class T>
  const T& Next() {
    return std::get<T>(tape_[at_++]);
  }
  const std::vector<TapeValue>& tape_;
  size_t at_ = 0;
  Scene& scene_;
  Remap remap_;
};

// ---------------------------------------------------------------- building objects

Vec3 ReadVec3(const json& j, const std::string& where, const char* key, Vec3 fallback) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  auto number = [&](const json& e) {
    const auto x = NumberIn(e, -kMaxPlacement, kMaxPlacement);
    if (!x)
      throw DataError(fmt::format("{}, field \"{}\": expected numbers from {} to {}, found {}", where, key,
                                  -kMaxPlacement, kMaxPlacement, QuoteJson(*it)));
    return static_cast<float>(*x);
  };
  // A bare number turns the object about z: 90 becomes {0, 0, 90}. The fallback's x and y are not
  // kept.
  if (std::string_view(key) == "rotation" && it->is_number()) return {0, 0, number(*it)};
  if (!it->is_array() || it->size() < 2 || it->size() > 3)
    throw DataError(fmt::format("{}, field \"{}\": expected [x, y] or [x, y, z], found {}", where, key, QuoteJson(*it)));
  // A missing z comes from the fallback, so scale [2, 2] over a fallback of [1, 1, 1] gives [2, 2,
  // 1].
  return {number((*it)[0]), number((*it)[1]), it->size() > 2 ? number((*it)[2]) : fallback.z};
}

// Creates staged objects from descriptions. Call Build for every root first and ReadFields once
// afterwards, while the JSON is still alive. Scene roots are tracked in roots_; a prototype's root
// is not, so its owner passes it to Discard.
class Builder {
 public:
  Builder(Scene& scene, std::string file, bool prototype)
      : scene_(scene), file_(std::move(file)), prototype_(prototype) {}

  SceneObject& Build(const json& desc, SceneObject* parent, const std::string& parentPath) {
    if (!desc.is_object())
      throw DataError(fmt::format("{}: expected an object description, found {}", file_, QuoteJson(desc)));
    static const std::vector<std::string> kKeys = {"name", "tag", "layer", "active", "position", "rotation",
                                                   "scale", "components", "children", "template"};
    const std::string name = desc.value("name", std::string());
    // The path serves error messages: "Map" below "World" is reported as "World/Map".
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    const std::string where = fmt::format("{}: object \"{}\"", file_, path);
    for (auto it = desc.begin(); it != desc.end(); ++it)
      if (std::find(kKeys.begin(), kKeys.end(), it.key()) == kKeys.end())
        throw DataError(fmt::format("{}, field \"{}\": unknown field", where, it.key()));
    if (!desc.contains("name") || !desc["name"].is_string())
      throw DataError(fmt::format("{}: an object without a \"name\" text", file_));

    SceneObject* object;
    if (desc.contains("template")) {
      if (!desc["template"].is_string())
        throw DataError(fmt::format("{}, field \"template\": expected a file path", where));
      std::string error;
      SceneObject* proto = scene_.Prototype(desc["template"].get<std::string>(), &error);
      if (!proto) throw DataError(fmt::format("{}, field \"template\": {}", where, error));
      // The instance starts as a full copy of the prototype, and the rest of the description is
      // applied on top of it. Inside a prototype the copy is made a prototype too.
      object = &CloneTree(scene_, *proto, parent, prototype_);
      // CloneTree gave the copy the prototype's name, so the name from the description has to be
      // set here.
      object->SetName(name);
    } else {
      object = &scene_.CreateStaged(name, parent, prototype_);
    }
    // Registered before the remaining keys are checked, so that Discard still finds this root if
    // one of them throws.
    if (!parent && !prototype_) roots_.push_back(object);

    // The fallback is the object's present value, so a template instance keeps the tag it
    // inherited unless the description sets one.
    auto text = [&](const char* key, const std::string& fallback) {
      auto it = desc.find(key);
      if (it == desc.end()) return fallback;
      if (!it->is_string()) throw DataError(fmt::format("{}, field \"{}\": expected a text", where, key));
      return it->get<std::string>();
    };
    object->SetTag(text("tag", object->Tag()));
    if (auto it = desc.find("layer"); it != desc.end()) {
      const auto layer = WholeNumberIn(*it, 0, 31);
      if (!layer)
        throw DataError(fmt::format("{}, field \"layer\": expected a layer number 0 to 31, found {}", where, QuoteJson(*it)));
      object->SetLayer(static_cast<int>(*layer));
    }
    if (auto it = desc.find("active"); it != desc.end()) {
      if (!it->is_boolean()) throw DataError(fmt::format("{}, field \"active\": expected true or false", where));
      object->SetActive(it->get<bool>());
    }
    const Placement& p = object->Local();
    object->SetLocalPosition(ReadVec3(desc, where, "position", p.position));
    object->SetLocalRotation(ReadVec3(desc, where, "rotation", p.rotation));
    object->SetLocalScale(ReadVec3(desc, where, "scale", p.scale));

    // On a template instance these components are added to the cloned ones; they do not change the
    // fields of a component the template already has.
    if (auto it = desc.find("components"); it != desc.end()) {
      if (!it->is_array()) throw DataError(fmt::format("{}, field \"components\": expected an array", where));
      for (auto& c : *it) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          throw DataError(fmt::format("{}, field \"components\": each component needs a \"type\" text", where));
        const std::string type = c["type"].get<std::string>();
        auto component = scene_.GetEngine().Components().Create(type);
        if (!component) throw DataError(fmt::format("{}: unknown component type \"{}\"", where, type));
        Component& added = object->Attach(std::move(component));
        // Fields wait for ReadFields because their references may name objects not built yet. The
        // entry keeps the address of c inside the document, not a copy.
        pending_.push_back({&added, &c, fmt::format("{}, component {}", where, type)});
      }
    }
    if (auto it = desc.find("children"); it != desc.end()) {
      if (!it->is_array()) throw DataError(fmt::format("{}, field \"children\": expected an array", where));
      for (auto& child : *it) Build(child, object, path);
    }
    return *object;
  }

  // The resolver decides where object paths start. Components cloned from a template are not in
  // the queue, since CloneTree has already filled them.
  void ReadFields(const JsonReader::Resolver& resolve) {
    for (auto& p : pending_) {
      JsonReader reader(*p.fields, resolve, scene_.GetEngine(), p.where, true);
      p.component->Fields(reader);
      reader.Finish();
    }
  }

  // Undo after an error: the staged objects go without a single callback.
  void Discard(SceneObject* prototypeRoot) {
    if (prototypeRoot) scene_.DestroyStaged(*prototypeRoot);
    for (auto* root : roots_) scene_.DestroyStaged(*root);
    // Emptying the list keeps a second call from destroying the same roots again.
    roots_.clear();
  }
  const std::vector<SceneObject*>& Roots() const { return roots_; }

 private:
  // Owns neither pointer: the component belongs to its object and the fields to the parsed
  // document.
  struct Pending {
    Component* component;
    const json* fields;
    std::string where;
  };
  Scene& scene_;
  std::string file_;
  bool prototype_;
  std::vector<Pending> pending_;
  std::vector<SceneObject*> roots_;
};

json ReadJsonFile(const Engine& engine, const std::string& relativePath) {
  std::error_code ec;
  // Checked before parsing, so that a missing file and a malformed one give different messages.
  if (!std::filesystem::is_regular_file(engine.AssetFile(relativePath), ec))
    throw DataError(fmt::format("{}: missing file", relativePath.empty() ? "(no file named)" : relativePath));
  std::string error;
  json doc = ParseJsonFile(engine.AssetFile(relativePath), &error);
  if (doc.is_discarded()) throw DataError(fmt::format("{}: {}", relativePath, error));
  return doc;
}

}  // namespace

std::string LoadSceneObjects(Scene& scene, const std::string& relativePath, std::string* sceneName) {
  // Declared outside the try block so that the handlers can still undo what it built.
  Builder builder(scene, relativePath, false);
  try {
    const json doc = ReadJsonFile(scene.GetEngine(), relativePath);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
      throw DataError(fmt::format("{}: a scene file is an object with an \"objects\" array", relativePath));
    for (auto& desc : doc["objects"]) builder.Build(desc, nullptr, "");
    builder.ReadFields([&](const std::string& path) { return scene.FindByPath(path); });
    // Read inside the try block because a "name" that is not a text throws; the load then fails
    // and is undone like any other error.
    if (sceneName) *sceneName = doc.value("name", relativePath);
  } catch (const DataError& e) {
    builder.Discard(nullptr);
    return e.what();
  } catch (const json::exception& e) {
    builder.Discard(nullptr);
    return fmt::format("{}: {}", relativePath, e.what());
  }
  // Activation waits until every field is read, so no object becomes active with its references
  // half set.
  for (auto* root : builder.Roots()) scene.Activate(*root);
  return {};
}

SceneObject* LoadTemplate(Scene& scene, const std::string& relativePath, std::string& error) {
  Builder builder(scene, relativePath, true);
  SceneObject* root = nullptr;
  try {
    const json doc = ReadJsonFile(scene.GetEngine(), relativePath);
    root = &builder.Build(doc, nullptr, "");
    // Paths start below the root: in a template whose root is "Turret", its barrel is "Barrel",
    // not "Turret/Barrel".
    builder.ReadFields([root](const std::string& path) { return root->FindChild(path); });
    return root;
  } catch (const DataError& e) {
    error = e.what();
  } catch (const json::exception& e) {
    error = fmt::format("{}: {}", relativePath, e.what());
  }
  builder.Discard(root);
  return nullptr;
}

// Copies the objects first and the fields second. A field may refer to any object in the tree, so
// remap has to be complete before the first field is copied.
SceneObject& CloneTree(Scene& scene, SceneObject& original, SceneObject* parent, bool asPrototype) {
  std::unordered_map<ObjectHandle, ObjectHandle> remap;
  std::vector<std::pair<Component*, Component*>> pairs;
  const ComponentRegistry& registry = scene.GetEngine().Components();

  // A lambda cannot call itself by name, so it receives itself as the first argument.
  auto copy = [&](auto& self, SceneObject& from, SceneObject* into) -> SceneObject& {
    SceneObject& to = scene.CreateStaged(from.Name(), into, asPrototype);
    remap[from.Handle()] = to.Handle();
    to.SetTag(from.Tag());
    to.SetLayer(from.Layer());
    to.SetActive(from.ActiveSelf());
    to.SetLocalPosition(from.Local().position);
    to.SetLocalRotation(from.Local().rotation);
    to.SetLocalScale(from.Local().scale);
    for (auto& c : from.Components()) {
      Component& made = to.Attach(registry.Create(c->ClassName()));
      made.SetEnabled(c->Enabled());
      // Only the class and the enabled flag are copied here; the pair is kept for the field pass
      // below.
      pairs.emplace_back(c.get(), &made);
    }
    for (auto* child : from.Children()) self(self, *child, &to);
    return to;
  };
  SceneObject& root = copy(copy, original, parent);

  // One tape serves all pairs, and clearing it keeps its memory for the next component.
  std::vector<TapeValue> tape;
  for (auto [from, to] : pairs) {
    tape.clear();
    TapeRecorder recorder(tape);
    from->Fields(recorder);
    TapePlayer player(tape, scene, [&](ObjectHandle h) {
      // A handle found in remap belongs to the copied tree and is swapped for its copy. Others
      // stay: a turret's reference to its own barrel moves to the new barrel, while its reference
      // to the player outside still means the same player.
      auto it = remap.find(h);
      return it == remap.end() ? h : it->second;
    });
    to->Fields(player);
  }
  return root;
}

json ReadFields(Component& component) {
  JsonWriter writer;
  component.Fields(writer);
  return std::move(writer.Result());
}

std::optional<json> ReadField(Component& component, std::string_view name) {
  // Writes out the whole component to find one field, so it matches top-level names only, not
  // fields inside records.
  json all = ReadFields(component);
  auto it = all.find(std::string(name));
  if (it == all.end()) return std::nullopt;
  return *it;
}

std::string WriteField(Component& component, std::string_view name, const json& value) {
  Scene& scene = component.GetScene();
  // An object with a single key makes the reader leave the other fields alone. If the component
  // has no field of that name, nothing takes the key and Finish reports it as unknown.
  const json fields = json::object({{std::string(name), value}});
  try {
    JsonReader reader(fields, [&](const std::string& path) { return scene.FindByPath(path); },
                      scene.GetEngine(),
                      fmt::format("object \"{}\", component {}", component.Object().Path(), component.ClassName()),
                      false);
    component.Fields(reader);
    reader.Finish();
  } catch (const DataError& e) {
    return e.what();
  }
  return {};
}

}  // namespace fc
