// Quest selection: the preview and its drop cards, "buttonOK" and stamina, the room reply into the
// battle's factory, the purchases and their countdowns, and the first-time course.

#include <string>
#include <vector>

#include "engine/IntervalActions.h"
#include "engine/TextureCache.h"
#include "quest_fixture.h"

namespace questtest {
namespace {

using QuestSelectTest = QuestTest;

// Runs quest selection in-process on the shared fixture: tests tap nodes or call callbacks, look
// at the requests recorded by the transport and hand in replies with deliver(). A dungeon reply
// fills the list, a preview reply selects the mission and opens "questView", confirming either
// asks for a room or opens the "questFrame" dialog, and the room reply passes its participants to
// the recording battle factory. Selected mission, stamina and half-SP minutes live in the game
// manager, so tests set them after the replies that might write them and before the tap that reads
// them.
class QuestPreviewTest : public QuestTest {
 protected:
  // Quest selection with the preview of a mission (1001 costs 4) open.
  BattleQuest* openPreview(std::vector<int> cards = {101, 203}, std::vector<int> available = {1, 1},
                           int missionId = 1001) {
    BattleQuest* q = openWithMissions();
    // Cleared after the mission list has been requested and before the preview arrives, so counts
    // in the tests start at zero with the preview open.
    transport.clear();
    deliver(previewReply(missionId, cards, available));
    return q;
  }
  stage::Node* questView() const { return quest()->boundNode("questView"); }
  stage::Node* dialog() const { return quest()->boundNode("questFrame"); }
  stage::Layer* cardDetail() const { return gm->getCardInfoView(); }
};

TEST_F(QuestPreviewTest, ThePreviewShowsTheMissionAndLaysTheDropsOutInFiveColumns) {
  // Eleven cards but only six availability flags: index 5 is unavailable by its flag, and 6 to 10
  // because they have none.
  BattleQuest* q = openPreview({101, 203, 305, 111, 380, 420, 450, 510, 720, 730, 740}, {1, 1, 1, 1, 1, 0});
  ASSERT_TRUE(questView()->isVisible());
  EXPECT_FALSE(q->boundNode("questMode")->isVisible());
  EXPECT_FALSE(list()->isVisible());
  EXPECT_EQ(1001, gm->m_selectedMissionId);
  EXPECT_EQ(1, gm->m_missionStar);
  EXPECT_EQ("Glade Entrance", stage::inspect::textOf(q->boundNode("questName")));
  EXPECT_TRUE(q->boundNode("sceneGreen")->isVisible());  // show type 2
  EXPECT_FALSE(q->boundNode("sceneYellow")->isVisible());
  ASSERT_NE(nullptr, q->getBossPicture());
  EXPECT_EQ(stage::Point(95, 385), q->getBossPicture()->getPosition());
  EXPECT_EQ(questView(), q->getBossPicture()->getParent());

  ASSERT_EQ(11u, q->getDropCards().size());
  EXPECT_EQ(stage::Point(200, 222), q->getDropCards().at(5)->getCardNode()->getPosition());
  EXPECT_EQ(stage::Point(700, 97), q->getDropCards().at(10)->getCardNode()->getPosition());
  EXPECT_EQ(questView(), q->getDropCards().at(0)->getCardNode()->getParent());
  EXPECT_FLOAT_EQ(0.4f, q->getDropCards().at(0)->getCardNode()->getScale());
  // Places past the reply's availability list count as unavailable, and are greyed.
  EXPECT_EQ(0, q->getDropTasks().at(5)->isAvailable);
  EXPECT_EQ(0, q->getDropTasks().at(8)->isAvailable);
  EXPECT_EQ(stage::Color3B(80, 80, 80), q->getDropCards().at(5)->getCardNode()->getColor());
  // The picture is a node of its own with its own colour, so the grey is checked on it as well as
  // on the card node.
  EXPECT_EQ(stage::Color3B(80, 80, 80), q->getDropCards().at(5)->getPicture()->getColor());
  EXPECT_EQ(stage::Color3B(), q->getDropCards().at(0)->getCardNode()->getColor());
  EXPECT_FALSE(q->getDropCards().at(0)->getLevelLabel()->isVisible());
}

TEST_F(QuestPreviewTest, AMissionWithoutABossImageShowsNoBossPicture) {
  MessionModel* record = gm->m_normalMissionTable.get(1002);
  ASSERT_NE(nullptr, record);
  const std::string boss = record->boss;
  // The record belongs to the game manager's table, so the boss name is put back at the end. The
  // checks in between are EXPECTs, which let a failing test still reach that line.
  record->boss.clear();
  BattleQuest* q = openPreview({101}, {1}, 1002);
  EXPECT_TRUE(questView()->isVisible());
  EXPECT_EQ(nullptr, q->getBossPicture());
  EXPECT_TRUE(q->boundNode("sceneYellow")->isVisible());  // show type 3
  record->boss = boss;
}

TEST_F(QuestPreviewTest, OnlyAnAvailableCardOpensItsDetailAndOnlyOnAStillTouch) {
  BattleQuest* q = openPreview({101, 203}, {1, 0});
  ASSERT_NE(nullptr, cardDetail());
  // The second card has flag 0, so even a still touch in its middle must leave the detail closed.
  tapAt(centreOf(q->getDropCards().at(1)->getCardNode()));
  EXPECT_FALSE(cardDetail()->isVisible());
  // A touch that moves opens nothing.
  stage::TouchDispatcher* touch = director()->getTouchDispatcher();
  const stage::Point card = centreOf(q->getDropCards().at(0)->getCardNode());
  touch->press(card);
  // Two points of movement are enough to turn the tap into a drag. The same point tapped without
  // moving opens the detail below, which proves the touch did land on the card.
  touch->touchMoved(stage::Point(card.x + 2, card.y));
  touch->release();
  step();
  EXPECT_FALSE(cardDetail()->isVisible());
  tapAt(card);
  EXPECT_TRUE(cardDetail()->isVisible());
}

TEST_F(QuestPreviewTest, ThePreviewTakesEveryTouchFromTheHiddenList) {
  BattleQuest* q = openPreview();
  (void)q;
  // Where mission 1002 lies under the preview, nothing reaches the list.
  tapAt(centreOf(named("mission1002")));
  // Hiding the list does not by itself prove that it gets no touches. A preview request here would
  // mean that a tap went through to the mission row.
  tapAt(stage::Point(480, 300));
  EXPECT_EQ(0u, sentCount("GH.getMessionPreview_req"));
}

TEST_F(QuestPreviewTest, ANewPreviewAndTheCancelTakeTheOldCardsAway) {
  BattleQuest* q = openPreview({101, 203, 305});
  // The references keep the removed nodes alive, so that their parent can still be asked for; with
  // plain pointers the checks below could read freed memory.
  std::vector<stage::RefPtr<stage::Node>> oldNodes;
  for (GameCard* c : q->getDropCards()) oldNodes.emplace_back(c->getCardNode());
  stage::RefPtr<stage::Node> oldBoss(q->getBossPicture());
  // Two ids come in but 999999 has no template, so one card results. The second reply arrives
  // without a cancel in between, so it has to remove the earlier cards and boss picture itself.
  deliver(previewReply(1002, {111, 999999}, {1, 1}));  // an id without a template is left out
  ASSERT_EQ(1u, q->getDropCards().size());
  for (const auto& node : oldNodes) EXPECT_EQ(nullptr, node->getParent());
  EXPECT_EQ(nullptr, oldBoss->getParent());
  EXPECT_EQ(1002, gm->m_selectedMissionId);
  size_t shownCards = 0;
  // Counts what is really attached to "questView", taking sprites with user data as cards. The
  // card list could have the right size while an old sprite stayed on screen.
  for (stage::Node* child : questView()->getChildren())
    shownCards += dynamic_cast<stage::Sprite*>(child) != nullptr && child->getUserData() != nullptr ? 1 : 0;
  EXPECT_EQ(1u, shownCards);

  stage::RefPtr<stage::Node> last(q->getDropCards().at(0)->getCardNode());
  ASSERT_TRUE(tap("buttonCancel"));
  EXPECT_FALSE(questView()->isVisible());
  EXPECT_TRUE(q->getDropCards().empty());
  EXPECT_EQ(nullptr, last->getParent());
  EXPECT_EQ(nullptr, q->getBossPicture());
  EXPECT_TRUE(q->boundNode("questMode")->isVisible());
  EXPECT_TRUE(list()->isVisible());
  // The preview holds back touches from the list while it is open, so touch has to be switched off
  // again or the list would stay out of reach.
  EXPECT_FALSE(q->isTouchEnabled());
}

TEST_F(QuestPreviewTest, AMissionTheTablesLackShowsNoPreviewAndConfirmsNothing) {
  BattleQuest* q = openWithMissions();
  // A real tap raises the waiting overlay. The reply has to take it down even though its mission
  // is unknown, otherwise the screen would stay blocked.
  ASSERT_TRUE(tap("mission1001"));
  EXPECT_TRUE(overlayShown());
  deliver(previewReply(999999, {101}, {1}));
  EXPECT_FALSE(overlayShown());
  EXPECT_FALSE(questView()->isVisible());
  EXPECT_TRUE(q->getDropCards().empty());
  EXPECT_EQ(-1, gm->m_selectedMissionId);
  // Forces the unknown id in after the preview refused it, and calls the callback directly because
  // the hidden preview has no button to tap. Confirming must cope with a mission that has no
  // record and therefore no cost.
  gm->m_selectedMissionId = 999999;
  transport.clear();
  q->questPreviewConfirmCallback(nullptr);
  EXPECT_TRUE(sentNames().empty());
  EXPECT_FALSE(dialog()->isVisible());
}

TEST_F(QuestPreviewTest, ConfirmingWeighsStaminaAgainstTheCost) {
  struct Case {
    const char* what;
    int roomType, missionId, current, maximum;
    bool sends, dialogOpens;
    size_t hints;
  };
  // Mission 1001 costs 4, the star trial 200001 costs 20.
  const Case cases[] = {
      {"stamina equal to the cost", 1, 1001, 4, 40, true, false, 0},
      {"a maximum equal to the cost", 1, 1001, 4, 4, true, false, 0},
      {"too little stamina left", 1, 1001, 3, 40, false, true, 0},
      {"normal quest above the maximum: silent", 1, 1001, 50, 3, false, false, 0},
      {"star trial above the maximum: a hint", 4, 200001, 50, 19, false, false, 1},
      {"star trial", 4, 200001, 20, 20, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BattleQuest* q = openQuest(c.roomType);
    deliver(dungeonReply(0));
    gm->m_selectedMissionId = c.missionId;
    // Set after the dungeon reply, so the values of the case are the ones weighed.
    gm->m_playerInfo.currentStrength = c.current;
    gm->m_playerInfo.totalStrength = c.maximum;
    // Battle mode 1 is playing alone; the request then carries type 1 and friend id -1.
    gm->m_battleMode = 1;
    transport.clear();
    // Hints are compared as a difference, so one already on the screen does not count for this
    // case.
    const size_t hintsBefore = hintsOn(q);
    q->questPreviewConfirmCallback(nullptr);
    EXPECT_EQ(c.sends ? 1u : 0u, sentCount("GH.createRoomOrJoinRoom_req"));
    EXPECT_EQ(c.sends, overlayShown());
    EXPECT_EQ(c.dialogOpens, dialog()->isVisible());
    EXPECT_EQ(c.hints, hintsOn(q) - hintsBefore);
    if (c.dialogOpens) {
      // The tag records which purchase the shared dialog stands for; "buttonYes" has nothing else
      // to go by.
      EXPECT_EQ(BattleQuest::kBuyStamina, dialog()->getTag());
      EXPECT_NE("", stage::inspect::textOf(q->boundNode("dialogContent")));
    }
    if (c.sends) {
      const auto request = lastSent<GH::createRoomOrJoinRoom_req>();
      EXPECT_EQ(kUid, request.uid());
      EXPECT_EQ(c.missionId, request.messionid());
      EXPECT_EQ(1, request.type());
      EXPECT_EQ(-1, request.friendid());
      EXPECT_EQ(c.roomType, request.roomtype());
    }
  }
}

TEST_F(QuestPreviewTest, BuyingStaminaFromTheDialogThenConfirmingSends) {
  BattleQuest* q = openPreview();
  gm->m_playerInfo.currentStrength = 2;
  ASSERT_TRUE(tap("buttonOK"));
  ASSERT_TRUE(dialog()->isVisible());
  ASSERT_TRUE(tap("buttonYes"));
  EXPECT_EQ(std::vector<std::string>{"GH.BuyVitality_req"}, sentNames());
  EXPECT_FALSE(dialog()->isVisible());
  EXPECT_FALSE(overlayShown());  // no overlay for stamina
  GH::BuyVitality_res failed;
  failed.set_ret(0);
  // A refused purchase leaves stamina at 2, so a following confirm would offer the purchase again.
  deliver(failed);
  EXPECT_EQ(2, gm->m_playerInfo.currentStrength);
  GH::BuyVitality_res bought;
  // The reply carries only its result and no amount, so the 40 comes from the client's own data.
  bought.set_ret(1);
  deliver(bought);
  EXPECT_EQ(40, gm->m_playerInfo.currentStrength);
  ASSERT_TRUE(tap("buttonOK"));
  EXPECT_EQ(1u, sentCount("GH.createRoomOrJoinRoom_req"));
  (void)q;
}

// Builds a room reply whose lists differ enough to show mix-ups: three comrades, three boss cards
// of which only the last is marked as boss, and three player changes with the local player first
// and last. The caller chooses ret, where 1 enters the battle and -1 refuses.
GH::createRoomOrJoinRoom_res roomReply(int ret) {
  GH::createRoomOrJoinRoom_res room;
  room.set_ret(ret);
  room.set_type(1);
  room.set_curstatus(2);
  room.set_curround(3);
  for (int uid : {kUid, -1, -2}) {
    GH::comrade* c = room.add_friends();
    c->set_uid(uid);
    c->set_name("p");
    c->set_lv(1);
    c->set_curhpprecent(100);
    c->set_isknown(0);
  }
  for (int i = 0; i < 3; ++i) {
    GH::boss_card* b = room.add_boss();
    b->set_cardid(450 + i);
    b->set_curhpprecent(100);
    b->set_isboss(i == 2 ? 1 : 0);
    b->set_index(i);
  }
  for (int uid : {kUid, 2002, kUid}) {
    auto* change = room.add_playerchange();
    // The new change is already counted in the size, so the local player's changes get -1 and -3,
    // and the other player gets -9.
    change->set_cupid(uid == kUid ? -room.playerchange_size() : -9);
    change->set_bout(2);
    GH::comrade* p = change->mutable_player();
    p->set_uid(uid);
    p->set_name("c");
    p->set_lv(1);
    p->set_curhpprecent(100);
    p->set_isknown(0);
  }
  room.set_cur_stp(21);
  room.set_total_stp(40);
  room.set_cur_exp(30);
  room.set_total_exp(100);
  room.set_cur_sp(20);
  room.set_total_sp(100);
  room.set_gold(5400);
  room.set_doubleevent(2);
  room.set_content_1("Room ");
  room.set_highlightcontent("ready");
  room.set_content_2("!");
  return room;
}

TEST_F(QuestPreviewTest, TheRoomReplyEntersTheBattleWithItsParticipants) {
  BattleQuest* q = openPreview();
  // The texture and the long action are there to be cleared: entering the battle has to stop the
  // screen's actions and drop this texture. The refusal test below sets up the same two and
  // expects both to remain.
  stage::TextureCache::getInstance()->addImage("questTexture.png");
  q->runAction(stage::DelayTime::create(100));
  deliver(roomReply(1));
  ASSERT_EQ(1u, RecordingBattleFactory::entries().size());
  const BattleEntry& e = RecordingBattleFactory::entries()[0];
  EXPECT_EQ(1, e.ret);
  EXPECT_EQ(1, e.type);
  EXPECT_EQ(2, e.curStatus);
  EXPECT_EQ(3, e.curRound);
  EXPECT_EQ((std::vector<int>{kUid, -1, -2}), e.comrades);
  EXPECT_EQ((std::vector<int>{450, 451, 452}), e.bosses);
  EXPECT_EQ(1, e.bossCount);
  EXPECT_EQ((std::vector<int>{kUid, 2002, kUid}), e.changes);
  EXPECT_EQ(-3, e.myCupId);  // the last change of the local player
  EXPECT_EQ(2, e.doubleEvent);
  // The order is current and total stamina, current and total experience, current and total SP,
  // then gold; each value in the reply differs enough for a swapped neighbour to show.
  const int start[7] = {21, 40, 30, 100, 20, 100, 5400};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(start[i], e.startValues[i]) << i;
  EXPECT_EQ(1u, hintsOn(q));
  EXPECT_EQ(0u, q->numberOfRunningActions());
  EXPECT_FALSE(stage::TextureCache::getInstance()->textureForKey("questTexture.png") != nullptr);
}

TEST_F(QuestPreviewTest, ARefusedRoomShowsTheHintAndKeepsTheScreenAsItIs) {
  BattleQuest* q = openPreview();
  stage::TextureCache::getInstance()->addImage("questTexture.png");
  q->runAction(stage::DelayTime::create(100));
  ASSERT_TRUE(tap("buttonOK"));
  EXPECT_TRUE(overlayShown());
  // The refusal still has to lower the overlay raised by "buttonOK", so that the player can try
  // again from the open preview.
  deliver(roomReply(-1));
  EXPECT_FALSE(overlayShown());
  EXPECT_TRUE(RecordingBattleFactory::entries().empty());
  EXPECT_EQ(1u, hintsOn(q));
  EXPECT_EQ(1u, q->numberOfRunningActions());
  EXPECT_TRUE(stage::TextureCache::getInstance()->textureForKey("questTexture.png") != nullptr);
  EXPECT_TRUE(questView()->isVisible());
  // A room reply without changes of the local player: myCupId 0.
  GH::createRoomOrJoinRoom_res room = roomReply(1);
  // Removes the first and the last change, both of the local player, so that only the change of
  // player 2002 is left.
  room.mutable_playerchange()->DeleteSubrange(0, 1);
  room.mutable_playerchange()->RemoveLast();
  deliver(room);
  ASSERT_EQ(1u, RecordingBattleFactory::entries().size());
  EXPECT_EQ(0, RecordingBattleFactory::entries()[0].myCupId);
  // The cache is a singleton that outlives the test, so it is emptied for the tests that follow.
  stage::TextureCache::getInstance()->removeAllTextures();
}

// --- purchases and countdowns

class QuestBonusTest : public QuestTest {
 protected:
  std::string expText() const { return stage::inspect::textOf(quest()->boundNode("typeExpTime")); }
  std::string spText() const { return stage::inspect::textOf(quest()->boundNode("typeSpTime")); }
  // Asks the scheduler directly, because a label standing at 0 looks the same whether the timer
  // has stopped or not.
  bool timerRunning() const { return quest()->isScheduled(STAGE_SEL_SCHEDULE(BattleQuest::Timer)); }
};

TEST_F(QuestBonusTest, TheDoubleExperienceCountdownRunsDownAndStops) {
  BattleQuest* q = openQuest();
  deliver(dungeonReply(3, {}, 3, 0));
  EXPECT_TRUE(q->boundNode("expTimeFrame")->isVisible());
  EXPECT_FALSE(q->boundNode("spTimeFrame")->isVisible());  // 0 minutes: hidden
  EXPECT_EQ("Time left: 3 min", expText());
  // If this reply scheduled another timer, each minute would count twice and the first label below
  // would read 1 instead of 2.
  deliver(dungeonReply(3, {}, 3, 0));  // a second reply keeps one timer
  std::vector<std::string> shown;
  // Runs one minute longer than the bonus lasts, so a countdown going below zero would show as -1.
  for (int minute = 0; minute < 4; ++minute) {
    advance(60);
    shown.push_back(expText());
  }
  EXPECT_EQ((std::vector<std::string>{"Time left: 2 min", "Time left: 1 min", "Time left: 0 min",
                                      "Time left: 0 min"}),
            shown);
  EXPECT_FALSE(timerRunning());
  EXPECT_EQ(0, gm->m_halfSpMinutes);
}

TEST_F(QuestBonusTest, HalfSpMinutesAreClearedOnlyWhenBothCountdownsEnd) {
  BattleQuest* q = openQuest();
  // One minute of double experience and three of half SP: the first ends while the second still
  // needs the shared timer.
  deliver(dungeonReply(3, {}, 1, 3));
  EXPECT_EQ(3, gm->m_halfSpMinutes);
  advance(60);
  EXPECT_EQ(0, q->getDoubleExpMinutes());
  EXPECT_EQ(3, gm->m_halfSpMinutes);
  EXPECT_TRUE(timerRunning());
  advance(60);
  EXPECT_EQ("Time left: 1 min", spText());
  // The label has counted down to 1 while the game manager still holds the 3 from the reply. That
  // value is not lowered each minute; it goes to 0 at once when both countdowns are over.
  EXPECT_EQ(3, gm->m_halfSpMinutes);
  advance(60);
  EXPECT_EQ(0, gm->m_halfSpMinutes);
  EXPECT_FALSE(timerRunning());
}

TEST_F(QuestBonusTest, ManyMinutesShowAs9999) {
  openQuest();
  // Both values are above the limit, so each label must be cut to 9999 separately.
  deliver(dungeonReply(3, {}, 10000, 12000));
  EXPECT_EQ("Time left: 9999 min", expText());
  EXPECT_EQ("Time left: 9999 min", spText());
}

TEST_F(QuestBonusTest, PurchasesOpenTheDialogAndTheirRepliesStartNoTimer) {
  BattleQuest* q = openQuest();
  deliver(dungeonReply(3));
  ASSERT_TRUE(tap("buttonDoubleExp"));
  stage::Node* dialog = q->boundNode("questFrame");
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_EQ(BattleQuest::kBuyDoubleExp, dialog->getTag());
  EXPECT_EQ(BattleQuest::kDialogZ, dialog->getZOrder());
  transport.clear();
  ASSERT_TRUE(tap("buttonYes"));
  EXPECT_EQ(std::vector<std::string>{"GH.BuyDoubleExp_req"}, sentNames());
  // Unlike the stamina purchase, this one waits behind the overlay, and its reply has to remove it
  // whatever the result.
  EXPECT_TRUE(overlayShown());
  EXPECT_FALSE(dialog->isVisible());
  GH::BuyDoubleExp_res exp;
  exp.set_ret(0);
  // A refusal shows no countdown frame.
  deliver(exp);
  EXPECT_FALSE(overlayShown());
  EXPECT_FALSE(q->boundNode("expTimeFrame")->isVisible());
  exp.set_ret(1);
  exp.set_content_1("a");
  exp.set_highlightcontent("b");
  exp.set_content_2("c");
  exp.set_doubleexptimes(60);
  deliver(exp);
  EXPECT_EQ("Time left: 60 min", expText());
  EXPECT_EQ(1u, hintsOn(q));
  // No earlier reply here brought bonus minutes, so a running timer could only have come from the
  // purchase.
  EXPECT_FALSE(timerRunning());

  ASSERT_TRUE(tap("buttonDoubleSp"));
  // The same dialog now stands for the other purchase, so the tag must have been replaced; a
  // leftover one would make "buttonYes" buy double experience again.
  EXPECT_EQ(BattleQuest::kBuyHalfSp, dialog->getTag());
  ASSERT_TRUE(tap("buttonNo"));
  EXPECT_FALSE(dialog->isVisible());
  ASSERT_TRUE(tap("buttonDoubleSp"));
  ASSERT_TRUE(tap("buttonYes"));
  // Only the last name is compared, because the double experience request is still in the record.
  EXPECT_EQ("GH.BuyHalfSp_req", sentNames().back());
  GH::BuyHalfSp_res sp;
  sp.set_ret(1);
  sp.set_halfsptimes(45);
  deliver(sp);
  EXPECT_EQ(45, gm->m_halfSpMinutes);
  EXPECT_EQ("Time left: 45 min", spText());
}

// --- the first-time course

TEST_F(QuestSelectTest, TheCourseWalksThroughWithoutTheServer) {
  // Flag 0 starts the course. It has to be set before the screen opens, since the guide's first
  // step and the single dungeon appear without any reply being delivered.
  gm->m_courseFlag = 0;
  gm->m_playerInfo.currentStrength = 30;
  gm->m_playerInfo.totalStrength = 30;
  BattleQuest* q = openQuest(1);
  ASSERT_NE(nullptr, q);
  EXPECT_EQ(std::vector<int>{5}, NotingGuide::steps());
  EXPECT_EQ(1, NotingGuide::entrances());
  EXPECT_EQ(stage::Point(320, 295), NotingGuide::places().at(0));
  ASSERT_NE(nullptr, gm->getGuideHand());
  EXPECT_EQ(stage::Point(300, 580), gm->getGuideHand()->getPosition());
  // Only the way the guide points to is open; playing with others would lead out of the course.
  EXPECT_FALSE(reachable("multiPlayer"));
  EXPECT_EQ((std::vector<int>{1}), std::vector<int>{q->getDungeonRecords().front()->id});
  EXPECT_EQ(1u, q->getDungeonRecords().size());

  ASSERT_TRUE(tap("singlePlayer"));
  EXPECT_EQ((std::vector<int>{5, 6}), NotingGuide::steps());
  EXPECT_EQ(stage::Point(500, 700), gm->getGuideHand()->getPosition());
  // Gives the movement of the list time to finish, so that the row can be tapped. The same wait
  // comes before the mission.
  advance(0.6);
  // Cleared after the earlier taps, so the empty record below speaks for the dungeon tap alone.
  stage::SoundEngine::getInstance()->reset();
  ASSERT_TRUE(tap("dungeon1"));
  EXPECT_TRUE(stage::SoundEngine::getInstance()->calls().empty());  // no sound for the course's dungeon
  EXPECT_EQ(QuestChooseLayer::kMissions, list()->getListState());
  ASSERT_EQ(1u, q->getMissionRows().size());
  EXPECT_EQ(stage::Point(500, 590), gm->getGuideHand()->getPosition());
  advance(0.6);
  ASSERT_TRUE(tap("mission1001"));
  EXPECT_EQ((std::vector<int>{5, 6, 7}), NotingGuide::steps());
  EXPECT_EQ(stage::Point(460, 180), gm->getGuideHand()->getPosition());
  EXPECT_EQ(5u, q->getDropCards().size());
  EXPECT_EQ(1001, gm->m_selectedMissionId);

  // The buttons that would leave the course only sound.
  for (const char* button : {"buttonCancel", "buttonDoubleExp", "buttonDoubleSp"}) {
    stage::SoundEngine::getInstance()->reset();
    ASSERT_TRUE(tap(button)) << button;
    EXPECT_EQ(1u, stage::SoundEngine::getInstance()->calls().size()) << button;
  }
  // Called directly, so the check does not depend on their buttons being reachable: even then the
  // course must keep its preview, list and closed dialog.
  q->returnCallback(nullptr);
  q->friendreturnCallback(nullptr);
  EXPECT_TRUE(q->boundNode("questView")->isVisible());
  EXPECT_FALSE(q->boundNode("questFrame")->isVisible());
  EXPECT_EQ(QuestChooseLayer::kMissions, list()->getListState());

  // No room reply is delivered, so the battle must be built from the client's own data, with
  // stamina 30 of 30 as set at the start.
  ASSERT_TRUE(tap("buttonOK"));
  ASSERT_EQ(1u, RecordingBattleFactory::entries().size());
  const BattleEntry& e = RecordingBattleFactory::entries()[0];
  EXPECT_EQ(1, e.ret);
  EXPECT_EQ(1, e.type);
  // The four companions have negative ids and the local player comes last, unlike the room reply
  // test, where the local player is first.
  EXPECT_EQ((std::vector<int>{-1, -2, -3, -4, kUid}), e.comrades);
  EXPECT_EQ((std::vector<int>{450, 510, 720}), e.bosses);
  EXPECT_EQ(0, e.bossCount);
  EXPECT_EQ(30, e.startValues[0]);
  EXPECT_EQ(30, e.startValues[1]);
  EXPECT_EQ(100, e.startValues[3]);
  // Nothing of quest selection went to the server.
  for (const std::string& name : sentNames()) EXPECT_EQ("GH.updatePlayerStatus_req", name);
}

TEST_F(QuestSelectTest, TheTallLayoutMovesTheCoursesHand) {
  // The layout has to be chosen before the screen opens, because the hand is placed while opening:
  // 580 + 176 = 756.
  setUpLayout(true);
  gm->m_courseFlag = 0;
  BattleQuest* q = openQuest(1);
  EXPECT_FLOAT_EQ(176, q->heightOffset());
  EXPECT_EQ(stage::Point(300, 756), gm->getGuideHand()->getPosition());
  ASSERT_TRUE(tap("singlePlayer"));
  advance(0.6);
  ASSERT_TRUE(tap("dungeon1"));
  advance(0.6);
  ASSERT_TRUE(tap("mission1001"));
  // The last place does not move by the full offset: it goes from 180 to 275, which is 95 and not
  // 176.
  EXPECT_EQ(stage::Point(460, 275), gm->getGuideHand()->getPosition());
}

TEST_F(QuestSelectTest, TheModeButtonsSetTheBattleModeAndTheFriendRoomsOpen) {
  // Starts from a nonzero value, so that the 0 checked at the end shows that opening the friend
  // rooms reset it.
  gm->m_questRet = 2;
  BattleQuest* q = openQuest();
  deliver(dungeonReply(3));
  EXPECT_TRUE(q->boundNode("iconFriend1")->isVisible());
  ASSERT_TRUE(tap("multiPlayer"));
  EXPECT_EQ(0, gm->m_battleMode);
  // The buttons slide in, so the new ones can be reached only after a short while; each change of
  // menu below waits the same way.
  advance(0.4);
  EXPECT_TRUE(reachable("friendBattle"));
  ASSERT_TRUE(tap("newBattle"));
  EXPECT_EQ(0, gm->m_battleMode);
  EXPECT_TRUE(q->boundNode("questFound")->isVisible());
  EXPECT_EQ(QuestChooseLayer::kDungeons, list()->getListState());
  ASSERT_TRUE(tap("returnToFriend"));
  advance(0.4);
  EXPECT_TRUE(reachable("multiPlayer"));
  ASSERT_TRUE(tap("multiPlayer"));
  advance(0.4);
  ASSERT_TRUE(tap("friendBattle"));
  // The scene change takes effect on the next step, so the friend list can be looked up only after
  // it.
  step();
  EXPECT_EQ(0, gm->m_questRet);
  EXPECT_NE(nullptr, screenOfKind<FriendBattleList>());
}

}  // namespace
}  // namespace questtest
