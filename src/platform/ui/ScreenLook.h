#pragma once
// How the platform's own screens (ads, game services) look: the game hands over its sprites and
// the screens' words, read from its data, so that the platform holds no game art or text.
// Without them the screens still work, drawn in plain rectangles of the colours below.
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace fc {

// What the house ads say and show. Empty texts and pictures leave those parts blank.
struct HouseAdLook {
  std::string logo;        // at the top of the full-screen ads
  std::string halo;        // a ring behind the featured picture
  std::string bannerIcon;  // on the banners
  std::vector<std::string> featured;  // each full-screen ad shows the next of these
  std::string headline;    // the interstitial's card
  std::string line;
  std::string playCaption;  // its button back to the game
  std::string videoHint;    // under the video
  std::string skipCaption;  // beside the video's skip button
  std::string countdownCaption;  // before the video's seconds left
  std::string bannerLine;
  std::string boxLine;  // the box banner
  std::string boxCall;
  void Fields(FieldVisitor& v) {
    v("logo", logo);
    v("halo", halo);
    v("bannerIcon", bannerIcon);
    v("featured", featured);
    v("headline", headline);
    v("line", line);
    v("playCaption", playCaption);
    v("videoHint", videoHint);
    v("skipCaption", skipCaption);
    v("countdownCaption", countdownCaption);
    v("bannerLine", bannerLine);
    v("boxLine", boxLine);
    v("boxCall", boxCall);
  }
};

// What the game-services views say. The defaults are a plain platform's words.
struct GameServicesLook {
  std::string achievementsTitle = "ACHIEVEMENTS";
  std::string leaderboardTitle = "LEADERBOARD";
  std::string scoreCaption;  // before each score of the leaderboard
  std::string emptyBoard = "No scores yet.";
  std::string toastCaption = "ACHIEVEMENT UNLOCKED";
  std::string unlocked = "UNLOCKED";
  std::string locked = "LOCKED";
  std::string worldTitle = "WORLD";  // above the world's leaderboard
  std::string worldMine = "YOU";     // before the player's own rank on it
  void Fields(FieldVisitor& v) {
    v("achievementsTitle", achievementsTitle);
    v("leaderboardTitle", leaderboardTitle);
    v("scoreCaption", scoreCaption);
    v("emptyBoard", emptyBoard);
    v("toastCaption", toastCaption);
    v("unlocked", unlocked);
    v("locked", locked);
    v("worldTitle", worldTitle);
    v("worldMine", worldMine);
  }
};

struct ScreenLook {
  std::string panel;  // a rounded panel, tinted
  std::string pill;   // a rounded tag, tinted
  std::string close;  // the close button
  Color ink{0.17f, 0.11f, 0.18f, 1};     // edges and dark text
  Color face{1, 0.96f, 0.86f, 1};        // panels and light text
  Color accent{1, 0.82f, 0.25f, 1};      // tags, highlights
  Color backdrop{0.18f, 0.77f, 0.71f, 1};
  HouseAdLook houseAds;
  GameServicesLook gameServices;
  void Fields(FieldVisitor& v) {
    v("panel", panel);
    v("pill", pill);
    v("close", close);
    v("houseAds", houseAds);
    v("gameServices", gameServices);
  }
};

}  // namespace fc
