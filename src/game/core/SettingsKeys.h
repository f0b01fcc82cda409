#pragma once
// The names the game saves its values under in the settings store. Players' saved data holds
// these exact texts (misspellings included), so a key is never renamed.
#include <string>
#include <string_view>

namespace fc::keys {

// First run and the burger wallet.
inline constexpr std::string_view kGameOpen = "GameOpen";  // 1 once the first-run values are written
inline constexpr std::string_view kWallet = "currency_burgar";
// The character.
inline constexpr std::string_view kPlayerSelect = "PlayerSelect";
// Ownership of character n (1 and up) is under the prefix followed by n in decimal; character 0
// is always owned and has no key.
inline constexpr std::string_view kOwnedPrefix = "ch_zo_";
inline std::string OwnedKey(int character) { return std::string(kOwnedPrefix) + std::to_string(character); }
// The shop: random-character mode, the mark left by a gift spin, the first opening.
inline constexpr std::string_view kRandomCharacter = "RandomCharacter";
inline constexpr std::string_view kGetGift = "GetGift";
inline constexpr std::string_view kStoreOpen = "StoreOpen";
// Power-up stock and upgrade levels.
inline constexpr std::string_view kShieldNumber = "ShieldNumber";
inline constexpr std::string_view kTurboNumber = "TurboNumber";
inline constexpr std::string_view kMagnetNumber = "MagnetNumber";
inline constexpr std::string_view kShieldUpgrade = "ShieldUpgrade";
inline constexpr std::string_view kTurboUpgrade = "TurboUpgrade";
inline constexpr std::string_view kMagnetUpgrade = "MagnetUpgrade";
// Runs and scores.
inline constexpr std::string_view kGamePlayed = "GamePlayed";
inline constexpr std::string_view kBestScore = "BestScore";
inline constexpr std::string_view kLastScore = "LastScore";
inline constexpr std::string_view kTap = "Tap";
inline constexpr std::string_view kEarnBurger = "EarnBurger";
// The reward a rewarded video is playing for.
inline constexpr std::string_view kReward = "Reward";
// Its values, passed with a rewarded-video request: the burger video, the game-over screen's
// "watch a video" offer, the video revive.
inline constexpr int kRewardBurgers = 0;
inline constexpr int kRewardReviveOffer = 1;
inline constexpr int kRewardRevive = 2;
// Menus: the rating prompt, the free gift's timer, the volumes.
inline constexpr std::string_view kRateClick = "RateClick";
inline constexpr std::string_view kCharacterGift = "CharacterGift";
inline constexpr std::string_view kLastTimePlayed = "LastTimePlayed";
inline constexpr std::string_view kMusicVolium = "MusicVolium";
inline constexpr std::string_view kVoiceVolium = "VoiceVolium";
// 1: no ghost of the best run during a run.
inline constexpr std::string_view kGhostHidden = "GhostHidden";
// Online extras: taps on the cross-promotion box, the country looked up.
inline constexpr std::string_view kRollingClick = "RollingClick";
inline constexpr std::string_view kCountryName = "CountryName";

}  // namespace fc::keys
