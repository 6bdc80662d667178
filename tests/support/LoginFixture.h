#pragma once
// A small player as the game server describes it during the login chain, and the replies it gets:
// CreatePlayer_res, Connection_res, GetCardsBagInfo_res, GetTeamCard_res and getSpSkill_res; the
// player frame's stamina status, the card book and the home's replies come from the same player.
//
// The default player exists (CreatePlayer_res ret 1), has finished the first-time course
// (createPlayer 1) and owns six cards of the shipped card table (among them an evolution material and
// another material), three of them in the team, and three SP slots (one of them empty). It has no login
// award and no login calendar pending, three friends (one with a message), and a home summary with
// badges, two ticker texts and free stamina to collect.
//
// serveGame (ReplyTable.h) makes a game-server stand-in answer every request the table knows with
// these replies, the five of the chain among them, on every connection (a reconnection after a
// restart is answered the same way).

#include <algorithm>
#include <string>
#include <vector>

#include "proto/Glimmerhold.pb.h"

namespace ghtest {

struct PlayerFixture {
  struct Card {
    int templateId;
    int bagIndex;
    int level = 1;
    int skillLevel = 1;
    int exp = 0;
  };

  int createPlayerRet = 1;  // 1: the account has a player
  int uid = 1001;           // the player's user id on the game server
  int courseFlag = 1;       // createPlayer of Connection_res; 0: the course is unfinished
  int connectionRet = 0;
  int bagRet = 0;
  int teamRet = 0;
  int spRet = 0;

  std::string name = "Ann";
  std::string signature = "hello";
  int level = 12;
  int gold = 5400;
  int stones = 120;
  int stamina = 25;
  int maxStamina = 40;
  int sp = 30;
  int maxSp = 100;
  int mainCardId = 26;
  int staminaRecoverSeconds = 300;  // until the next stamina point (the player frame's status)

  std::vector<Card> bag = {
      {26, 1, 5, 1, 30}, {101, 2, 3, 1, 10}, {203, 3, 1, 2, 0}, {305, 4, 7, 1, 0}, {10000, 5}, {9001, 6},
  };
  std::vector<int> team = {1, 3, 2};  // bag indexes, leader first
  // Grows the bag to that many cards (a player with a long bag list): water cards of the first
  // evolution line at level 1, under the next free bag indexes.
  void fillBag(size_t count);
  std::vector<int> spSlots = {1, -1, 3};  // SP ids; -1 an empty slot

  // The login award (loginaward_ret 0: none) and the consecutive login days (below 1: no calendar).
  int loginAwardRet = 0;
  int accumulateDays = 0;

  // The home: the friend list (kind 3), the summary's counters and texts, the bulletin board, the
  // bulletin the server pushes after the summary, and the free stamina.
  struct Friend {
    int id;
    std::string name;
    int level;
    int mainCardId;
    int fightCapacity;
    int leftTime = 0;  // minutes since the last login
    int hasMessage = 0;
  };
  std::vector<Friend> friends = {{2001, "Bo", 15, 101, 4200, 30, 0},
                                 {2002, "Cy", 9, 203, 2500, 0, 1},
                                 {2003, "Di", 20, 305, 5100, 1500, 0}};
  int friendListRet = 0;
  int indexRet = 0;
  int fightCapacity = 3100;
  int popularity = 120;
  int messageRet = 0;    // unread messages
  int requestedRet = 2;  // friend requests
  int giftRet = 1;
  int missionRet = 0;
  int everydayMissionRet = 2;
  int achieveRet = 0;
  int questRet = 1;  // friend rooms
  int lotteryRet = 3;
  int bulletinRet = 1;
  int freeVitality = 1;  // not 0: free stamina can be collected
  std::vector<std::string> tickerTexts = {"Double drops in event dungeons this weekend.",
                                          "The arena season ends on Sunday."};
  std::string pushedBulletin = "A rare boss has appeared in the Ember Caves!";  // empty: none pushed
  struct Bulletin {
    std::string title;
    std::string content;
  };
  std::vector<Bulletin> bulletins = {
      {"Maintenance", "The servers rest on Tuesday from 02:00 to 04:00. Stamina is refilled afterwards."},
      {"New cards", "Three new evolution lines join the card book."}};
  int freeStaminaRet = 1;

  // The friends screen: one application of the player's own, two made to the player, and what a
  // search finds (the friend list of kind 0 holds `friends`).
  std::vector<Friend> applications = {{4004, "Eve", 11, 305, 1900, 1440}};
  std::vector<Friend> requests = {{5005, "Fay", 7, 101, 1200, 45}, {5006, "Gus", 18, 203, 3900, 10040}};
  std::vector<Friend> searchResults = {{6006, "Hal", 12, 26, 2000, 90}, {6007, "Ivy", 12, 101, 2100, 0}};
  std::vector<std::string> waitingMessages = {"Hi Ann!", "Ready for the boss tonight?"};

  // The missions, the gift bag, the stone shop, recruit codes, settings and gift codes
  // (replies/MetaReplies.cpp). A claimed mission comes back claimed (-1), a claimed gift stays away;
  // an order is granted with the order id "order-<offer>-<n>" (n counting from 1); the recruit code
  // is accepted once, and names the recruiter from then on; the gift code is redeemed once.
  struct Mission {
    int id;
    int status;  // 2 claimable, 1 in progress, -1 claimed
    int total;
    int number;
  };
  std::vector<Mission> dailyMissions = {{1, 2, 3, 3}, {2, 1, 5, 2}, {3, -1, 1, 1}, {4, 2, 1, 1}};
  std::vector<Mission> mainMissions = {{2, 2, 5, 5}, {3, 1, 10, 4}, {1, -1, 1, 1}};
  struct Gift {
    std::string id;
    int type;  // 1 friend points, 2 gold, 3 stones, 4 a card, 5 bag places, 6 team cost
    int number;
    int way;  // the source, "rewardWay<way>"
    std::string time;
    int cardId = 0;     // a card gift's template
    int cardIndex = 0;  // a card gift's bag index once claimed
  };
  std::vector<Gift> gifts = {{"g-101", 2, 500, 4, "2024-03-02 10:00"},
                             {"g-102", 4, 1, 3, "2024-03-03 12:30", 203, 57},
                             {"g-103", 3, 20, 8, "2024-03-04 08:15"}};
  int rechargeRet = 1;   // 1 or more: the order is granted
  int expansionRet = 0;  // 0 or more: the bag grows
  struct Recruit {
    std::string name;
    int level;
    int leaderCardId;
  };
  std::vector<Recruit> recruitedPlayers = {{"Fay", 21, 101}, {"Gus", 8, 203}, {"Hal", 15, 305}};
  std::string recruitCode = "K7Q2";
  Recruit recruiter = {"Eve", 22, 101};
  int renameRet = 1;  // 1 or more: the name or signature is taken
  std::string giftCode = "SPRING";
  // The achievements, the rankings, the exchange shop and the special events (replies/EventReplies.cpp).
  struct Achievement {
    int id;
    int taken = 0;                     // completed: 0 the reward is still to be taken
    std::vector<int> conditions = {};  // uncompleted: the gift ids reached
  };
  std::vector<Achievement> completedAchievements = {{1, 1}, {2, 0}, {3, 0}};
  std::vector<Achievement> uncompletedAchievements = {{4, 0, {41}}, {5, 0, {51, 53}}};
  int achievementRewardRet = 0;
  int achievementRewardType = 1;  // stones
  int achievementReward = 50;
  int rankRet = 1;
  int dayRankRows = 22;  // the rankings' rows, points falling from the top
  int weekRankRows = 20;
  int myDayRank = 3;
  int myWeekRank = 25;  // 21 or more: an own row below the list
  struct Good {
    int goodId;
    int cardId = 0, friendship = 0, money = 0, dragonStone = 0, cardBag = 0, spId = 0, cost = 0;
    int priceA = 10, priceB = 20, materials = 0;
  };
  std::vector<std::vector<Good>> exchangeGoods = {
      {{101, 101}, {102, 0, 0, 500}},
      {{201, 103, 0, 0, 0, 0, 0, 0, 30, 0, 1}, {202, 0, 0, 0, 40}},
      {{301, 0, 0, 0, 0, 0, 3}},
      {{401, 0, 0, 0, 0, 5}},
  };
  int eventCoinA = 120;
  int eventCoinB = 340;
  int exchangeRet = 1;
  std::string eventNoticeTitle = "Harvest festival";
  std::string eventNoticeText = "Event dungeons drop festival coins until Sunday. Trade them in the shop.";
  int coinAchievementRet = 1;
  int coinAchievementsReached = 3;

  // The extreme-values mode (support/ExtremeValues.h): every number of the battle's, the results'
  // and the card replies at an int limit.
  bool extremeValues = false;

  // The numbers that the login (Connection_res) and the home summary (UpdateIndex_res) both carry,
  // under the same field names.
  template <typename Reply>
  void setPlayerNumbers(Reply* reply) const {
    reply->set_name(name);
    reply->set_level(level);
    reply->set_bagmaxsize(std::max(60, static_cast<int>(bag.size())));
    reply->set_bagusedsize(static_cast<int>(bag.size()));
    reply->set_totalhp(900);
    reply->set_currentexp(150);
    reply->set_totalexp(400);
    reply->set_currentstrength(stamina);
    reply->set_totalstrength(maxStamina);
    reply->set_goldnum(gold);
    reply->set_moneynum(stones);
    reply->set_currentsp(sp);
    reply->set_currenttotalsp(maxSp);
    reply->set_playercost(45);
    reply->set_friendship(70);
    reply->set_fightcapacity(fightCapacity);
    reply->set_maincardid(mainCardId);
  }

  GH::CreatePlayer_res createPlayerReply() const;
  GH::Connection_res connectionReply() const;
  GH::GetCardsBagInfo_res bagReply() const;
  GH::GetTeamCard_res teamReply() const;
  GH::getSpSkill_res spReply() const;
  // The screens' replies made from the same player (replies/CardReplies.cpp, HomeReplies.cpp).
  GH::updatePlayerStatus_res statusReply() const;
  GH::getCardBook_res cardBookReply() const;
  GH::GetFriendBag_res friendListReply(int requestType) const;
  // The friends screen's lists (kinds 0 to 2) and the other friend replies (replies/FriendReplies.cpp).
  GH::GetFriendBag_res friendsScreenListReply(int requestType) const;
  GH::FriendDetail_res profileReply(int friendId) const;
  GH::UpdateIndex_res indexReply() const;
  GH::getStaticBulletin_res bulletinReply() const;
  GH::getDynamicBulletin_res pushedBulletinReply() const;
  GH::GetFreeVitality_res freeStaminaReply() const;
  // The achievements, rankings, exchange shop and special events (replies/EventReplies.cpp).
  GH::getAchieveInfo_res achievementReply() const;
  GH::getRank_res rankReply() const;
  GH::getEventExchangeGoods_res exchangeGoodsReply() const;
};

}  // namespace ghtest
