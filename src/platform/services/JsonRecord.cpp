/*
 * Fills a record by letting it list its fields to a visitor that looks each one up in a parsed
 * JSON document. The visitor keeps a stack with one level per open object or array, and lookups go
 * to the top level. Members of the wrong kind are collected on the way and logged together at the
 * end.
 */
#include "platform/services/JsonRecord.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"

namespace fc {
namespace {
using nlohmann::json;

class JsonRecordReader : public FieldVisitor {
 public:
  // The root level has no name and is never popped by a balanced visit. Levels hold pointers into
  // the document, so it must outlive the reader.
  explicit JsonRecordReader(const json& root) { stack_.push_back({&root, false, 0, {}}); }

  void Field(std::string_view name, bool& v) override {
    if (const json* j = Member(name, "true or false", &json::is_boolean)) v = j->get<bool>();
  }
  void Field(std::string_view name, int& v) override {
    const json* j = Member(name, "a whole number", &json::is_number_integer);
    // A number that WholeNumberIn turns down leaves `v` as it was and is not added to wrong_,
    // which holds mismatched kinds only.
    if (const auto x = j ? WholeNumberIn(*j, INT32_MIN, INT32_MAX) : std::nullopt) v = static_cast<int>(*x);
  }
  void Field(std::string_view name, float& v) override { Field(name, v, FloatRange{}); }
  void Field(std::string_view name, float& v, FloatRange range) override {
    const json* j = Member(name, "a number", &json::is_number);
    if (const auto x = j ? NumberIn(*j, range.min, range.max) : std::nullopt) v = static_cast<float>(*x);
  }
  void Field(std::string_view name, std::string& v) override {
    if (const json* j = Member(name, "a text", &json::is_string)) v = j->get<std::string>();
  }
  void Field(std::string_view name, AssetPath& v) override { Field(name, v.path); }
  void Field(std::string_view name, TemplateRef& v) override { Field(name, v.path); }
  void Field(std::string_view, Vec2&) override { Skip(); }
  void Field(std::string_view, Vec3&) override { Skip(); }
  void Field(std::string_view, Color&) override { Skip(); }
  void Field(std::string_view, ObjectRef&) override { Skip(); }
  void Field(std::string_view, const ComponentRefField&) override { Skip(); }

  void BeginRecord(std::string_view name) override {
    // A level is pushed even when the member is missing, so that EndRecord always has one to pop;
    // its null node makes every lookup below it find nothing.
    stack_.push_back({Member(name, "an object", &json::is_object), false, 0, std::string(name)});
  }
  void EndRecord() override { stack_.pop_back(); }
  size_t BeginArray(std::string_view name, size_t size) override {
    const json* j = Member(name, "an array", &json::is_array);
    stack_.push_back({j, true, 0, std::string(name)});
    // A missing array hands back the caller's own size, while a present one gives its element
    // count, 0 for [].
    return j ? j->size() : size;
  }
  void EndArray() override { stack_.pop_back(); }

  const std::vector<std::string>& WrongKinds() const { return wrong_; }

 private:
  struct Level {
    const json* node;  // null: absent, so nothing below it is read
    bool array;
    size_t next;  // the next element of an array
    std::string name;
  };

  // The member `name` of the current object (or the next element of the current array) when it
  // has the wanted kind.
  const json* Member(std::string_view name, const char* wanted, bool (json::*is)() const noexcept) {
    Level& top = stack_.back();
    if (!top.node) return nullptr;
    const json* j = nullptr;
    if (top.array) {
      if (top.next < top.node->size()) j = &(*top.node)[top.next];
      // Moves on before the kind is checked, so a bad element still uses up its place: in ["a", 5,
      // "c"] read as texts, 5 is reported and the third field still gets "c".
      ++top.next;
    } else {
      auto it = top.node->find(name);
      if (it != top.node->end()) j = &*it;
    }
    // An explicit null counts as absent and is not reported.
    if (!j || j->is_null()) return nullptr;
    if (!(j->*is)()) {
      wrong_.push_back(fmt::format("{} is not {}", PathOf(name), wanted));
      return nullptr;
    }
    return j;
  }
  // Keeps an array's element count right past a field that documents do not fill.
  void Skip() {
    Level& top = stack_.back();
    if (top.array) ++top.next;
  }
  // "links.android", "mirrors[1].ios", "tags[2]".
  std::string PathOf(std::string_view name) const {
    std::string path;
    auto add = [&](const std::string& piece) {
      if (!path.empty() && piece[0] != '[') path += '.';
      path += piece;
    };
    // Starts at 1 to leave out the nameless root.
    for (size_t i = 1; i < stack_.size(); ++i) {
      if (!stack_[i].name.empty()) add(stack_[i].name);
      // Member has already stepped past the element in question, hence the - 1: a fault in the
      // second element finds next at 2 and prints [1].
      if (stack_[i].array) add(fmt::format("[{}]", stack_[i].next - 1));
    }
    if (!name.empty()) add(std::string(name));
    return path;
  }

  std::vector<Level> stack_;
  std::vector<std::string> wrong_;
};

}  // namespace

RecordReadResult ReadJsonFields(std::string_view document, const std::function<void(FieldVisitor&)>& fields) {
  std::string error;
  // Must stay alive until `fields` returns, as the reader points into it.
  const json doc = ParseJson(document, &error);
  if (doc.is_discarded()) return {false, "the document is " + error};
  if (!doc.is_object()) return {false, fmt::format("the document is a JSON {}, not an object", doc.type_name())};
  JsonRecordReader reader(doc);
  fields(reader);
  if (!reader.WrongKinds().empty())
    LogWarning("JSON document: ignored members of the wrong kind: {}", fmt::join(reader.WrongKinds(), "; "));
  // Wrong kinds do not fail the read, and neither does an object that fills no field, such as {}.
  return {true, {}};
}

}  // namespace fc
