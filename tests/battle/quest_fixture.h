#pragma once
// Quest selection, the friend-room list and the battle results on the screen tests' stage, with a
// battle factory that records what the room reply gives it and a guide layer that notes its steps.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/BattleQuest.h"
#include "battle/FightResultHandOff.h"
#include "battle/FightResultScene.h"
#include "battle/FriendBattleList.h"
#include "battle/GameScene.h"
#include "battle/QuestChooseLayer.h"
#include "battle/RoomReply.h"
#include "battle/TeammatesHandOff.h"
#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "core/ScreenLinks.h"
#include "engine/SoundEngine.h"
#include "proto/Glimmerhold.pb.h"
#include "support/screen_fixture.h"

namespace questtest {

constexpr int kUid = ghtest::kPlayerUid;

// What the battle's scene factory was given by a room reply.
struct BattleEntry {
  int ret = 0, type = 0, curStatus = 0, curRound = 0;
  std::vector<int> comrades;  // uids
  std::vector<int> bosses;    // card ids
  int bossCount = -1;
  std::vector<int> changes;  // uids
  int myCupId = -99;
  int doubleEvent = -99;
  int startValues[7] = {0, 0, 0, 0,
                        0, 0, 0};  // cur_stp, total_stP, cur_exp, total_exp, cur_SP, total_sp, gold
};

class RecordingBattleFactory : public GotoGameSceneView {
 public:
  static std::vector<BattleEntry>& entries() {
    static std::vector<BattleEntry> e;
    return e;
  }
  void gotoGameSceneView(int ret, int type, int curStatus, int curRound,
                         stage::RefVector<FightingComrade>& comrades,
                         const stage::RefVector<FightElementModel>* bosses, int bossCount,
                         const stage::RefVector<FightingComrade>& changes, int myCupId,
                         int doubleEvent) override {
    BattleEntry e;
    e.ret = ret;
    e.type = type;
    e.curStatus = curStatus;
    e.curRound = curRound;
    for (FightingComrade* c : comrades) e.comrades.push_back(c->id);
    if (bosses != nullptr)
      for (FightElementModel* b : *bosses) e.bosses.push_back(b->id);
    e.bossCount = bossCount;
    for (FightingComrade* c : changes) e.changes.push_back(c->id);
    e.myCupId = myCupId;
    e.doubleEvent = doubleEvent;
    const int values[7] = {cur_stp, total_stP, cur_exp, total_exp, cur_SP, total_sp, gold};
    for (int i = 0; i < 7; ++i) e.startValues[i] = values[i];
    entries().push_back(e);
  }
};

// The guide layer of the course, noting the steps it is shown and its entrances.
class NotingGuide : public stage::Layer, public GuideLayerLink {
 public:
  static NotingGuide* create() { return stage::autoreleased(new NotingGuide()); }
  void initData(int step) override { steps().push_back(step); }
  void setContentPosition(const stage::Point& point) override { places().push_back(point); }
  void beginGuide() override { ++entrances(); }
  static std::vector<int>& steps() {
    static std::vector<int> s;
    return s;
  }
  static std::vector<stage::Point>& places() {
    static std::vector<stage::Point> p;
    return p;
  }
  static int& entrances() {
    static int n = 0;
    return n;
  }
  static void reset() {
    steps().clear();
    places().clear();
    entrances() = 0;
  }
};

class QuestTest : public ghtest::ScreenTest {
 protected:
  void SetUp() override { setUpLayout(false); }

  void setUpLayout(bool tall) {
    ScreenTest::setUpLayout(tall);
    RecordingBattleFactory::entries().clear();
    setBattleFactoryMaker([] { return SceneFactory::make<RecordingBattleFactory>(); });
    NotingGuide::reset();
    stage::SoundEngine::getInstance()->reset();
  }

  void TearDown() override {
    ScreenTest::TearDown();
    setBattleFactoryMaker(nullptr);
    GoToFightResultScene::resetStandIn();
    TeammatesHandOff::setOpener(nullptr);
    // The table as shipped again, last change first.
    for (auto it = changedDungeons.rbegin(); it != changedDungeons.rend(); ++it) {
      if (it->second) {
        gm->m_dungeonTable.set(it->first, it->second.get());
      } else {
        gm->m_dungeonTable.erase(it->first);
      }
    }
    changedDungeons.clear();
  }

  void resetState() override {
    ScreenTest::resetState();
    ScreenLinks::setSceneOpener(ScreenLinks::kHomeScene, [this] { homeOpenings.push_back("home"); });
    ScreenLinks::setGuideLayerMaker([] { return static_cast<stage::Layer*>(NotingGuide::create()); });
    gm->m_playerInfo.name = "Ann";
    gm->m_playerInfo.level = 12;
    gm->m_playerInfo.currentStrength = 25;
    gm->m_playerInfo.totalStrength = 40;
  }

  // --- screens
  // Quest selection on stage (after one frame), in the room type.
  BattleQuest* openQuest(int roomType = 1) {
    gm->m_roomType = roomType;
    stage::LogCapture quiet;
    EXPECT_TRUE(ScreenLinks::openScene(ScreenLinks::kQuestScene));
    step();
    return quest();
  }
  BattleQuest* quest() const { return screenOfKind<BattleQuest>(); }
  QuestChooseLayer* list() const { return quest() != nullptr ? quest()->getList() : nullptr; }

  // --- replies
  static GH::getDungeonInfo_res dungeonReply(int id, std::vector<int> star = {}, int exp = 0, int sp = 0,
                                             int ret = 0) {
    GH::getDungeonInfo_res reply;
    reply.set_id(id);
    reply.set_ret(ret);
    reply.set_doubleexptimes(exp);
    reply.set_halfsptimes(sp);
    for (int s : star) reply.add_activitystar(s);
    return reply;
  }
  static GH::getMissionInfo_res missionReply(std::vector<int> ids, std::vector<int> marks = {}, int ret = 0) {
    GH::getMissionInfo_res reply;
    reply.set_ret(ret);
    for (int id : ids) reply.add_messionid(id);
    for (int m : marks) reply.add_achievement_ret(m);
    return reply;
  }
  // The stamina purchase's reply (ret 1: bought).
  static GH::BuyVitality_res staminaReply(int ret) {
    GH::BuyVitality_res reply;
    reply.set_ret(ret);
    return reply;
  }
  static GH::getMessionPreview_res previewReply(int missionId, std::vector<int> cards,
                                                std::vector<int> available, int ret = 0) {
    GH::getMessionPreview_res reply;
    reply.set_ret(ret);
    reply.set_messionid(missionId);
    for (int c : cards) reply.add_cardid(c);
    for (int a : available) reply.add_isavailable(a);
    return reply;
  }

  // Quest selection in the alone mode with the normal dungeons 3, 2, 1 listed (state 1).
  BattleQuest* openWithDungeons(int id = 3) {
    BattleQuest* q = openQuest(1);
    deliver(dungeonReply(id));
    EXPECT_TRUE(tap("singlePlayer"));
    advance(0.6);
    return q;
  }
  // ... then dungeon 1 tapped and its missions listed (state 2).
  BattleQuest* openWithMissions() {
    BattleQuest* q = openWithDungeons();
    EXPECT_TRUE(tap("dungeon1"));
    deliver(missionReply({1001, 1002, 1003}));
    advance(0.6);
    return q;
  }

  // A dungeon of the test's own, in place of a shipped one of that id if there is one (the table is
  // put back at the end of the test).
  void addDungeon(int id, const std::string& name) {
    changedDungeons.emplace_back(id, gm->m_dungeonTable.get(id));
    auto d = stage::RefPtr<DungeonModel>::adopt(new DungeonModel());
    d->id = id;
    d->name = name;
    d->star = 1;
    gm->m_dungeonTable.set(id, d.get());
  }
  // A shipped dungeon taken out of the table for the test.
  void hideDungeon(int id) {
    changedDungeons.emplace_back(id, gm->m_dungeonTable.get(id));
    gm->m_dungeonTable.erase(id);
  }

  std::vector<std::string> homeOpenings;
  std::vector<std::pair<int, stage::RefPtr<DungeonModel>>> changedDungeons;
};

}  // namespace questtest
