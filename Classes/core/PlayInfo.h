#pragma once
// The player record: the client's copy of the player's numbers, filled from the login replies and
// refreshed from later replies. Members carry the names of the wire fields they are filled from.

#include <string>

class playInfo {
 public:
  int uid = -1;
  std::string name;
  std::string signature;
  int level = 1;
  int bagMaxSize = 50;
  int bagUsedSize = 13;
  int currentHp = -1;
  int totalHp = -1;
  int currentExp = 0;
  int totalExp = 100;
  int currentStrength = 30;  // stamina
  int totalStrength = 30;
  int goldNum = 1000;
  int moneyNum = -1;  // stones
  int currentSP = -1;
  int currentTotalSp = -1;
  int materialCardNum = 0;  // cards of the bag whose template is a material (isMaterial 1 to 4)
  int playerCost = -1;      // team cost limit
  int mainCardId = 26;
  std::string headIcon = "head_card_500.png";  // image_head of the template mainCardId
  int friendNum = 0;
  int maxFriendNum = 0;
  int friendship = 0;  // friend points
  int fightCapacity = 0;
  int popularityNum = 0;
  int accumulateDays = -1;  // login days
  int loginaward_friendship = -1;
  int loginaward_money = -1;
  int loginaward_dragon_stone = -1;
  int loginaward_ret = -1;
  int message_ret = -1;    // unread messages
  int requested_ret = -1;  // friend requests
};
