#pragma once
// Which physics layers meet. Every scene object sits in one of 32 layers; two shapes can touch
// only when their objects' layers meet. The game's matrix lives in
// assets/config/physics_layers.json; without one, every layer meets every layer.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace fc {

class PhysicsLayers {
 public:
  static constexpr int kCount = 32;
  static constexpr uint32_t kAll = 0xFFFFFFFFu;

  PhysicsLayers();  // everything meets everything

  // Reads a matrix document (see physics_layers.json for the format). On bad data it returns
  // the reason and leaves this matrix as it was.
  std::string Read(const nlohmann::json& doc);
  // Reads the matrix file at `path`; a missing or broken file is logged once and leaves the
  // default matrix.
  static PhysicsLayers Load(const std::string& path);

  bool Meet(int a, int b) const { return (masks_[Index(a)] >> Index(b)) & 1u; }
  void SetMeet(int a, int b, bool meet);
  uint32_t MaskOf(int layer) const { return masks_[Index(layer)]; }  // the layers that meet it

  // -1 when no layer has that name.
  int Named(std::string_view name) const;
  const std::string& NameOf(int layer) const { return names_[Index(layer)]; }

  // Objects carry any int; one outside 0..31 is treated as layer 0.
  static int Index(int layer) { return layer >= 0 && layer < kCount ? layer : 0; }

 private:
  std::array<uint32_t, kCount> masks_;
  std::array<std::string, kCount> names_;
};

}  // namespace fc
