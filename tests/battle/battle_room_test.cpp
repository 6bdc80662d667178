// The battle room: its scene files, the room set-up and the deals, the buttons each leaves, the exit
// and its results hand-off, the bars, a real reply in course mode, and what leaving the stage stops.

#include <gtest/gtest.h>

#include "battle/Barrage.h"
#include "battle/CardRotate.h"
#include "battle/Revive.h"
#include "battle/SpMenuLayer.h"
#include "battle_fixture.h"
#include "core/ClassFactory.h"
#include "core/NewWorkConnection.h"
#include "engine/IntervalActions.h"
#include "engine/Probe.h"
#include "engine/SceneValidator.h"
#include "support/Delivery.h"

namespace battletest {
namespace {

class BattleRoomTest : public BattleTest {
 protected:
  bool menuTouch(GameScene* s) const {
    return static_cast<stage::Menu*>(s->boundNode("buttonMenu"))->isTouchEnabled();
  }
  stage::MenuItem* item(GameScene* s, const char* name) const {
    return static_cast<stage::MenuItem*>(s->boundNode(name));
  }
};

TEST_F(BattleRoomTest, EveryScreenFileBindsTheNamesOfItsTables) {
  stage::RefPtr<GameScene> scene(GameScene::create());
  EXPECT_EQ("", stage::SceneValidator::report("dungeonFight.ccbi", scene->sceneBindings()));
  stage::RefPtr<SpMenuLayer> menu(SpMenuLayer::create());
  EXPECT_EQ("", stage::SceneValidator::report("menuSp.ccbi", menu->sceneBindings()));
  stage::RefPtr<Revive> popup(Revive::create());
  EXPECT_EQ("", stage::SceneValidator::report("dungeonDeadQuest.ccbi", popup->sceneBindings()));
  // The files the battle reads without a table: each gives a node with the timelines it runs.
  struct File {
    const char* name;
    std::vector<const char*> timelines;
  } files[] = {{"dungeonBoss.ccbi", {"actionHurt", "actionAttack", "actionDead"}},
               {"dungeonMonster.ccbi", {"actionHurt", "actionAttack", "actionDead"}},
               {"actionNumberCount.ccbi", {"actionNumberCount"}},
               {"actionThinking.ccbi", {}},
               {"actionYellowBackground.ccbi", {}},
               {"actionCardDrag.ccbi", {}}};
  for (const File& f : files) {
    stage::RefPtr<stage::Node> node(ClassFactory::produceViewNode(f.name));
    ASSERT_TRUE(node) << f.name;
    for (const char* t : f.timelines)
      EXPECT_TRUE(stage::AnimationManager::forRoot(node.get())->hasTimeline(t)) << f.name << t;
  }
  EXPECT_NE(nullptr, CreateCardRotateItem::createCardRotateItem());
  // Every battle animation of the table has its file and timeline.
  for (int id : {0,  1,  2,  3,  4,  6,  7,  8,  14, 16, 18, 19, 21, 23, 24, 25, 28, 29,
                 30, 31, 32, 43, 44, 50, 51, 52, 53, 54, 55, 56, 57, 70, 72, 73, 89, 92}) {
    AnimationElementModel* record = gm->m_animationTable.get(id);
    ASSERT_NE(nullptr, record) << id;
    stage::RefPtr<stage::Node> node(ClassFactory::produceViewNode(record->ccbFile));
    ASSERT_TRUE(node) << id;
    EXPECT_TRUE(stage::AnimationManager::forRoot(node.get())->hasTimeline(record->animationName)) << id;
  }
}

TEST_F(BattleRoomTest, TheRoomSetUpDependsOnTheOwnerTheTypeAndTheStatus) {
  struct Case {
    const char* what;
    int ret, type, status, round;
    bool startShown, menuOn, shoutEnabled, waiting;
    int joined;
  } cases[] = {
      {"the owner's room waits", kLocal, 0, 1, 1, true, true, true, true, 1},
      {"another's room waits", 77, 0, 1, 1, false, true, true, true, 1},
      {"alone", kLocal, 1, 1, 1, false, false, false, true, 1},
      {"joined a running battle", 77, 2, 2, 3, false, false, false, false, -1},
  };
  for (const Case& c : cases) {
    GH::createRoomOrJoinRoom_res room = hostRoom();
    room.set_ret(c.ret);
    room.set_type(c.type);
    room.set_curstatus(c.status);
    room.set_curround(c.round);
    GameScene* s = enter(room);
    ASSERT_NE(nullptr, s) << c.what;
    EXPECT_EQ(c.startShown, item(s, "gameStart")->isVisible()) << c.what;
    EXPECT_EQ(c.menuOn, menuTouch(s) || c.type == 0) << c.what;
    EXPECT_EQ(c.shoutEnabled, item(s, "buttonShout")->isEnabled()) << c.what;
    EXPECT_EQ(c.waiting, s->boundNode("dungeonFrame")->isVisible()) << c.what;
    EXPECT_EQ(c.joined, s->joinedRound()) << c.what;
    EXPECT_TRUE(s->isPulsing()) << c.what;
    // Seats: the local player on 2, the others in list order on 0, 1, 3, 4; Bo is a friend on seat 0.
    EXPECT_EQ(kLocal, s->seatView(2)->getUid()) << c.what;
    EXPECT_EQ(2002, s->seatView(0)->getUid()) << c.what;
    EXPECT_EQ(-2, s->seatView(4)->getUid()) << c.what;
    EXPECT_TRUE(s->boundNode("iconFriend1")->isVisible()) << c.what;
    EXPECT_EQ("8", stage::inspect::textOf(s->boundNode("playerLevel1"))) << c.what;
    EXPECT_EQ(3u, s->getBosses().size()) << c.what;
    EXPECT_FALSE(s->getBosses().get(0)->getNode()->isVisible() && c.status == 1) << c.what;
    // Mission 1001 (star 1, cost 4, show type 2): the green frame, the stamina step 1.
    EXPECT_TRUE(s->boundNode("frameGreen")->isVisible()) << c.what;
    EXPECT_EQ(1, s->staminaStep()) << c.what;
    director()->reset();
    gm->m_playerInfo.currentStrength = 30;
  }
}

TEST_F(BattleRoomTest, DealsOpenTheRoundAndLeaveTheButtonsByTheirBranch) {
  GameScene* s = enter();
  item(s, "gameStart")->activate();
  EXPECT_EQ(std::vector<std::string>{"GH.sendGameStart_req"}, sentNames());
  s->gameStart_res(startReply(-1));  // refused: the room keeps waiting
  EXPECT_TRUE(item(s, "gameStart")->isVisible());
  s->gameStart_res(startReply(0));
  EXPECT_FALSE(item(s, "gameStart")->isVisible());
  EXPECT_FALSE(s->isPulsing());
  EXPECT_TRUE(s->getBosses().get(1)->getNode()->isVisible());

  // The first deal of a round goes to another player: the thinking bubble moves to its seat.
  s->somePreparedPlayingGameCard(deal(2002, {}, {}, hostRoom()));
  EXPECT_TRUE(item(s, "buttonBet")->isVisible());
  EXPECT_TRUE(item(s, "buttonBet")->isEnabled());
  EXPECT_TRUE(menuTouch(s));
  stage::Node* bubble = s->getChildByTag(GameScene::kThinkingTag);
  ASSERT_NE(nullptr, bubble);
  EXPECT_FLOAT_EQ(64, bubble->getPositionX());
  // A later deal (cards on the table) to the local player: the hand, the countdown, the SP button.
  s->somePreparedPlayingGameCard(deal(kLocal, kHand, {{2002, {203, -1, 4}}}, hostRoom()));
  EXPECT_FALSE(bubble->isVisible());
  EXPECT_EQ(4u, s->getHandCards().size());
  EXPECT_EQ(1, s->mayPick());
  EXPECT_NE(nullptr, s->getChildByTag(GameScene::kCountdownBarTag));
  EXPECT_TRUE(item(s, "buttonSpecial")->isEnabled());
  EXPECT_TRUE(s->getPlayedCards().empty());  // online, a running round's table is not dealt again
}

TEST_F(BattleRoomTest, APlayerTakingAComputerSeatComesInAtTheFirstDeal) {
  GH::createRoomOrJoinRoom_res room = hostRoom();
  room.set_ret(77);
  room.set_type(2);
  room.set_curstatus(2);
  room.set_curround(4);
  room.mutable_friends(0)->set_uid(-3);  // the computer player the local player replaces sits on 2
  auto* change = room.add_playerchange();
  change->set_cupid(-3);
  change->set_bout(5);
  addPlayer(room.mutable_friends(), kLocal, "Ann");
  *change->mutable_player() = room.friends(5);
  room.mutable_friends()->RemoveLast();
  GameScene* s = enter(room);
  EXPECT_EQ(-3, s->seatView(2)->getUid());
  EXPECT_EQ(1u, s->getPendingChanges().size());
  EXPECT_NE(nullptr, s->getChildByTag(GameScene::kJoinReminderTag));
  EXPECT_EQ(-1, s->joinedRound());
  s->sendCard_res(played(2002, 203, 4));  // outside the running battle: ignored
  EXPECT_TRUE(s->getPlayedCards().empty());

  stage::LogCapture log;
  s->somePreparedPlayingGameCard(deal(2002, {}, {{2002, {203, -1, 4}}, {3003, {305, -1, 9}}}, room));
  EXPECT_EQ(1u, log.count("I Come in 1"));
  EXPECT_EQ(1, s->joinedRound());
  ASSERT_EQ(2u, s->getPlayedCards().size());
  EXPECT_FLOAT_EQ(257, s->getPlayedCards().at(0)->getCardNode()->getPositionX());
  EXPECT_FLOAT_EQ(510, s->getPlayedCards().at(0)->getCardNode()->getPositionY());
  EXPECT_FALSE(item(s, "buttonBet")->isVisible());
}

TEST_F(BattleRoomTest, TheExitReplyHandsTheResultsTheirArgumentsInOrder) {
  GameScene* s = enter();
  item(s, "buttonExit")->activate();
  EXPECT_EQ(std::vector<std::string>{"GH.sendExitFight_req"}, sentNames());
  GH::sendExitFight_res result;
  result.set_ret(-1);
  result.set_curlv(1);
  result.set_curexp(2);
  result.set_curgold(3);
  result.set_curfirendpoint(4);
  s->getResultCallBack(result);
  EXPECT_EQ(0, GoToFightResultScene::standInOpenings());

  result.set_ret(0);
  result.set_sppercent(64);
  result.set_killbossnum(2);
  result.set_killbosspoint(50);
  result.set_killcardnum(3);
  result.set_killcardpoint(10);
  result.set_damagepoint(7);
  result.set_combpoint(5);
  result.set_bossboutpoint(1);
  result.set_historymaxpoint(999);
  result.set_activitytype(1);
  for (int id = 1; id <= 12; ++id) result.add_achievementids(id);
  auto* drop = result.add_cards();
  drop->set_cardid(101);
  drop->set_cardindex(77);
  s->getResultCallBack(result);
  ASSERT_EQ(1, GoToFightResultScene::standInOpenings());
  const FightResultArguments& a = GoToFightResultScene::standInArguments();
  EXPECT_EQ(1, a.curLv);
  EXPECT_EQ(4, a.curFirendPoint);
  ASSERT_EQ(1u, a.drops.size());
  EXPECT_EQ(77, a.drops[0].cardIndex);
  EXPECT_EQ(12, a.startLevel);
  EXPECT_EQ("100", a.bossPoints);
  EXPECT_EQ("30", a.cardPoints);
  EXPECT_EQ(12u, a.achievementIds.size());  // all of them, not a fixed list of eleven
  EXPECT_EQ(12, a.achievementIds.back());
  EXPECT_EQ("143", a.total);
  EXPECT_EQ("999", a.historyMaxPoint);
  EXPECT_EQ(64, gm->m_playerInfo.currentSP);
  director()->step(0);
  EXPECT_NE(nullptr, stage::inspect::findByName(director()->getRunningScene(),
                                                GoToFightResultScene::kResultStandInName));
}

TEST_F(BattleRoomTest, ARealReplyInCourseModeIsHandledAsTheServerSentIt) {
  gm->m_courseFlag = 0;
  GameScene* s = enter();
  EXPECT_TRUE(s->isCourseMode());
  // Nothing but the exit goes to the server in course mode: no heartbeat, start, bet or shout.
  advance(4);
  item(s, "buttonBet")->activate();
  item(s, "gameStart")->activate();
  item(s, "buttonShout")->activate();
  ASSERT_NE(nullptr, s->getShoutPanel());
  s->getShoutPanel()->sendInfo(nullptr);
  EXPECT_EQ(0u, sentCount("GH.Heartbeat_req"));
  item(s, "buttonExit")->activate();
  EXPECT_EQ(std::vector<std::string>{"GH.sendExitFight_req"}, sentNames());
  GH::sendExitFight_res result;
  result.set_ret(0);
  result.set_curlv(3);
  result.set_curexp(0);
  result.set_curgold(0);
  result.set_curfirendpoint(0);
  ghtest::deliverReply(result);
  EXPECT_EQ(1, GoToFightResultScene::standInOpenings());
  EXPECT_EQ(3, GoToFightResultScene::standInArguments().curLv);
}

TEST_F(BattleRoomTest, AJoiningPlayerMatchesAPendingChangeOrMarksTheComputerPlayerLeaving) {
  GH::createRoomOrJoinRoom_res room = hostRoom();
  auto* change = room.add_playerchange();
  change->set_cupid(-1);
  change->set_bout(3);
  GH::comrade* joining = change->mutable_player();
  joining->set_uid(4004);
  joining->set_name("Di");
  joining->set_lv(3);
  joining->set_curhpprecent(100);
  joining->set_isknown(0);
  joining->set_betgold(0);
  GameScene* s = enter(room);
  ASSERT_EQ(1u, s->getPendingChanges().size());
  GH::someOneJoinIn_res join;
  *join.mutable_friend_() = room.playerchange(0).player();
  join.set_cupid(4004);  // the pending entry's id, of its round
  join.set_bout(3);
  s->someOneJoinIn(join);  // matches the pending change, which it replaces
  ASSERT_EQ(1u, s->getPendingChanges().size());
  EXPECT_EQ(4004, s->getPendingChanges().front()->id);
  EXPECT_EQ(-1, s->getPendingChanges().front()->cupId);
  EXPECT_EQ(0, s->getComrades().get(-1)->leaving);
  join.set_cupid(3003);
  join.set_bout(9);
  s->someOneJoinIn(join);  // no pending change: the player of that id is leaving
  EXPECT_EQ(2u, s->getPendingChanges().size());
  EXPECT_EQ(-1, s->getComrades().get(3003)->leaving);
  EXPECT_EQ(3003, s->getPendingChanges().back()->cupId);
  join.set_cupid(-2);
  s->someOneJoinIn(join);  // a negative id is not looked for
  EXPECT_EQ(0, s->getComrades().get(-2)->leaving);
  EXPECT_EQ(-1, s->getPendingChanges().back()->cupId);
  EXPECT_NE(nullptr, s->getChildByTag(GameScene::kJoinReminderTag));
}

TEST_F(BattleRoomTest, InCourseModeEveryDealJoinsAndOnlyHandPositionTwoIsPicked) {
  gm->m_courseFlag = 0;
  GameScene* s = enter();
  s->somePreparedPlayingGameCard(deal(-1, {}, {{-1, {203, -1, 4}}}, hostRoom()));
  EXPECT_EQ(1, s->joinedRound());
  EXPECT_EQ(1u, s->getPlayedCards().size());  // the course puts the table's cards down at every deal
  s->somePreparedPlayingGameCard(deal(kLocal, kHand, {}, hostRoom()));
  advance(0.4);
  dragHandCard(s, 0, 420);
  EXPECT_EQ(0, s->hasPlayed());
  dragHandCard(s, 2, 420);
  EXPECT_EQ(1, s->hasPlayed());
  EXPECT_EQ(0u, sentCount("GH.sendCard_req"));
  item(s, "buttonPanel")->activate();
  EXPECT_FALSE(s->menuHidden());
  item(s, "buttonPanel")->activate();  // once open, it stays open
  EXPECT_FALSE(s->menuHidden());
  s->receiveFightMessage(report(-1, -1));
  advance(3);
  EXPECT_EQ(0u, sentCount("GH.showEnd_req"));
}

TEST_F(BattleRoomTest, BarsShowZeroForATotalOfZeroAndTheLevelsExperienceWithoutALevelUp) {
  GameScene* s = enter();
  s->setStpChange(5, 0);
  EXPECT_EQ(0, stage::inspect::percentageOf(s->getChildByTag(GameScene::kStaminaBarTag)));
  EXPECT_EQ("5/0", stage::inspect::textOf(s->boundNode("playerStp")));
  s->setExpChange(130, 100);  // past the level, no level-up record: 30 of the level's 100
  EXPECT_EQ("30/100", stage::inspect::textOf(s->boundNode("playerExp")));
  EXPECT_EQ(30, stage::inspect::percentageOf(s->getChildByTag(GameScene::kExpBarTag)));
  s->setExpChange(0, 0);
  EXPECT_EQ(0, stage::inspect::percentageOf(s->getChildByTag(GameScene::kExpBarTag)));
  // The heartbeat goes every 3 seconds on stage.
  advance(9.05);
  EXPECT_EQ(3u, sentCount("GH.Heartbeat_req"));
}

TEST_F(BattleRoomTest, LeavingTheStageStopsOnlyTheBattlesOwnActions) {
  GameScene* s = enterAndDeal();
  stage::RefPtr<NewWorkConnection> overlay(gm->getConnectWaitingView());
  // The next scene, with the shared overlay and an action of its own, replaces the battle.
  stage::Scene* next = stage::Scene::create();
  stage::Node* marker = stage::Node::create();
  next->addChild(marker);
  next->addChild(gm->getConnectWaitingViewInit(), 99);
  marker->runAction(stage::MoveBy::create(5, stage::Point(100, 0)));
  overlay->runAction(stage::MoveBy::create(5, stage::Point(0, 10)));
  stage::RefPtr<GameScene> keep(s);
  director()->replaceScene(next);
  director()->step(1.0 / 60);
  EXPECT_FALSE(keep->isRunning());
  EXPECT_EQ(1u, marker->numberOfRunningActions());
  EXPECT_EQ(1u, overlay->numberOfRunningActions());
  EXPECT_EQ(0, gm->m_revivesUsed);
  EXPECT_TRUE(keep->getHandCards().empty());
  EXPECT_EQ("BGM1.mp3", stage::SoundEngine::getInstance()->backgroundMusic());
  const size_t beats = sentCount("GH.Heartbeat_req");
  advance(4);
  EXPECT_EQ(beats, sentCount("GH.Heartbeat_req"));
}

}  // namespace
}  // namespace battletest
