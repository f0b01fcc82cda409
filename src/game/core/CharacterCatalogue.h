#pragma once
// Everything the game knows about a character, read once from assets/data/characters.json. The
// character number (the saved "PlayerSelect") is an index into it; every rule that depends on
// the character asks the catalogue instead of testing numbers.
//
//   const Character& c = CharacterCatalogue::Of(GetEngine()).At(selected);
//   if (c.doubleBurgers) ...
#include <string>
#include <vector>

#include "platform/core/Service.h"

namespace fc {

class Engine;

// How the creatures of the world look for a character; a creature without that look keeps its plain one.
enum class CreatureLook { Plain, Ghost, Space, Granny, Hell };

struct Character {
  std::string name;
  int price = 0;           // burgers
  std::string animations;  // animation set under assets/; empty keeps the one the scene gives
  std::string look;        // what the artwork shows, in words
  int style = 0;           // world style number, a row of assets/data/styles.json
  CreatureLook creatureLook = CreatureLook::Plain;
  bool doubleBurgers = false;  // each burger picked up counts twice
  bool giftable = false;       // the gift machine can win it
  bool silhouette = false;     // drawn black in the shop until owned
};

class CharacterCatalogue : public Service {
 public:
  // The catalogue of one file. Each problem is logged as one line naming the file, the character
  // and the member, and that member keeps its default; an unreadable file gives a catalogue
  // holding only a default starting character.
  static CharacterCatalogue Load(const std::string& file);
  explicit CharacterCatalogue(std::vector<Character> characters);

  // The installed catalogue, or the default one when the game installed none.
  static const CharacterCatalogue& Of(const Engine& engine);

  int Count() const { return static_cast<int>(characters_.size()); }
  bool Has(int number) const { return number >= 0 && number < Count(); }
  // A number outside the catalogue (corrupt saved data) reads as the starting character, 0.
  const Character& At(int number) const;

 private:
  std::vector<Character> characters_;  // never empty
};

}  // namespace fc
