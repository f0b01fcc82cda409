#include "platform/core/JsonInput.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fc {
using nlohmann::json;

namespace {

// The deepest nesting of arrays and objects, brackets inside strings not counted. Stops at the
// first level beyond `limit`, so a huge hostile text costs one pass and no memory.
size_t NestingDepth(std::string_view text, size_t limit) {
  size_t depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      if (deepest > limit) break;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

json ParseJson(std::string_view text, std::string* error) {
  if (NestingDepth(text, kMaxJsonDepth) > kMaxJsonDepth) {
    if (error) *error = fmt::format("nested deeper than {} levels", kMaxJsonDepth);
    return json(json::value_t::discarded);
  }
  try {
    return json::parse(text);
  } catch (const json::exception& e) {
    // A parse error, or a number beyond a double's range (1e400), which the library throws as
    // out_of_range.
    if (error) {
      // Keep "parse error at line L, column C: ..." and drop the library's error code.
      const std::string what = e.what();
      const size_t code = what.find("] ");
      *error = fmt::format("not valid JSON ({})", code == std::string::npos ? what : what.substr(code + 2));
    }
    return json(json::value_t::discarded);
  }
}

json ParseJsonFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::error_code ec;
    if (error) *error = std::filesystem::exists(path, ec) ? "cannot be read" : "missing file";
    return json(json::value_t::discarded);
  }
  std::stringstream text;
  text << in.rdbuf();
  // str(), not view(): the browser build's standard library has no stringstream::view yet.
  return ParseJson(text.str(), error);
}

const json& MemberOf(const json& object, std::string_view key) {
  static const json kNull;
  if (!object.is_object()) return kNull;
  const auto it = object.find(key);
  return it == object.end() ? kNull : *it;
}

std::optional<double> NumberIn(const json& j, double min, double max) {
  if (!j.is_number()) return std::nullopt;
  const double v = j.get<double>();
  return v >= min && v <= max ? std::optional(v) : std::nullopt;
}

std::optional<int64_t> WholeNumberIn(const json& j, int64_t min, int64_t max) {
  if (!j.is_number_integer()) return std::nullopt;
  if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
  const int64_t v = j.get<int64_t>();
  return v >= min && v <= max ? std::optional(v) : std::nullopt;
}

std::string QuoteJson(const json& value) {
  std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() > kMaxQuoteLength) text = text.substr(0, kMaxQuoteLength - 3) + "...";
  return text;
}

}  // namespace fc
