// The home screen over the shipped resources, with a recording transport: its scene, the kind-3
// friend list on its way through GameManager, the summary, the award panel and the calendar, the news
// ticker, the bulletin board, the free stamina and the buttons with their guards.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/FriendRingLink.h"
#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "core/ScreenLinks.h"
#include "core/TipsLabel.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Probe.h"
#include "engine/Random.h"
#include "engine/SceneValidator.h"
#include "engine/ScrollView.h"
#include "engine/SoundEngine.h"
#include "engine/TouchDispatcher.h"
#include "home/ActivityGift.h"
#include "home/HomeLayer.h"
#include "home/HomeTouch.h"
#include "home/Notice.h"
#include "home/NoticeCell.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"
#include "support/Delivery.h"
#include "support/LoginFixture.h"
#include "support/screen_fixture.h"

namespace {

// A carousel that notes what the home asks of it.
class FakeRing : public stage::Layer, public FriendRingLink {
 public:
  static FakeRing* create(std::vector<std::string>* journal) {
    auto* ring = stage::autoreleased(new FakeRing());
    ring->journal_ = journal;
    journal->push_back("made");
    return ring;
  }
  void addList() override {
    journal_->push_back(std::string("filled ") + (getParent() ? "in place" : "alone"));
  }

 private:
  std::vector<std::string>* journal_ = nullptr;
};

class HomeTest : public ghtest::ScreenTest {
 protected:
  void resetState() override {
    ScreenTest::resetState();
    gm->m_loginAwardPending = 0;
    gm->m_dailyGiftPending = 0;
    gm->m_playerInfo.fightCapacity = 3100;
    stage::SoundEngine::getInstance()->reset();
  }

  // A new home scene, on stage after one frame.
  HomeLayer* openHome() {
    {
      stage::LogCapture quiet;
      SceneFactory::make<GotoHomeView>()->createHomeScene();
      step();
    }
    return home();
  }
  HomeLayer* home() const { return dynamic_cast<HomeLayer*>(gm->getCurrentView()); }
  stage::Scene* scene() const { return stage::Director::getInstance()->getRunningScene(); }
  void advance(double seconds) {
    stage::LogCapture quiet;
    director()->advance(seconds);
  }
  bool shown(const std::string& name) const { return named(name) != nullptr && named(name)->isVisible(); }
  stage::Node* frameNode(const std::string& name) const {
    return stage::inspect::findByName(gm->getPlayerInfoView(), name);
  }
  // Taps a button through the touch dispatcher, as a finger would.
  bool tap(const std::string& name) {
    stage::LogCapture quiet;
    const bool tapped = stage::inspect::tapNode(named(name));
    step();
    return tapped;
  }
  void deliver(const google::protobuf::Message& reply) {
    stage::LogCapture quiet;
    ghtest::deliverReply(reply);
  }
  // The fixture player's summary, as the stand-in answers it.
  GH::UpdateIndex_res summary() const {
    ghtest::PlayerFixture player;
    return player.indexReply();
  }
  // Every scene and popup the home opens goes to the journal instead of a factory.
  void recordOpeners() {
    for (const char* name :
         {ScreenLinks::kQuestScene, ScreenLinks::kMissionScene, ScreenLinks::kAchievementScene,
          ScreenLinks::kStoneShopScene, ScreenLinks::kSpecialEventScene})
      ScreenLinks::setSceneOpener(
          name, [this, name] { opened.push_back(std::string(name) + " " + std::to_string(gm->m_roomType)); });
    ScreenLinks::setPopupMaker(ScreenLinks::kGiftBagPopup, [this] {
      opened.push_back("giftBag");
      stage::Node* popup = stage::Node::create();
      popup->setName("giftPopup");
      return popup;
    });
  }

  std::vector<std::string> opened;
};

TEST_F(HomeTest, ItsSceneFilesBindEveryNameOfTheirTables) {
  stage::RefPtr<HomeLayer> home(HomeLayer::create());
  EXPECT_EQ("", stage::SceneValidator::report("homePage.ccbi", home->sceneBindings()));
  stage::RefPtr<Notice> board(Notice::create());
  EXPECT_EQ("", stage::SceneValidator::report("notice.ccbi", board->sceneBindings()));
  stage::RefPtr<ActivityGift> calendar(ActivityGift::create());
  EXPECT_EQ("", stage::SceneValidator::report("continueLoginNode.ccbi", calendar->sceneBindings()));
}

// The factory's order and depths, and what coming on stage sets and asks.
TEST_F(HomeTest, TheHomeSceneComesOnStageAndAsksForTheFriendList) {
  gm->m_viewType = 4;
  HomeLayer* h = openHome();
  ASSERT_NE(nullptr, h);
  stage::Scene* s = scene();
  ASSERT_EQ(5u, s->getChildrenCount());
  EXPECT_EQ(h, s->getChildren().at(0));
  EXPECT_EQ(0, h->getZOrder());
  EXPECT_EQ(gm->getPlayerInfoView(), s->getChildren().at(1));
  EXPECT_EQ(10, gm->getPlayerInfoView()->getZOrder());
  HomeTouch* mask = h->getMask();
  ASSERT_NE(nullptr, mask);
  EXPECT_EQ(12, mask->getZOrder());
  EXPECT_EQ(gm->getCardInfoView()->getZOrder(), 20);
  EXPECT_FALSE(gm->getCardInfoView()->isVisible());
  EXPECT_EQ(99, gm->getConnectWaitingView()->getZOrder());
  EXPECT_TRUE(overlayShown());

  EXPECT_EQ(0, gm->m_screenCode);
  EXPECT_EQ(-1, gm->m_viewType);
  EXPECT_EQ(-2, named("backgroundDragon")->getZOrder());
  EXPECT_EQ(HomeLayer::kMenuPriority, static_cast<stage::Menu*>(named("modeMenu"))->getTouchPriority());
  EXPECT_EQ(HomeLayer::kMenuPriority, static_cast<stage::Menu*>(named("functionMenu"))->getTouchPriority());
  EXPECT_EQ("3100", text("playerFightNumber"));
  EXPECT_TRUE(shown("message"));
  EXPECT_TRUE(shown("backgroundMessage"));
  // Neither the award nor the calendar is pending: the mask is hidden and takes no touch.
  EXPECT_FALSE(mask->isVisible());
  EXPECT_FALSE(mask->isTouchEnabled());
  EXPECT_FALSE(shown("loadGift"));

  ASSERT_EQ(2u, transport.sent().size());  // the home's friend list, then the frame's status
  EXPECT_EQ("GH.GetFriendBag_req", transport.sent().front().typeName);
  GH::GetFriendBag_req ask;
  ask.ParsePartialFromString(transport.sent().front().payload);
  EXPECT_EQ(1001, ask.uid());
  EXPECT_EQ(3, ask.requesttype());
  EXPECT_EQ(8u, h->getTicker().tips().size());  // config_Tips.json as shipped
}

// The kind-3 list through MessageCenter and GameManager: the summary is asked after every list; the
// overlay only while the home is on stage; only the home takes the list.
TEST_F(HomeTest, TheHomesFriendListLeadsToTheSummaryAndOnlyTheHomeTakesIt) {
  struct Case {
    const char* what;
    bool homeCurrent;
    int screenCode;
    int ret;
    bool overlay;          // shown afterwards
    bool messageShown;     // the home's hasMessage
    bool carouselPending;  // addFightList not called
    int friendNum;
  };
  const Case cases[] = {
      {"the home, a list", true, 0, 0, true, true, true, 2},
      {"the home, a failed list", true, 0, -1, true, false, false, 7},
      {"another view current at code 0", false, 0, 0, true, false, true, 2},
      {"another screen code", true, 2, 0, false, false, true, 2},
      {"another screen code, a failed list", true, 6, -3, false, false, true, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HomeLayer* h = openHome();
    ASSERT_NE(nullptr, h);
    named("buttonMessage")->setVisible(false);
    gm->m_playerInfo.friendNum = 7;
    stage::RefPtr<stage::Layer> other(stage::Layer::create());
    if (!c.homeCurrent) gm->setCurrentView(other.get());
    gm->m_screenCode = c.screenCode;
    transport.clear();

    GH::GetFriendBag_res list;
    list.set_requesttype(3);
    list.set_ret(c.ret);
    for (int message : {0, 1}) {
      GH::FriendProperties* f = list.add_frienddata();
      f->set_friendid(2000 + message);
      f->set_level(5);
      f->set_name("f");
      f->set_headiconname("head_card_500.png");
      f->set_lefttime(0);
      f->set_hasmessage(message);
      f->set_maincardid(101);
      f->set_fightcapacity(100);
    }
    deliver(list);
    EXPECT_EQ(c.overlay, overlayShown());
    EXPECT_EQ(c.messageShown, shown("buttonMessage"));
    EXPECT_EQ(c.carouselPending, h->isCarouselPending());
    EXPECT_EQ(c.friendNum, gm->m_playerInfo.friendNum);
    ASSERT_EQ(1u, transport.sent().size());
    EXPECT_EQ("GH.UpdateIndex_req", transport.sent().back().typeName);
    EXPECT_EQ(1001, transport.last<GH::UpdateIndex_req>().uid());
    gm->setCurrentView(h);
  }
}

// One summary into every place it goes: the record, the counters, the badges, the player frame and
// the free-stamina button. The badge rules as a table of counts.
TEST_F(HomeTest, TheSummaryFillsTheRecordTheCountersTheBadgesAndTheFrame) {
  HomeLayer* h = openHome();
  GH::UpdateIndex_res reply = summary();
  reply.set_name("Annabel");
  reply.set_level(13);
  reply.set_maincardid(101);
  reply.set_moneynum(333);
  reply.set_goldnum(7777);
  reply.set_fightcapacity(4321);
  reply.set_popularitynum(11);
  deliver(reply);
  EXPECT_FALSE(overlayShown());

  const playInfo& p = gm->m_playerInfo;
  EXPECT_EQ("Annabel", p.name);
  EXPECT_EQ(13, p.level);
  EXPECT_EQ(60, p.bagMaxSize);
  EXPECT_EQ(6, p.bagUsedSize);
  EXPECT_EQ(900, p.totalHp);
  EXPECT_EQ(150, p.currentExp);
  EXPECT_EQ(400, p.totalExp);
  EXPECT_EQ(25, p.currentStrength);
  EXPECT_EQ(40, p.totalStrength);
  EXPECT_EQ(7777, p.goldNum);
  EXPECT_EQ(333, p.moneyNum);
  EXPECT_EQ(30, p.currentSP);
  EXPECT_EQ(100, p.currentTotalSp);
  EXPECT_EQ(101, p.mainCardId);
  EXPECT_EQ(gm->getCardProperty(101)->image_head, p.headIcon);
  EXPECT_EQ(11, p.popularityNum);
  EXPECT_EQ(45, p.playerCost);
  EXPECT_EQ(4321, p.fightCapacity);
  EXPECT_EQ(70, p.friendship);
  EXPECT_EQ(0, p.message_ret);
  EXPECT_EQ(2, p.requested_ret);
  EXPECT_EQ(1, gm->m_questRet);
  EXPECT_EQ(2, gm->m_requestedRet);
  EXPECT_EQ(0, gm->m_missionRet);
  EXPECT_EQ(2, gm->m_everydayMissionRet);

  EXPECT_EQ("333", text("playerDragonStone"));  // the home's label, before the frame's
  EXPECT_EQ("4321", text("playerFightNumber"));
  EXPECT_EQ("Annabel", stage::inspect::textOf(frameNode("playerName")));
  EXPECT_EQ("13", stage::inspect::textOf(frameNode("playerLevel")));
  EXPECT_EQ("7777", stage::inspect::textOf(frameNode("playerMoney")));
  EXPECT_EQ("6/60", stage::inspect::textOf(frameNode("playerCardNum")));
  EXPECT_EQ("25/40", stage::inspect::textOf(frameNode("playerStp")));
  EXPECT_EQ("150/400", stage::inspect::textOf(frameNode("playerExp")));
  EXPECT_EQ("Wanderer II", stage::inspect::textOf(frameNode("playerTitle")));
  EXPECT_EQ("3", stage::inspect::textOf(frameNode("friendPP")));
  EXPECT_TRUE(frameNode("friendPP")->isVisible());
  EXPECT_TRUE(shown("buttonStp"));
  EXPECT_TRUE(static_cast<stage::MenuItem*>(named("buttonStp"))->isEnabled());
  EXPECT_EQ((std::vector<std::string>(reply.bulletincontent().begin(), reply.bulletincontent().end())),
            std::vector<std::string>(h->getTicker().queue().begin(), h->getTicker().queue().end()));

  struct Badges {
    int achieve, quest, gift, mission, daily, bulletin, message, requested, freeStamina;
    bool iconAchieve, iconFriendFight, iconGift, iconQuest, iconNotice, friendRequest, stamina;
  };
  const Badges rows[] = {
      {1, 1, 1, 1, 1, 1, 1, 1, 1, true, true, true, true, true, true, true},
      {0, 0, 0, 0, 2, 0, 0, 3, 0, false, false, false, true, false, true, false},
      {0, 0, 0, 3, 0, 0, 1, 0, -1, false, false, false, true, false, true, true},
      {0, 0, 0, 0, 0, 0, 0, 0, 0, false, false, false, false, false, false, false},
      {-2, -1, -1, -1, -1, -1, -1, 5, 0, false, false, false, false, false, true, false},
  };
  for (const Badges& b : rows) {
    SCOPED_TRACE("achieve " + std::to_string(b.achieve) + ", message " + std::to_string(b.message) +
                 ", requested " + std::to_string(b.requested));
    GH::UpdateIndex_res r = summary();
    r.set_achieve_ret(b.achieve);
    r.set_quest_ret(b.quest);
    r.set_gift_ret(b.gift);
    r.set_mission_ret(b.mission);
    r.set_everyday_mission_ret(b.daily);
    r.set_bulletin_ret(b.bulletin);
    r.set_message_ret(b.message);
    r.set_requested_ret(b.requested);
    r.set_freevitality(b.freeStamina);
    deliver(r);
    EXPECT_EQ(b.iconAchieve, shown("iconAchieve"));
    EXPECT_EQ(b.iconFriendFight, shown("iconFriendFight"));
    EXPECT_EQ(b.iconGift, shown("iconGift"));
    EXPECT_EQ(b.iconQuest, shown("iconQuest"));
    EXPECT_EQ(b.iconNotice, shown("iconNotice"));
    EXPECT_EQ(b.friendRequest, frameNode("iconFriendRequest")->isVisible());
    EXPECT_EQ(b.stamina, shown("buttonStp"));
    EXPECT_EQ(b.stamina, static_cast<stage::MenuItem*>(named("buttonStp"))->isEnabled());
    EXPECT_EQ(b.achieve, gm->m_claimableAchievements);
  }
}

// A main card without template leaves the head picture; a negative summary changes nothing but the
// overlay, and builds no carousel.
TEST_F(HomeTest, ANegativeSummaryOnlyHidesTheOverlay) {
  std::vector<std::string> ring;
  ScreenLinks::setFriendRingMaker([&ring] { return FakeRing::create(&ring); });
  HomeLayer* h = openHome();
  GH::UpdateIndex_res unknownCard = summary();
  unknownCard.set_maincardid(424242);
  gm->m_playerInfo.headIcon = "head_before.png";
  deliver(unknownCard);
  EXPECT_EQ(424242, gm->m_playerInfo.mainCardId);
  EXPECT_EQ("head_before.png", gm->m_playerInfo.headIcon);
  EXPECT_EQ((std::vector<std::string>{"made", "filled in place"}), ring);

  // A new home: the failed summary first.
  h = openHome();
  ring.clear();
  const playInfo before = gm->m_playerInfo;
  named("iconGift")->setVisible(false);
  GH::UpdateIndex_res failed = summary();
  failed.set_ret(-1);
  failed.set_name("Other");
  failed.set_moneynum(1);
  failed.set_gift_ret(5);
  gm->getConnectWaitingView()->setNetWorkConnection(1);
  deliver(failed);
  EXPECT_FALSE(overlayShown());
  EXPECT_EQ(before.name, gm->m_playerInfo.name);
  EXPECT_EQ(before.moneyNum, gm->m_playerInfo.moneyNum);
  EXPECT_FALSE(shown("iconGift"));
  EXPECT_FALSE(shown("buttonStp"));
  EXPECT_TRUE(h->getTicker().queue().empty());
  EXPECT_TRUE(h->isCarouselPending());
  EXPECT_TRUE(ring.empty());
  EXPECT_TRUE(stage::inspect::timersOf(h).empty());  // no ticker step
}

// The carousel is built once per home: the first summary builds it in place, a second one does not.
TEST_F(HomeTest, TheCarouselIsBuiltOnceAndWithoutAMakerTheHomeGoesOn) {
  std::vector<std::string> ring;
  ScreenLinks::setFriendRingMaker([&ring] { return FakeRing::create(&ring); });
  HomeLayer* h = openHome();
  deliver(summary());
  deliver(summary());
  EXPECT_EQ((std::vector<std::string>{"made", "filled in place"}), ring);
  ASSERT_NE(nullptr, h->getRing());
  EXPECT_EQ(h, h->getRing()->getParent());
  EXPECT_EQ(HomeLayer::kRingZ, h->getRing()->getZOrder());
  EXPECT_EQ(stage::Point(0, 670), h->getRing()->getPosition());
  EXPECT_FALSE(h->isCarouselPending());
  EXPECT_TRUE(h->isTouchEnabled());
  EXPECT_EQ(HomeLayer::kTouchPriority, h->getTouchPriority());

  // Without a registered carousel the flag is cleared all the same.
  ScreenLinks::setFriendRingMaker(nullptr);
  h = openHome();
  deliver(summary());
  EXPECT_FALSE(h->isCarouselPending());
  EXPECT_EQ(nullptr, h->getRing());
  EXPECT_TRUE(h->isTouchEnabled());
}

// A run with an award and a daily gift: the panel first, the calendar at z 2000 after "buttonGet",
// then a new home with neither.
TEST_F(HomeTest, TheAwardPanelThenTheCalendarThenNeither) {
  gm->m_loginAwardPending = 1;
  gm->m_dailyGiftPending = 1;
  playInfo& p = gm->m_playerInfo;
  p.loginaward_ret = 1;
  p.loginaward_money = 200;
  p.loginaward_friendship = 15;
  p.loginaward_dragon_stone = 5;
  p.accumulateDays = 20;
  HomeLayer* h = openHome();
  HomeTouch* mask = h->getMask();
  EXPECT_TRUE(h->isAwardPanelShown());
  EXPECT_TRUE(shown("loadGift"));
  EXPECT_TRUE(mask->isVisible());
  EXPECT_TRUE(mask->isTouchEnabled());
  EXPECT_EQ(0u, mask->getChildrenCount());  // no calendar yet
  EXPECT_EQ(0, gm->m_loginAwardPending);
  EXPECT_EQ(1, gm->m_dailyGiftPending);
  EXPECT_EQ("200", text("typeGold"));
  EXPECT_EQ("15", text("typeFriend"));
  EXPECT_EQ("5", text("typeStone"));
  EXPECT_TRUE(shown("iconStone"));

  // Under the mask the panel's button takes no touch; the summary lifts the panel above the mask.
  EXPECT_TRUE(tap("buttonGet"));
  EXPECT_TRUE(shown("loadGift"));
  deliver(summary());
  EXPECT_EQ(scene(), named("loadGift")->getParent());
  EXPECT_EQ(HomeLayer::kPopupZ, named("loadGift")->getZOrder());
  ASSERT_TRUE(tap("buttonGet"));
  EXPECT_FALSE(shown("loadGift"));
  EXPECT_EQ(h, named("loadGift")->getParent());
  ASSERT_EQ(1u, mask->getChildrenCount());
  auto* calendar = dynamic_cast<ActivityGift*>(mask->getChildren().at(0));
  ASSERT_NE(nullptr, calendar);
  EXPECT_EQ(HomeLayer::kCalendarAfterAwardZ, calendar->getZOrder());
  EXPECT_EQ(stage::Point(320, 500), calendar->getPosition());
  for (int tag = 1; tag <= ActivityGift::kMarks; ++tag)
    EXPECT_TRUE(calendar->getChildByTag(tag)->isVisible()) << tag;
  EXPECT_TRUE(mask->isVisible());
  EXPECT_TRUE(mask->isTouchEnabled());
  EXPECT_EQ(0, gm->m_dailyGiftPending);

  // Its close button opens a new home, which shows neither.
  stage::SoundEngine::getInstance()->reset();
  ASSERT_TRUE(tap("buttonClose"));
  EXPECT_EQ(1u, clicks());
  HomeLayer* next = home();
  ASSERT_NE(nullptr, next);
  EXPECT_NE(h, next);
  EXPECT_FALSE(next->isAwardPanelShown());
  EXPECT_FALSE(shown("loadGift"));
  EXPECT_FALSE(next->getMask()->isVisible());
  EXPECT_FALSE(next->getMask()->isTouchEnabled());
  EXPECT_EQ(0u, next->getMask()->getChildrenCount());
}

// Without an award: the calendar on coming on stage at z 200 with the marks of the days; the award's
// stone row hidden when the award has none; "buttonGet" without a daily gift gives the home back.
TEST_F(HomeTest, TheCalendarAloneShowsTheMarksOfTheDays) {
  struct Case {
    int days;
    int marks;
  };
  for (const Case& c : {Case{3, 3}, Case{0, 0}, Case{15, 15}}) {
    SCOPED_TRACE(c.days);
    gm->m_dailyGiftPending = 1;
    gm->m_playerInfo.accumulateDays = c.days;
    HomeLayer* h = openHome();
    HomeTouch* mask = h->getMask();
    ASSERT_EQ(1u, mask->getChildrenCount());
    stage::Node* calendar = mask->getChildren().at(0);
    EXPECT_EQ(HomeLayer::kCalendarZ, calendar->getZOrder());
    EXPECT_TRUE(mask->isVisible());
    EXPECT_TRUE(mask->isTouchEnabled());
    int visible = 0;
    for (int tag = 1; tag <= ActivityGift::kMarks; ++tag) {
      visible += calendar->getChildByTag(tag)->isVisible() ? 1 : 0;
      if (calendar->getChildByTag(tag)->isVisible()) {
        EXPECT_LE(tag, c.days);
      }
    }
    EXPECT_EQ(c.marks, visible);
  }

  gm->m_loginAwardPending = 1;
  gm->m_playerInfo.loginaward_ret = 0;
  HomeLayer* h = openHome();
  for (const char* row : {"iconStone", "frameStone", "typeStone", "stone"}) EXPECT_FALSE(shown(row)) << row;
  deliver(summary());
  ASSERT_TRUE(tap("buttonGet"));
  EXPECT_FALSE(h->getMask()->isVisible());
  EXPECT_FALSE(h->getMask()->isTouchEnabled());
  EXPECT_TRUE(h->isTouchEnabled());
  EXPECT_EQ(0u, h->getMask()->getChildrenCount());
}

// The ticker on a seeded random source: a step a second after each summary, then one every 8 s; the
// pushed bulletin first, then the summary's, then random tips among the first five.
TEST_F(HomeTest, TheTickerShowsPushedThenServerBulletinsThenTipsOnASeededSource) {
  HomeLayer* h = openHome();
  stage::Node* message = named("message");
  GH::UpdateIndex_res reply = summary();
  reply.clear_bulletincontent();
  for (const char* t : {"one", "two", "three"}) reply.add_bulletincontent(t);
  deliver(reply);
  GH::getDynamicBulletin_res pushed;
  pushed.set_ret(0);
  pushed.set_content("pushed");
  deliver(pushed);
  GH::getDynamicBulletin_res dropped;
  dropped.set_ret(-1);
  dropped.set_content("dropped");
  deliver(dropped);

  const std::vector<std::string> tips = h->getTicker().tips();
  stage::Random::seed(2024);
  std::vector<std::string> expected = {"pushed", "one", "two", "three"};
  for (int i = 0; i < 12; ++i)
    expected.push_back(tips[static_cast<size_t>(stage::Random::uniformReal() * 5)]);
  stage::Random::seed(2024);

  advance(0.99);
  EXPECT_EQ("", stage::inspect::textOf(message));
  advance(0.02);  // the first step a second after the summary
  std::vector<std::string> shownTexts = {stage::inspect::textOf(message)};
  EXPECT_NEAR(800, message->getPositionX(), 1);
  advance(4);
  EXPECT_NEAR(300, message->getPositionX(), 1);  // half way over 8 s
  advance(3.8);
  EXPECT_EQ(shownTexts.back(), stage::inspect::textOf(message));
  advance(0.2);
  shownTexts.push_back(stage::inspect::textOf(message));
  for (size_t i = 2; i < expected.size(); ++i) {
    advance(7.8);
    EXPECT_EQ(shownTexts.back(), stage::inspect::textOf(message));  // not before its 8 s
    advance(0.2);
    shownTexts.push_back(stage::inspect::textOf(message));
  }
  EXPECT_EQ(expected, shownTexts);
  std::set<std::string> seen(shownTexts.begin() + 4, shownTexts.end());
  for (const std::string& t : seen) EXPECT_LT(std::find(tips.begin(), tips.end(), t) - tips.begin(), 5) << t;

  // A new summary's texts come a second after it, even in the middle of a run.
  advance(3);
  GH::UpdateIndex_res again = summary();
  again.clear_bulletincontent();
  again.add_bulletincontent("fresh");
  deliver(again);
  advance(0.9);
  EXPECT_NE("fresh", stage::inspect::textOf(message));
  advance(0.11);
  EXPECT_EQ("fresh", stage::inspect::textOf(message));
  EXPECT_NEAR(800, message->getPositionX(), 2);
}

// With no tips and nothing queued, the ticker keeps the text it has.
TEST_F(HomeTest, WithoutTipsTheTickerKeepsItsText) {
  store.write("tips/config_Tips.json", "[]");
  stage::FileUtils::getInstance()->setSearchPaths({store.file("tips"), GH_RESOURCES_DIR});
  HomeLayer* h = openHome();
  stage::FileUtils::getInstance()->setResourceRoot(GH_RESOURCES_DIR);
  GH::UpdateIndex_res reply = summary();
  reply.clear_bulletincontent();
  reply.add_bulletincontent("only");
  ASSERT_NE(nullptr, h);
  EXPECT_TRUE(h->getTicker().tips().empty());
  deliver(reply);
  advance(1.01);
  EXPECT_EQ("only", text("message"));
  advance(16);
  EXPECT_EQ("only", text("message"));
}

// The bulletin board of three bulletins whose texts are 40, 60 and 20 high.
TEST_F(HomeTest, TheBulletinBoardIsLaidOutAndClosesBackToTheHome) {
  recordOpeners();
  HomeLayer* h = openHome();
  deliver(summary());
  ASSERT_TRUE(tap("buttonActivity"));
  EXPECT_EQ("GH.getStaticBulletin_req", transport.sent().back().typeName);
  EXPECT_TRUE(h->getMask()->isVisible());
  EXPECT_FALSE(h->getMask()->isTouchEnabled());
  EXPECT_FALSE(h->isTouchEnabled());

  GH::getStaticBulletin_res reply;
  reply.set_ret(0);
  const std::vector<std::pair<std::string, std::string>> bulletins = {
      {"first", std::string(60, 'a')}, {"second", std::string(120, 'b')}, {"third", "short"}};
  for (const auto& [title, content] : bulletins) {
    auto* b = reply.add_bulletin_message();
    b->set_title(title);
    b->set_content(content);
  }
  deliver(reply);
  auto* board = dynamic_cast<Notice*>(gm->m_bulletinNode.get());
  ASSERT_NE(nullptr, board);
  EXPECT_EQ(scene(), board->getParent());
  EXPECT_EQ(HomeLayer::kPopupZ, board->getZOrder());
  EXPECT_EQ(stage::Point(320, 480), board->getPosition());
  EXPECT_TRUE(board->isTouchEnabled());
  EXPECT_EQ(Notice::kTouchPriority, board->getTouchPriority());
  stage::ScrollView* view = board->getScrollView();
  ASSERT_NE(nullptr, view);
  EXPECT_EQ(stage::Size(640, 790), view->getViewSize());
  EXPECT_EQ(stage::Point(-320, -420), view->getPosition());
  EXPECT_EQ(Notice::kScrollPriority, view->getTouchPriority());
  EXPECT_EQ(Notice::kScrollZ, view->getZOrder());
  EXPECT_EQ(board, view->getDelegate());
  stage::Node* container = board->getContainer();
  EXPECT_EQ(stage::Size(640, 615), container->getContentSize());
  EXPECT_EQ(stage::Point(0, 175), container->getPosition());
  ASSERT_EQ(3u, container->getChildrenCount());
  const float ys[] = {420, 230, 20};
  const float heights[] = {40, 60, 20};
  for (size_t i = 0; i < 3; ++i) {
    auto* cell = dynamic_cast<NoticeCell*>(container->getChildren().at(i));
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ(stage::Point(320, ys[i]), cell->getPosition());
    EXPECT_EQ(heights[i], cell->getCellHeight());
    EXPECT_EQ(bulletins[i].first, cell->getTitleLabel()->getString());
    EXPECT_EQ(stage::Point(0, 150), cell->getTitleLabel()->getPosition());
    EXPECT_EQ(stage::Point(0, 80), cell->getContentLabel()->getPosition());
    EXPECT_EQ(stage::Point(0.5f, 1), cell->getContentLabel()->getAnchorPoint());
  }
  // While it is open nothing below it is touched.
  opened.clear();
  director()->getTouchDispatcher()->tap(named("buttonDungeon")->convertToWorldSpace(stage::Point(140, 65)));
  EXPECT_TRUE(opened.empty());

  ASSERT_TRUE(tap("buttonClose"));
  EXPECT_FALSE(board->isVisible());
  EXPECT_FALSE(board->isTouchEnabled());
  EXPECT_FALSE(h->getMask()->isVisible());
  EXPECT_TRUE(h->isTouchEnabled());

  // A new board takes the place of the one kept: the old one leaves the scene.
  advance(3);
  ASSERT_TRUE(tap("buttonActivity"));
  stage::RefPtr<stage::Node> old = gm->m_bulletinNode;
  deliver(reply);
  EXPECT_NE(old.get(), gm->m_bulletinNode.get());
  EXPECT_EQ(nullptr, old->getParent());
  EXPECT_EQ(scene(), gm->m_bulletinNode->getParent());
}

// A failed or empty bulletin reply opens no board: the home stays dimmed and its menus still work.
TEST_F(HomeTest, AFailedOrEmptyBulletinLeavesTheHomeDimmedWithItsMenusWorking) {
  recordOpeners();
  for (int ret : {-1, 0}) {
    SCOPED_TRACE(ret);
    HomeLayer* h = openHome();
    deliver(summary());
    ASSERT_TRUE(tap("buttonActivity"));
    GH::getStaticBulletin_res reply;
    reply.set_ret(ret);
    if (ret < 0) reply.add_bulletin_message()->set_title("not shown");
    deliver(reply);
    EXPECT_EQ(nullptr, gm->m_bulletinNode.get());
    EXPECT_TRUE(h->getMask()->isVisible());
    EXPECT_FALSE(h->isTouchEnabled());
    opened.clear();
    ASSERT_TRUE(tap("buttonDungeon"));
    EXPECT_EQ(std::vector<std::string>{"quest 1"}, opened);
  }
}

// The free stamina: the press sends and shows the overlay without a sound; every reply but 0 is a
// grant; each shows its hint.
TEST_F(HomeTest, FreeStaminaIsGrantedOnEveryReplyButZero) {
  struct Case {
    int ret;
    bool granted;
  };
  for (const Case& c : {Case{1, true}, Case{0, false}, Case{-1, true}}) {
    SCOPED_TRACE(c.ret);
    HomeLayer* h = openHome();
    deliver(summary());
    gm->m_playerInfo.currentStrength = 12;
    transport.clear();
    stage::SoundEngine::getInstance()->reset();
    ASSERT_TRUE(tap("buttonStp"));
    EXPECT_EQ("GH.GetFreeVitality_req", transport.sent().back().typeName);
    EXPECT_EQ(1001, transport.last<GH::GetFreeVitality_req>().uid());
    EXPECT_TRUE(overlayShown());
    EXPECT_EQ(0u, clicks());

    GH::GetFreeVitality_res reply;
    reply.set_ret(c.ret);
    reply.set_content_1("Stamina ");
    reply.set_highlightcontent("+40");
    reply.set_content_2(".");
    deliver(reply);
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(!c.granted, shown("buttonStp"));
    EXPECT_EQ(!c.granted, static_cast<stage::MenuItem*>(named("buttonStp"))->isEnabled());
    EXPECT_EQ(c.granted ? 40 : 12, gm->m_playerInfo.currentStrength);
    TipsLabel* hint = nullptr;
    for (stage::Node* child : h->getChildren())
      if (auto* t = dynamic_cast<TipsLabel*>(child)) hint = t;
    ASSERT_NE(nullptr, hint);
    ASSERT_EQ(4u, hint->getSegments().size());
    EXPECT_EQ("+40", hint->getSegments()[1].text);
  }
}

// Each button opens its destination; its guard ignores a press less than 3 s after its last accepted
// one, each button on its own; "buttonDungeon" sounds only when accepted, the others always.
TEST_F(HomeTest, EachButtonOpensItsDestinationBehindAGuardOfItsOwn) {
  recordOpeners();
  HomeLayer* h = openHome();
  deliver(summary());
  struct Row {
    const char* button;
    const char* opens;
  };
  const Row rows[] = {
      {"buttonDungeon", "quest 1"},
      {"dungeonActivity", "quest 3"},
      {"buttonArena", "quest 3"},
      {"buttonMessage", "mission 3"},
      {"buttonAchievement", "achievement 3"},
      {"homeBuyStone", "stoneShop 3"},
      {"buttonSpEvent", "specialEvent 3"},
      {"buttonGift", "giftBag"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.button);
    opened.clear();
    stage::SoundEngine::getInstance()->reset();
    ASSERT_TRUE(tap(r.button));
    EXPECT_EQ(std::vector<std::string>{r.opens}, opened);
    EXPECT_EQ(1u, clicks());
  }
  // The gift bag's popup at z 12 over the mask; deleteReward takes it away.
  ASSERT_NE(nullptr, h->getGiftPopup());
  EXPECT_EQ(scene(), h->getGiftPopup()->getParent());
  EXPECT_EQ(HomeLayer::kPopupZ, h->getGiftPopup()->getZOrder());
  EXPECT_EQ(stage::Point(320, 470), h->getGiftPopup()->getPosition());
  EXPECT_TRUE(h->getMask()->isVisible());
  EXPECT_FALSE(h->isTouchEnabled());
  stage::RefPtr<stage::Node> popup(h->getGiftPopup());
  h->deleteReward();
  EXPECT_EQ(nullptr, popup->getParent());
  EXPECT_EQ(nullptr, h->getGiftPopup());

  // 2 s later every guard ignores its button; 3 s after the first press they accept again.
  advance(2);
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.button) + " at 2 s");
    opened.clear();
    stage::SoundEngine::getInstance()->reset();
    ASSERT_TRUE(tap(r.button));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(r.button == std::string("buttonDungeon") ? 0u : 1u, clicks());
  }
  advance(1);
  opened.clear();
  ASSERT_TRUE(tap("buttonDungeon"));
  ASSERT_TRUE(tap("buttonArena"));
  EXPECT_EQ((std::vector<std::string>{"quest 1", "quest 1"}), opened);
}

// Off stage the home observes nothing and gives the screen code back.
TEST_F(HomeTest, OffStageTheHomeObservesNothing) {
  HomeLayer* h = openHome();
  stage::RefPtr<HomeLayer> keep(h);
  {
    stage::LogCapture quiet;
    director()->replaceScene(stage::Scene::create());
    step();
  }
  EXPECT_EQ(-1, gm->m_screenCode);
  EXPECT_EQ(nullptr, gm->getCurrentView());
  const std::string name = gm->m_playerInfo.name;
  GH::UpdateIndex_res reply = summary();
  reply.set_name("after");
  deliver(reply);
  EXPECT_EQ(name, gm->m_playerInfo.name);
  EXPECT_TRUE(h->isCarouselPending());
}

}  // namespace
