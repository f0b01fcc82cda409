/*
 * Flattens JSON documents into one map from dotted keys to values and answers typed lookups in it.
 * LoadDirectory passes each file to LoadDocument under its name without the extension, and Add
 * walks down the nested objects. A later value replaces an earlier one under the same key, so
 * overrides have to come after loading. The getters return the caller's fallback for a missing
 * key, and warn as well when the value is of the wrong kind.
 */
#include "platform/services/Config.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <filesystem>

#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"

namespace fc {
namespace {

void WrongKind(std::string_view key, const nlohmann::json& value, std::string_view wanted) {
  LogOnce(LogLevel::Warning, fmt::format("config: \"{}\" is {}, not {}; using the default", key,
                                         QuoteJson(value), wanted));
}

template <class T>
bool ParseWhole(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // The whole text has to be used up: "12px" stops at the p and is refused, as are an empty text
  // and a leading space.
  return ec == std::errc() && ptr == end;
}

}  // namespace

void Config::LoadDirectory(const std::string& directory) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec) {
    LogWarning("config: cannot read the directory {}: {}", directory, ec.message());
    return;
  }
  // Directory order is unspecified, and files can meet in one key: "a.b.json" with c and "a.json"
  // with b.c both set a.b.c. Sorted, "a.json" comes later and wins.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::string error;
    const auto document = ParseJsonFile(path.string(), &error);
    if (document.is_discarded() || !document.is_object()) {
      LogError("config: {} is not a JSON object{}; its values are not used", path.string(),
               error.empty() ? "" : " (" + error + ")");
      continue;
    }
    LoadDocument(path.stem().string(), document);
  }
}

void Config::LoadDocument(std::string_view group, const nlohmann::json& document) {
  Add(std::string(group), document);
}

void Config::Add(const std::string& prefix, const nlohmann::json& value) {
  // Arrays are stored whole, and an empty object adds no key. In group "game", {"ads": {"delay":
  // 3}} becomes "game.ads.delay" = 3.
  if (!value.is_object()) {
    values_[prefix] = value;
    return;
  }
  for (const auto& [name, member] : value.items()) Add(prefix + "." + name, member);
}

// Stored as a JSON text whatever it means, which is why the number and bool getters also parse
// texts.
void Config::Override(const std::string& key, std::string value) { values_[key] = std::move(value); }

const nlohmann::json* Config::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

bool Config::Has(std::string_view key) const { return Find(key) != nullptr; }

std::string Config::GetText(std::string_view key, std::string_view fallback) const {
  const nlohmann::json* v = Find(key);
  if (!v) return std::string(fallback);
  if (v->is_string()) return v->get<std::string>();
  if (v->is_number() || v->is_boolean()) return v->dump();
  WrongKind(key, *v, "a text");
  return std::string(fallback);
}

int Config::GetInt(std::string_view key, int fallback) const {
  const nlohmann::json* v = Find(key);
  if (!v) return fallback;
  // The range is checked in 64 bits before narrowing, so 3000000000 gives the fallback. So does
  // 3.0, which is not stored as an integer.
  if (v->is_number_integer() && v->get<int64_t>() >= INT32_MIN && v->get<int64_t>() <= INT32_MAX)
    return v->get<int>();
  int parsed = 0;
  if (v->is_string() && ParseWhole(v->get_ref<const std::string&>(), parsed)) return parsed;
  WrongKind(key, *v, "a whole number");
  return fallback;
}

float Config::GetFloat(std::string_view key, float fallback) const {
  const nlohmann::json* v = Find(key);
  if (!v) return fallback;
  if (const auto x = NumberIn(*v, -FLT_MAX, FLT_MAX)) return static_cast<float>(*x);
  float parsed = 0;
  if (v->is_string() && ParseWhole(v->get_ref<const std::string&>(), parsed)) return parsed;
  WrongKind(key, *v, "a number");
  return fallback;
}

bool Config::GetBool(std::string_view key, bool fallback) const {
  const nlohmann::json* v = Find(key);
  if (!v) return fallback;
  if (v->is_boolean()) return v->get<bool>();
  // Only these exact spellings count; "True" and the bare number 1 end in the warning.
  if (v->is_string()) {
    const std::string& text = v->get_ref<const std::string&>();
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
  }
  WrongKind(key, *v, "true or false");
  return fallback;
}

}  // namespace fc
