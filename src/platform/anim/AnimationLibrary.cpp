/*
 * Turns JSON files into shared, read-only clips and sets, each cached under its path for the
 * library's lifetime. Set goes through LoadSet, which resolves states given as a path through
 * Clip, so sets naming the same file share one clip, while a clip written inside a set belongs to
 * that state alone.
 */
#include "platform/anim/AnimationLibrary.h"


#include "platform/core/Engine.h"
#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"

namespace fc {
using nlohmann::json;

namespace {

// Reads a JSON file under assets/; returns an error text, empty on success.
std::string ReadJson(const Engine& engine, const std::string& path, json& doc) {
  std::string error;
  doc = ParseJsonFile(engine.AssetFile(path), &error);
  return error;
}

}  // namespace

std::shared_ptr<const AnimationClip> AnimationLibrary::Clip(const std::string& path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  std::shared_ptr<const AnimationClip> result;
  json doc;
  std::string error = ReadJson(engine_, path, doc);
  if (error.empty()) {
    // The clip is handed on only after parsing succeeds, so a half-filled one never gets out.
    auto clip = std::make_shared<AnimationClip>();
    error = ParseAnimationClip(doc, *clip);
    if (error.empty()) result = std::move(clip);
  }
  if (!error.empty()) LogError("animation clip {} not loaded: {}", path, error);
  // A null result is stored too; the next lookup returns it without reading the file or logging
  // again.
  clips_.emplace(path, result);
  return result;
}

std::shared_ptr<const AnimationSet> AnimationLibrary::Set(const std::string& path) {
  if (auto it = sets_.find(path); it != sets_.end()) return it->second;
  auto set = LoadSet(path);
  sets_.emplace(path, set);
  return set;
}

std::shared_ptr<const AnimationSet> AnimationLibrary::LoadSet(const std::string& path) {
  auto set = std::make_shared<AnimationSet>();
  set->path = path;
  json doc;
  if (std::string error = ReadJson(engine_, path, doc); !error.empty()) {
    LogError("animation set {} not loaded: {}", path, error);
    return set;
  }
  if (!doc.is_object() || !doc.contains("states") || !doc["states"].is_object()) {
    LogError("animation set {} not loaded: a set is an object with a \"states\" object", path);
    return set;
  }
  // One unknown member rejects the whole set before any state is read, so a misspelt "default"
  // cannot pass unnoticed.
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "states" && it.key() != "default") {
      LogError("animation set {} not loaded: unknown member \"{}\"", path, it.key());
      return set;
    }

  const json& states = doc["states"];
  set->states.reserve(states.size());
  for (auto it = states.begin(); it != states.end(); ++it) {
    AnimationState state;
    state.name = it.key();
    if (it->is_string()) {
      state.source = it->get<std::string>();
      state.clip = Clip(state.source);
    } else if (it->is_object()) {
      state.source = fmt::format("{} (state \"{}\")", path, state.name);
      auto clip = std::make_shared<AnimationClip>();
      if (std::string error = ParseAnimationClip(*it, *clip); error.empty())
        state.clip = std::move(clip);
      else
        LogError("animation set {}: state \"{}\" not loaded: {}", path, state.name, error);
    } else {
      LogError("animation set {}: state \"{}\" is neither a clip path nor a clip", path, state.name);
    }
    // A state whose clip failed is still added, with a null clip, so Find succeeds on it and it is
    // accepted as the default.
    set->states.push_back(std::move(state));
  }

  // Checked last because Find needs the finished list. A bad default is only logged: the states
  // stay usable and defaultState stays empty.
  if (doc.contains("default")) {
    const json& d = doc["default"];
    if (!d.is_string())
      LogError("animation set {}: \"default\" is not a state name: {}", path, QuoteJson(d));
    else if (!set->Find(d.get<std::string>()))
      LogError("animation set {}: the default state \"{}\" is not among its states", path, d.get<std::string>());
    else
      set->defaultState = d.get<std::string>();
  }
  return set;
}

}  // namespace fc
