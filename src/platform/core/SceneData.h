#pragma once
// Scene and template files (JSON under assets/), and the field visitors that read, write and
// copy component fields.
//
// An object is written as
//   { "name": "Player", "tag": "Player", "layer": 8, "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] or z, "scale": [x, y, z] or [x, y],
//     "components": [ { "type": "MyPlayer", "Velocity": 7.5, "Map": "World/Map" } ],
//     "children": [ ... ] }
// or as an instance of a template: { "template": "templates/x.json", "name": ..., placement }.
// A scene file is { "name": "game", "objects": [ ... ] }; a template file is one object.
// References are object paths: from a scene root in scene files, from the template's root in
// template files ("." is the root itself).
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace fc {

// The largest position, rotation or scale a document may place: far beyond any scene, and well
// inside what physics can add and multiply without overflowing.
inline constexpr float kMaxPlacement = 1e6f;

class Scene;
class SceneObject;
class Component;

// Builds the objects of a scene file and activates them. Returns an error text naming the file,
// the object and the field; on error nothing of the file is left in the scene.
std::string LoadSceneObjects(Scene& scene, const std::string& relativePath, std::string* sceneName);
// Loads a template file as a prototype; null and an error text on failure.
SceneObject* LoadTemplate(Scene& scene, const std::string& relativePath, std::string& error);
// A staged copy of an object tree: same names, tags, layers, flags, placement and fields, with
// references inside the tree pointing to the copy. The caller activates it.
SceneObject& CloneTree(Scene& scene, SceneObject& original, SceneObject* parent = nullptr,
                       bool asPrototype = false);

// Every field of a component as JSON (references as object paths).
nlohmann::json ReadFields(Component& component);
std::optional<nlohmann::json> ReadField(Component& component, std::string_view name);
// Sets one field from JSON; returns an error text, empty on success.
std::string WriteField(Component& component, std::string_view name, const nlohmann::json& value);

}  // namespace fc
