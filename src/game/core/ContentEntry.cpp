/*
 * Reads hand-edited JSON so that a bad value costs one log line and a default rather than a
 * failure. A file is first parsed and checked for its outer type, then the caller wraps each
 * object in a ContentEntry and asks for members by name. The typed readers share Find, which
 * records the name asked for, and Wrong, which logs what was found and what is used instead. When
 * the entry is destroyed, that record shows which members went unread.
 */
#include "game/core/ContentEntry.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <climits>

#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"

namespace fc {
namespace {
using nlohmann::json;

std::string Quoted(std::string_view text) { return fmt::format("\"{}\"", text); }

// INT_MAX as the upper bound means no limit worth telling the editor of, so the text leaves it
// out: 0 and INT_MAX give "a whole number of 0 or more".
std::string WholeNumber(int min, int max) {
  return max == INT_MAX ? fmt::format("a whole number of {} or more", min)
                        : fmt::format("a whole number from {} to {}", min, max);
}

// The document of a content file, or null after one line saying why it is not of `wanted` type.
json ReadContent(const std::string& file, json::value_t wanted, std::string_view what) {
  std::string error;
  json doc = ParseJsonFile(file, &error);
  // A parse failure arrives as a discarded value, not as an exception, so it must be tested before
  // the type is compared.
  if (doc.is_discarded()) {
    LogError("{}: {}; built-in defaults used", file, error);
    return nullptr;
  }
  if (doc.type() != wanted) {
    LogError("{}: holds a JSON {}, not {}; built-in defaults used", file, doc.type_name(), what);
    return nullptr;
  }
  return doc;
}
}  // namespace

std::vector<json> ReadContentList(const std::string& file) {
  const json doc = ReadContent(file, json::value_t::array, "a list of entries");
  // An empty array is not null, so it gives an empty list without a log line; an unusable file
  // gives the same result after one.
  return doc.is_null() ? std::vector<json>{} : doc.get<std::vector<json>>();
}

json ReadContentObject(const std::string& file) { return ReadContent(file, json::value_t::object, "an object"); }

ContentEntry::ContentEntry(std::string_view file, std::string entry, const json& value)
    : file_(file), entry_(std::move(entry)), value_(value) {
  // This is the only line logged for a non-object entry: the readers test is_object() and return
  // their default silently, instead of reporting each member as missing.
  if (!value_.is_object()) Problem(fmt::format("is a JSON {}, not an object; defaults used", value_.type_name()));
}

ContentEntry::~ContentEntry() {
  if (ignored_ || !value_.is_object()) return;
  for (const auto& [member, unused] : value_.items())
    if (!asked_.contains(member)) Problem(fmt::format("has an unknown member \"{}\"; ignored", member));
}

// Const and free of side effects on the entry, so callers can add their own findings at any point
// while it lives.
void ContentEntry::Problem(std::string_view text) const { LogError("{}: {} {}", file_, entry_, text); }

void ContentEntry::Wrong(std::string_view member, std::string_view wanted, const std::string& used) const {
  const auto it = value_.find(member);
  // The readers come here only once the entry is known to be an object, so reaching end() means
  // that the member is absent.
  if (it == value_.end())
    Problem(fmt::format("has no \"{}\" ({}); {} used", member, wanted, used));
  else
    Problem(fmt::format("\"{}\" is {}, not {}; {} used", member, it->dump(), wanted, used));
}

const json* ContentEntry::Find(std::string_view member) {
  // Recorded before any check, so a member with a bad value is reported once by its reader and not
  // again as unknown by the destructor.
  asked_.emplace(member);
  if (!value_.is_object()) return nullptr;
  const auto it = value_.find(member);
  // Points into the caller's JSON, which the entry holds by reference; that value has to outlive
  // the entry.
  return it == value_.end() ? nullptr : &*it;
}

int ContentEntry::Int(std::string_view member, int fallback, int min, int max) {
  const json* j = Find(member);
  if (!value_.is_object()) return fallback;
  // The range is tested in 64 bits before narrowing: 3000000000 is refused here, whereas reading
  // it as an int first would lose its value. A number written as 5.0 is a float in JSON terms and
  // is refused too.
  if (!j || !j->is_number_integer() || j->get<int64_t>() < min || j->get<int64_t>() > max) {
    Wrong(member, WholeNumber(min, max), std::to_string(fallback));
    return fallback;
  }
  return j->get<int>();
}

float ContentEntry::Float(std::string_view member, float fallback, float min, float max) {
  const json* j = Find(member);
  if (!value_.is_object()) return fallback;
  // Whole numbers pass as well, so 3 is as good as 3.0.
  if (!j || !j->is_number() || j->get<double>() < min || j->get<double>() > max) {
    Wrong(member, fmt::format("a number from {} to {}", min, max), fmt::format("{}", fallback));
    return fallback;
  }
  return j->get<float>();
}

std::optional<int> ContentEntry::OptionalInt(std::string_view member, int min, int max) {
  const json* j = Find(member);
  // An explicit null returns quietly, while an absent member leaves j as nullptr and goes on to be
  // logged.
  if (!value_.is_object() || (j && j->is_null())) return std::nullopt;
  if (!j || !j->is_number_integer() || j->get<int64_t>() < min || j->get<int64_t>() > max) {
    Wrong(member, "null or " + WholeNumber(min, max), "none");
    return std::nullopt;
  }
  return j->get<int>();
}

bool ContentEntry::Flag(std::string_view member, bool fallback) {
  const json* j = Find(member);
  if (!value_.is_object()) return fallback;
  if (!j || !j->is_boolean()) {
    Wrong(member, "true or false", fallback ? "true" : "false");
    return fallback;
  }
  return j->get<bool>();
}

std::string ContentEntry::Text(std::string_view member, std::string fallback) {
  const json* j = Find(member);
  if (!value_.is_object()) return fallback;
  // An empty string is treated like a wrong type: it is logged and gives the fallback.
  if (!j || !j->is_string() || j->get_ref<const std::string&>().empty()) {
    Wrong(member, "a text", Quoted(fallback));
    return fallback;
  }
  return j->get<std::string>();
}

std::vector<int> ContentEntry::Ints(std::string_view member, int min, int max) {
  const json* j = Find(member);
  if (!value_.is_object()) return {};
  if (!j || !j->is_array()) {
    Wrong(member, "a list of whole numbers", "an empty list");
    return {};
  }
  std::vector<int> out;
  for (size_t i = 0; i < j->size(); ++i) {
    const json& e = (*j)[i];
    // Dropping closes the gap: with a range of 0 to 9, [3, "x", 5] gives {3, 5}, while the log
    // names index 1, the place in the file.
    if (e.is_number_integer() && e.get<int64_t>() >= min && e.get<int64_t>() <= max)
      out.push_back(e.get<int>());
    else
      Problem(fmt::format("\"{}\"[{}] is {}, not {}; left out", member, i, e.dump(), WholeNumber(min, max)));
  }
  return out;
}

std::vector<float> ContentEntry::Floats(std::string_view member, const std::vector<float>& fallback, float min,
                                       float max, size_t maxCount) {
  const json* j = Find(member);
  if (!value_.is_object()) return fallback;
  if (!j || !j->is_array() || j->empty() || j->size() > maxCount) {
    Wrong(member, fmt::format("a list of 1 to {} numbers", maxCount), fmt::format("[{}]", fmt::join(fallback, ", ")));
    return fallback;
  }
  std::vector<float> out;
  for (size_t i = 0; i < j->size(); ++i) {
    const json& e = (*j)[i];
    if (e.is_number() && e.get<double>() >= min && e.get<double>() <= max) {
      out.push_back(e.get<float>());
      continue;
    }
    // With a fallback of {1, 2}, a broken element at index 3 takes min(3, 1) = 1, so the value 2.
    // The empty test comes first because size() - 1 would wrap around on an empty fallback.
    const float kept = fallback.empty() ? min : fallback[std::min(i, fallback.size() - 1)];
    Problem(fmt::format("\"{}\"[{}] is {}, not a number from {} to {}; {} used", member, i, e.dump(), min, max, kept));
    out.push_back(kept);
  }
  return out;
}

size_t ContentEntry::Choice(std::string_view member, const std::vector<std::string_view>& choices, size_t fallback) {
  const json* j = Find(member);
  if (!value_.is_object()) return fallback;
  // The match is exact, including case, and the index returned follows the caller's list.
  if (j && j->is_string())
    for (size_t i = 0; i < choices.size(); ++i)
      if (j->get_ref<const std::string&>() == choices[i]) return i;
  // `fallback` must be a valid index into `choices`, since its text is read for the log line.
  Wrong(member, fmt::format("one of {}", fmt::join(choices, ", ")), Quoted(choices[fallback]));
  return fallback;
}

std::optional<size_t> ContentEntry::OptionalChoice(std::string_view member, const std::vector<std::string_view>& choices) {
  const json* j = Find(member);
  if (!value_.is_object() || (j && j->is_null())) return std::nullopt;
  if (j && j->is_string())
    for (size_t i = 0; i < choices.size(); ++i)
      if (j->get_ref<const std::string&>() == choices[i]) return i;
  Wrong(member, fmt::format("null or one of {}", fmt::join(choices, ", ")), "none");
  return std::nullopt;
}

}  // namespace fc
