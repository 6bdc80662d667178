// The first-time course's rules without the engine: the width of a typed name, the starting cards'
// pictures, and the scripted battle's tables (its steps, what it waits for, and the replies it
// builds).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/CourseRules.h"
#include "battle/TutorialScript.h"

namespace {

// Each test calls the rule functions or script builders directly and compares what they return
// with literal tables, so no scene, server or shared state is involved and the tests can run in
// any order. The script is addressed by step number, and the step's round and uid then select the
// deal, card or report to build. This uid stands for the local player in every reply; it is
// positive, so it can't collide with the computer players' -1 to -4.
constexpr int kLocal = 1001;

// The width goes by bytes, not characters: the byte count is divided by three, rounded up and
// doubled. "Lion" has 4 bytes, so two started groups and 4 units. Eight units still fit and ten
// don't, which puts the limit at 12 bytes, whether these are twelve Latin letters or four
// three-byte characters.
TEST(CourseRulesTest, ANameCountsTwoUnitsPerStartedGroupOfThreeBytes) {
  struct Case {
    std::string name;
    int units;
    bool fits;
  };
  const std::string threeBytes = "\xE5\x90\x8D";  // one character of three bytes in UTF-8
  // The cases sit on both sides of each edge: 3 and 4 bytes for a newly started group, 12 and 13
  // for the limit. The 4000-byte name would come to 2668 units without the cap.
  const std::vector<Case> cases = {
      {"", 0, true},
      {"A", 2, true},
      {"Lio", 2, true},
      {"Lion", 4, true},
      {"abcdefgh", 6, true},  // the edit box's most: 8 characters
      {"abcdefghijkl", 8, true},
      {"abcdefghijklm", 10, false},
      {threeBytes + threeBytes + threeBytes + threeBytes, 8, true},                 // 12 bytes
      {threeBytes + threeBytes + threeBytes + threeBytes + threeBytes, 10, false},  // 15 bytes
      {std::string(4000, 'x'), 18, false},                                          // held at 18
  };
  for (const Case& c : cases) {
    // The trace shows the length instead of the name, which keeps a failure on the longest case
    // readable.
    SCOPED_TRACE(c.name.size());
    EXPECT_EQ(c.units, CourseRules::nameUnits(c.name));
    EXPECT_EQ(c.fits, CourseRules::nameFits(c.name));
  }
}

// The element index selects the card, and the card's id then selects both pictures. Index 1, for
// example, gives 5524, whose pictures end in "fire.png"; the course walk-through taps that same
// card.
TEST(CourseRulesTest, TheStartingCardsAndTheirPictures) {
  const int ids[3] = {5514, 5524, 5544};
  const char* const elements[3] = {"water", "fire", "wood"};
  for (int element = 0; element < 3; ++element) {
    const CourseRules::StartingCard* card = CourseRules::startingCard(element);
    ASSERT_NE(nullptr, card);
    EXPECT_EQ(ids[element], card->cardId);
    EXPECT_EQ(std::string("guide_cardInfo") + elements[element] + ".png",
              CourseRules::descriptionPicture(card->cardId));
    EXPECT_EQ(std::string("guide_card_") + elements[element] + ".png",
              CourseRules::homePicture(card->cardId));
  }
  // The indexes just outside 0 to 2 give null, so a caller has to test the pointer before reading
  // cardId.
  EXPECT_EQ(nullptr, CourseRules::startingCard(-1));
  EXPECT_EQ(nullptr, CourseRules::startingCard(3));
  // Another id: the wood description, and no picture at the home step.
  EXPECT_EQ("guide_cardInfowood.png", CourseRules::descriptionPicture(26));
  EXPECT_EQ("", CourseRules::homePicture(26));
}

// A round takes ten steps: offsets 0 to 7 are a deal and a card for each of -1 to -4, offset 8 is
// the local deal and offset 9 the report. Step 42 is therefore round 5, offset 2: the deal of -2.
// Steps 60 and 61 follow the six rounds and carry round 0.
TEST(TutorialScriptTest, EachRoundDealsPlaysAndReportsAndTheGuideStopsItWhereItExplains) {
  using Kind = TutorialScript::Kind;
  using Next = TutorialScript::Next;
  struct Case {
    int step;
    Kind kind;
    int round;
    int uid;
    bool wave;
    Next next;
  };
  // The rows include the places where the pattern breaks: the guide stops steps 7, 21 and 41, and
  // a new wave comes with the first deal of rounds 3 and 5. Step 17 has the same offset as step 7
  // but runs on the timer.
  const std::vector<Case> cases = {
      {0, Kind::ComputerDeal, 1, -1, false, Next::Timer},
      {1, Kind::ComputerCard, 1, -1, false, Next::Timer},
      {2, Kind::ComputerDeal, 1, -2, false, Next::Timer},
      {5, Kind::ComputerCard, 1, -3, false, Next::Timer},
      {6, Kind::ComputerDeal, 1, -4, false, Next::Timer},
      {7, Kind::ComputerCard, 1, -4, false, Next::Guide},
      {8, Kind::LocalDeal, 1, 0, false, Next::Drag},
      {9, Kind::Report, 1, 0, false, Next::Playback},
      {10, Kind::ComputerDeal, 2, -1, false, Next::Timer},
      {11, Kind::ComputerCard, 2, -1, false, Next::Timer},
      {17, Kind::ComputerCard, 2, -4, false, Next::Timer},
      {20, Kind::ComputerDeal, 3, -1, true, Next::Timer},
      {21, Kind::ComputerCard, 3, -1, false, Next::Guide},
      {40, Kind::ComputerDeal, 5, -1, true, Next::Timer},
      {41, Kind::ComputerCard, 5, -1, false, Next::Guide},
      {42, Kind::ComputerDeal, 5, -2, false, Next::Timer},
      {59, Kind::Report, 6, 0, false, Next::Playback},
      {60, Kind::Treasure, 0, 0, false, Next::Guide},
      {61, Kind::Exit, 0, 0, false, Next::End},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    const TutorialScript::Step s = TutorialScript::at(c.step);
    EXPECT_EQ(c.kind, s.kind);
    EXPECT_EQ(c.round, s.round);
    // The uid means something just for the computer players' steps; the 0 in the other rows is a
    // filler and is not compared.
    if (c.kind == Kind::ComputerDeal || c.kind == Kind::ComputerCard) {
      EXPECT_EQ(c.uid, s.uid);
    }
    EXPECT_EQ(c.wave, s.wave);
    EXPECT_EQ(c.next, s.next);
  }
  EXPECT_EQ(8, TutorialScript::guideStepAtNotice(7));
  EXPECT_EQ(10, TutorialScript::guideStepAtNotice(21));
  EXPECT_EQ(11, TutorialScript::guideStepAtNotice(41));
  // Zero means that no guide step belongs to this notice.
  EXPECT_EQ(0, TutorialScript::guideStepAtNotice(17));
  // The arguments are the two values that winstatus takes in the reports, and the result is the
  // delay before the script goes on.
  EXPECT_EQ(5.0f, TutorialScript::resumeAfterPlayback(-1));
  EXPECT_EQ(1.5f, TutorialScript::resumeAfterPlayback(1));
}

TEST(TutorialScriptTest, DealsAndPlayedCardsComeFromTheTables) {
  const GH::selectCard_res computer = TutorialScript::computerDeal(-3, kLocal);
  EXPECT_EQ(-3, computer.uid());
  EXPECT_EQ(0, computer.carddata_size());
  // This order has the local player in the middle, unlike the room's friends list, where the local
  // player comes last. The inner parentheses are needed because the preprocessor would otherwise
  // split the macro's arguments at the commas inside the braces.
  EXPECT_EQ((std::vector<int>{-1, -2, kLocal, -3, -4}),
            std::vector<int>(computer.sendcardplayer().begin(), computer.sendcardplayer().end()));

  const GH::sendCard_res played = TutorialScript::computerCard(1, -4);
  EXPECT_EQ(-4, played.carddata().uid());
  EXPECT_EQ(5984, played.carddata().cardid());
  EXPECT_EQ(10, played.carddata().cardnumber());
  EXPECT_EQ(0, played.carddata().cardlv());
  EXPECT_EQ(230, TutorialScript::computerCard(6, -2).carddata().cardid());
  EXPECT_EQ(11, TutorialScript::computerCard(6, -2).carddata().cardnumber());

  // The card to play (the hand's third) of each round.
  const int third[6] = {680, 230, 680, 670, 670, 230};
  for (int round = 1; round <= 6; ++round) {
    SCOPED_TRACE(round);
    const GH::selectCard_res hand = TutorialScript::localDeal(round, kLocal);
    EXPECT_EQ(kLocal, hand.uid());
    ASSERT_EQ(4, hand.carddata_size());
    // The list counts from 0 while select_cardindex counts from 1, so the third card is
    // carddata(2) with index 3. The walk-through drags this card in every round, so reordering a
    // hand changes what is played there.
    EXPECT_EQ(third[round - 1], hand.carddata(2).select_cardid());
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(i + 1, hand.carddata(i).select_cardindex());
      EXPECT_EQ(1, hand.carddata(i).select_cardlv());
      EXPECT_EQ(1, hand.carddata(i).select_skilllv());
    }
    EXPECT_EQ(5, hand.sendcardplayer_size());
  }
  EXPECT_EQ(12, TutorialScript::localDeal(5, kLocal).carddata(1).select_cardnumber());
}

// An entry's target, value, result and reward lists run in parallel: position i of each belongs to
// target i. A list of another length would pair values with the wrong target.
TEST(TutorialScriptTest, ReportsSetOnlyTheirFieldsWithOneZeroPerTargetOfTheRewards) {
  const int combinations[6] = {18, 19, 14, 16, 72, 73};
  const int wins[6] = {-1, 1, -1, 1, -1, 1};
  for (int round = 1; round <= 6; ++round) {
    SCOPED_TRACE(round);
    const GH::FightMessage_res r = TutorialScript::report(round, kLocal);
    EXPECT_EQ(combinations[round - 1], r.combinationtype());
    EXPECT_EQ(wins[round - 1], r.winstatus());
    EXPECT_EQ(0, r.spadd());
    EXPECT_EQ(0, r.betgold());
    EXPECT_EQ(0, r.betmultiple());
    EXPECT_EQ(0, r.upgradepeople_size());
    // Both lists hold the same message type, so one loop over pointers checks the players' and the
    // enemies' entries without copying them.
    for (const auto* list : {&r.fightnormalmessage(), &r.bossmessage()})
      for (const auto& e : *list) {
        EXPECT_EQ(e.fightinfo_targetid_size(), e.fightinfo_effectvalue_size());
        EXPECT_EQ(e.fightinfo_targetid_size(), e.fightinfo_effectresult_size());
        // Round brackets build a vector of that many zeros, so three targets expect {0, 0, 0}. An
        // entry without targets expects an empty list.
        EXPECT_EQ(std::vector<int>(static_cast<size_t>(e.fightinfo_targetid_size()), 0),
                  std::vector<int>(e.fightinfo_gold().begin(), e.fightinfo_gold().end()));
        EXPECT_EQ(e.fightinfo_targetid_size(), e.fightinfo_exp_size());
        EXPECT_EQ(e.fightinfo_targetid_size(), e.fightinfo_isdropcard_size());
      }
    for (const auto& link : r.superlinkinfo()) {
      EXPECT_EQ(std::vector<int>(static_cast<size_t>(link.superlink_targetid_size()), 0),
                std::vector<int>(link.superlink_gold().begin(), link.superlink_gold().end()));
      EXPECT_EQ(link.superlink_targetid_size(), link.superlink_exp_size());
      EXPECT_EQ(link.superlink_targetid_size(), link.superlink_isdropcard_size());
    }
  }

  // Round 1: three computer cards hidden; -4's skill heals all, the local card's skill hits all three.
  const GH::FightMessage_res first = TutorialScript::report(1, kLocal);
  EXPECT_EQ((std::vector<int>{-1, -2, -3}),
            std::vector<int>(first.vainplayerid().begin(), first.vainplayerid().end()));
  ASSERT_EQ(2, first.fightnormalmessage_size());
  // Healing uses the separate goodeffect lists, again matched by position: -1 gets 998 and the
  // local player 1024.
  const auto& heal = first.fightnormalmessage(0);
  EXPECT_EQ(-4, heal.fightinfo_playerid());
  EXPECT_EQ(1, heal.fightinfo_isskill());
  EXPECT_EQ((std::vector<int>{-1, -2, -3, -4, kLocal}),
            std::vector<int>(heal.fightinfo_goodeffecttargetid().begin(),
                             heal.fightinfo_goodeffecttargetid().end()));
  EXPECT_EQ((std::vector<int>{998, 982, 938, 988, 1024}),
            std::vector<int>(heal.fightinfo_goodeffecttargetvalue().begin(),
                             heal.fightinfo_goodeffecttargetvalue().end()));
  EXPECT_EQ(std::vector<int>(5, 100), std::vector<int>(heal.fightinfo_goodeffecttargetresult().begin(),
                                                       heal.fightinfo_goodeffecttargetresult().end()));
  const auto& local = first.fightnormalmessage(1);
  EXPECT_EQ(kLocal, local.fightinfo_playerid());
  // Here the targets are enemy places, the same 0 to 2 that the room gives as index. Place 1 pairs
  // with result 43 and place 2 with 44.
  EXPECT_EQ((std::vector<int>{0, 1, 2}),
            std::vector<int>(local.fightinfo_targetid().begin(), local.fightinfo_targetid().end()));
  EXPECT_EQ((std::vector<int>{0, 43, 44}),
            std::vector<int>(local.fightinfo_effectresult().begin(), local.fightinfo_effectresult().end()));
  ASSERT_EQ(2, first.bossmessage_size());
  // In the enemies' entries the roles are swapped: fightinfo_playerid holds the enemy's place and
  // the target is a player's uid.
  EXPECT_EQ(1, first.bossmessage(0).fightinfo_playerid());
  EXPECT_EQ(-1, first.bossmessage(0).fightinfo_targetid(0));
  EXPECT_EQ(92, first.bossmessage(0).fightinfo_effectresult(0));

  // Round 6: the last two enemies fall to the second combination, of -2 and the local player.
  const GH::FightMessage_res last = TutorialScript::report(6, kLocal);
  ASSERT_EQ(2, last.superlinkinfo_size());
  EXPECT_EQ((std::vector<int>{-2, kLocal}),
            std::vector<int>(last.superlinkinfo(1).superlink_playerid().begin(),
                             last.superlinkinfo(1).superlink_playerid().end()));
  EXPECT_EQ((std::vector<int>{0, 0}), std::vector<int>(last.superlinkinfo(1).superlink_effectresult().begin(),
                                                       last.superlinkinfo(1).superlink_effectresult().end()));
}

// The names, the local uid and the current stp come from the caller; the rest of what is checked
// here is fixed by the script, including the total stp of 30.
TEST(TutorialScriptTest, TheRoomHoldsFourComputerPlayersThenThePlayerAndThreeEnemies) {
  const GH::createRoomOrJoinRoom_res room = TutorialScript::room("Robot", kLocal, "Ann", 24);
  EXPECT_EQ(1, room.ret());
  EXPECT_EQ(1, room.type());
  EXPECT_EQ(1, room.curstatus());
  EXPECT_EQ(1, room.curround());
  ASSERT_EQ(5, room.friends_size());
  // The local player must be last here, since friends are compared by position.
  const int uids[5] = {-1, -2, -3, -4, kLocal};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(uids[i], room.friends(i).uid());
    EXPECT_EQ(i < 4 ? "Robot" : "Ann", room.friends(i).name());
    EXPECT_EQ(1, room.friends(i).lv());
    EXPECT_EQ(100, room.friends(i).curhpprecent());
    EXPECT_EQ(0, room.friends(i).isknown());
  }
  ASSERT_EQ(3, room.boss_size());
  const int bosses[3] = {450, 510, 720};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bosses[i], room.boss(i).cardid());
    EXPECT_EQ(100, room.boss(i).curhpprecent());
    EXPECT_EQ(0, room.boss(i).isboss());
    EXPECT_EQ(i, room.boss(i).index());
  }
  EXPECT_EQ(24, room.cur_stp());
  EXPECT_EQ(30, room.total_stp());
  EXPECT_EQ(0, room.cur_exp());
  EXPECT_EQ(100, room.total_exp());
  EXPECT_EQ(0, room.cur_sp());
  EXPECT_EQ(100, room.total_sp());
}

TEST(TutorialScriptTest, WavesTreasureAndExit) {
  // wave() takes the step number, not the round: 20 and 40 are the steps marked as waves in the
  // step table.
  const GH::getCurrnetRoundBOSSDetail_res second = TutorialScript::wave(20);
  ASSERT_EQ(3, second.bossteam_size());
  const GH::getCurrnetRoundBOSSDetail_res third = TutorialScript::wave(40);
  ASSERT_EQ(3, third.bossteam_size());
  const int secondIds[3] = {5574, 5412, 5402};
  const int thirdIds[3] = {5614, 5584, 5352};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(secondIds[i], second.bossteam(i).cardid());
    EXPECT_EQ(thirdIds[i], third.bossteam(i).cardid());
    EXPECT_EQ(i, third.bossteam(i).index());
    EXPECT_EQ(100, third.bossteam(i).curhpprecent());
    // The middle enemy of the third wave is the one marked as a boss.
    EXPECT_EQ(i == 1 ? 1 : 0, third.bossteam(i).isboss());
  }
  // Step 30 opens round 4, which brings no new enemies, so the reply is empty.
  EXPECT_EQ(0, TutorialScript::wave(30).bossteam_size());

  const GH::TreasureDrop_res treasure = TutorialScript::treasure("Treasure chest x1");
  EXPECT_EQ(2, treasure.type());
  EXPECT_EQ("Treasure chest x1", treasure.num());
  EXPECT_EQ(0, treasure.ret());

  const GH::sendExitFight_res exit = TutorialScript::exitResult();
  // Comparing all five values as one vector shows them together on a failure. The walk-through
  // expects the last four on the results scene, so a change here has to be made there too.
  EXPECT_EQ(
      (std::vector<int>{0, 1, 50, 1600, 100}),
      (std::vector<int>{exit.ret(), exit.curlv(), exit.curexp(), exit.curgold(), exit.curfirendpoint()}));
  ASSERT_EQ(3, exit.cards_size());
  EXPECT_EQ(10050, exit.cards(2).cardid());
  EXPECT_EQ(1, exit.cards(2).cardindex());
  // Presence is tested instead of the value, because reading an unset field just returns its
  // default.
  EXPECT_FALSE(exit.has_sppercent());
  EXPECT_EQ(0, exit.achievementids_size());
}

}  // namespace
