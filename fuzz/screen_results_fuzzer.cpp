// The battle's results with the arguments the battle hands over (a normal battle's with drops and a
// level gained, an event battle's with its scores and achievements, and one with every number at an
// int limit), from hostile replies. See ScreenHarness.h.

#include <climits>
#include <string>
#include <vector>

#include "ScreenHarness.h"
#include "battle/FightResultHandOff.h"

namespace {

using ghfuzz::ScreenSession;

FightResultArguments normalBattle() {
  FightResultArguments a;
  a.curLv = 13;
  a.curExp = 50;
  a.curGold = 6000;
  a.curFirendPoint = 80;
  a.drops = {{101, 7}, {203, 8}, {-1, -1}};
  a.startLevel = 12;
  a.startGold = 5400;
  a.startFriendPoints = 70;
  return a;
}

FightResultArguments eventBattle() {
  FightResultArguments a = normalBattle();
  a.treasureKind2 = true;
  a.killBossNum = "2";
  a.bossPoints = "2 x 300";
  a.killCardNum = "7";
  a.cardPoints = "7 x 20";
  a.coinA = "15";
  a.coinB = "4";
  a.achievementIds = {1, 2, 41};
  a.damage = "12000";
  a.damagePoint = "120";
  a.combPoint = "60";
  a.bossBout = "3";
  a.bossBoutPoint = "90";
  a.total = "1010";
  a.activityType = 1;
  a.historyMaxPoint = "900";
  return a;
}

FightResultArguments atTheLimits() {
  const std::string big = std::to_string(INT_MAX);
  FightResultArguments a = eventBattle();
  a.curLv = INT_MAX;
  a.curExp = INT_MAX;
  a.curGold = INT_MAX;
  a.curFirendPoint = INT_MAX;
  a.drops = {{INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}};
  a.startLevel = INT_MIN;
  a.startGold = INT_MIN;
  a.startFriendPoints = INT_MIN;
  a.killBossNum = a.killCardNum = a.coinA = a.coinB = a.damage = a.total = a.historyMaxPoint = big;
  a.achievementIds = {INT_MAX, INT_MIN, 0};
  return a;
}

void results(ScreenSession& s, const FightResultArguments& arguments) {
  GoToFightResultScene::gotoFightResultScene(arguments);
  s.frames(1);
}

const std::vector<ghfuzz::ScreenEntry> kScreens = {
    {"normal", [](ScreenSession& s) { results(s, normalBattle()); }},
    {"event", [](ScreenSession& s) { results(s, eventBattle()); }},
    {"limits", [](ScreenSession& s) { results(s, atTheLimits()); }},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return ghfuzz::runScreenTarget(kScreens, data, size);
}
