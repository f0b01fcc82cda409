#pragma once
// Addresses, identifiers and platform choices of the deployment. Every assets/config/*.json file
// is one group: its members become keys "<file name>.<member>", nested objects "<a>.<b>.<c>"
// (online.json's {"leaderboard": {"android": "x"}} is "online.leaderboard.android"). A
// command-line override (--config KEY=VALUE) replaces a key's value with its text.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Service.h"

namespace fc {

class Config : public Service {
 public:
  Config() = default;

  // Reads every *.json file of `directory`. A file that is not a JSON object is skipped after
  // one log line; the others still count.
  void LoadDirectory(const std::string& directory);
  // Adds the members of one document under `group`.
  void LoadDocument(std::string_view group, const nlohmann::json& document);
  void Override(const std::string& key, std::string value);

  bool Has(std::string_view key) const;
  // A value of the wrong kind (a text where a number is asked for) answers the fallback after
  // one log line. Texts also answer for numbers and flags ("12", "true", "false", "1", "0").
  std::string GetText(std::string_view key, std::string_view fallback = {}) const;
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  bool GetBool(std::string_view key, bool fallback = false) const;

 private:
  void Add(const std::string& prefix, const nlohmann::json& value);
  const nlohmann::json* Find(std::string_view key) const;

  std::map<std::string, nlohmann::json, std::less<>> values_;
};

}  // namespace fc
