#pragma once
// Every 3 seconds, from 5 seconds after the game scene loads, turns the saved progress counters
// into achievement reports for the game-services bridge. A condition that stays met is reported
// again at every check; the bridge takes repeats without harm.
#include "platform/core/Component.h"

namespace fc {

class AchievmentManager : public Component {
 public:
  FC_COMPONENT(AchievmentManager)
  ObjectRef TeskSocial;
  // The shop, whose spin may hold a character owned already but not shown yet; empty: none.
  ObjectRef shop;

  static constexpr int kTapsPerReport = 100;
  static constexpr int kBestScores[] = {50, 150, 250, 500};       // achievements 4 to 7
  static constexpr int kOwnedCharacters[] = {3, 15};              // achievements 8 and 9
  static constexpr int kBurgersEarned[] = {100, 500, 5000};       // achievements 10 to 12
  static constexpr int kCharacterCount = 33;                      // characters 1..33; 0 is not counted

  void Fields(FieldVisitor& v) override;
  const MessageTable& Messages() const override;
  void Start() override;

  virtual void CheckAchievment();

 private:
  void Report(const char* kind, int number);
  int OwnedCharacters() const;
};

}  // namespace fc
