#pragma once
// What the battle hands to the results screen when the exit succeeds, in the order the results
// screen takes it, and the settable opener of that screen. Until the results screen registers its
// opener, a stand-in keeps the arguments and shows an empty scene (a layer named
// kResultStandInName).

#include <functional>
#include <string>
#include <vector>

struct FightResultDrop {
  int cardId = -1;
  int cardIndex = -1;
};

struct FightResultArguments {
  int curLv = 0;
  int curExp = 0;
  int curGold = 0;
  int curFirendPoint = 0;
  std::vector<FightResultDrop> drops;
  int startLevel = 0;
  int startGold = 0;
  int startFriendPoints = 0;
  bool treasureKind2 = false;
  std::string killBossNum;
  std::string bossPoints;  // killBossNum x killBossPoint
  std::string killCardNum;
  std::string cardPoints;  // killCardNum x killCardPoint
  std::string coinA;
  std::string coinB;
  std::vector<int> achievementIds;  // all of them, however many
  std::string damage;
  std::string damagePoint;
  std::string combPoint;
  std::string bossBout;
  std::string bossBoutPoint;
  std::string total;
  int activityType = 0;
  std::string historyMaxPoint;
};

class GoToFightResultScene {
 public:
  using Opener = std::function<void(const FightResultArguments&)>;
  static constexpr const char* kResultStandInName = "fightResultStandIn";

  // The results screen's opener; an empty one brings the stand-in back.
  static void setOpener(Opener opener);
  static void gotoFightResultScene(const FightResultArguments& arguments);

  // What the stand-in was last given, and how often it was opened (tests, the host).
  static const FightResultArguments& standInArguments();
  static int standInOpenings();
  static void resetStandIn();
};
