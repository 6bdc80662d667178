// The screen pattern: binding by name, the on- and off-stage steps, the scene factories with the
// shared views, and the shipped scene files of the shared views.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/ClassFactory.h"
#include "core/ConfigTables.h"
#include "core/GameManager.h"
#include "core/GameScreen.h"
#include "core/NewWorkConnection.h"
#include "core/ScreenLinks.h"
#include "engine/AnimationManager.h"
#include "engine/FileUtils.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/NotificationCenter.h"
#include "engine/Probe.h"
#include "engine/SceneValidator.h"
#include "net/MessageCenter.h"
#include "net/SessionTransport.h"
#include "proto/Glimmerhold.pb.h"
#include "support/Delivery.h"
#include "support/FakeGameServer.h"
#include "support/stage_fixture.h"

namespace {

using stage::RefPtr;

// A screen of the tests' own, read from "testScreen.ccbi".
class TestScreen : public GameScreen {
 public:
  // Runs init() on the new object and gives null when init() returns false, so a caller has to
  // check the result before using it.
  static TestScreen* create() { return createScreen(new TestScreen()); }
  // Static because init() runs inside create(), before a test holds an object it could set a field
  // on. SetUp() puts it back to false, so one test's failure does not reach the next.
  static bool failInit;
  // The source line of the "logo" binding, recorded while init() runs, so the log check does not
  // depend on a number written by hand.
  static int logoLine;

  void onOk(stage::Ref*) { ++okTaps; }
  void missionCallBack(const GH::GetMission_res&) { ++missions; }
  void update(float) override { ++updates; }

  // These references are filled while the scene file is read, by the names given in init(), and
  // are empty again once the screen has left the stage.
  RefPtr<stage::LabelTTF> m_title;
  RefPtr<stage::LabelTTF> m_logo;  // the file has a sprite there
  RefPtr<stage::MenuItem> m_okButton;
  RefPtr<stage::Menu> m_mainMenu;
  int okTaps = 0, missions = 0, updates = 0, entered = 0;

 protected:
  bool init() override {
    GH_BIND_MEMBER("title", m_title);
    // This must stay directly above the "logo" binding. The assertion carries the line of that
    // binding, and the + 1 reaches exactly one line down; even a blank line between the two would
    // make the log check fail.
    logoLine = __LINE__ + 1;
    GH_BIND_MEMBER("logo", m_logo);
    GH_BIND_MEMBER("okButton", m_okButton);
    GH_BIND_MEMBER("mainMenu", m_mainMenu);
    bindMenuHandler("onOk", STAGE_SEL_NOTIFY(TestScreen::onOk));
    // Observing from init() means the observer exists from creation on, before the screen is on
    // stage. A screen that is dropped early therefore has to give it back too.
    observe(&TestScreen::missionCallBack);
    // On entering the stage, 6 becomes the manager's m_screenCode and 13 its m_viewType; leaving
    // sets the screen code back to -1.
    setStageSettings(GAME_SCENE_MISSIONS, 6, 13);
    scheduleUpdate();
    // The result is decided last, after the observer is registered, so a failed init() leaves
    // something behind that the clean-up has to remove.
    return !failInit;
  }
  void onStageEntered() override { ++entered; }
};
bool TestScreen::failInit = false;
int TestScreen::logoLine = 0;
using TestScreenLoader = ScreenLoader<TestScreen>;

// The shared player frame as its screen subsystem will build it: it pumps the replies every frame and
// observes its status reply while on stage.
class TestPlayerFrame : public GameScreen {
 public:
  static TestPlayerFrame* create() { return createScreen(new TestPlayerFrame()); }
  void statusCallBack(const GH::updatePlayerStatus_res&) { ++statusReplies; }
  // This is what moves received frames to their observers: each frame on stage pumps the message
  // center, which reads from its transport. Without it a queued reply would stay in the queue.
  void update(float) override { pumpReplies(); }
  int statusReplies = 0;

 protected:
  bool init() override {
    setShared(true);
    // The frame enters the stage in the same scene as the test screen; if it became the current
    // view, it would compete with the screen for getCurrentView().
    setBecomesCurrentView(false);
    return true;
  }
  void onStageEntered() override {
    // Registered here and not in init(), because leaving the stage takes the observers away. The
    // frame outlives its scene, so an observer made once in init() would be gone after the first
    // switch.
    observe(&TestPlayerFrame::statusCallBack);
    scheduleUpdate();
  }
};

class GotoTestView : public SceneFactory {
 public:
  TestScreen* createTestScene(const std::string& file = "testScreen.ccbi") {
    stage::Node* node = readScreen(file, "testScreen", TestScreenLoader::loader());
    // The check comes before any shared view is added. Adding one moves it out of the scene it is
    // in, so a file that fails to load would otherwise strip the running scene.
    if (node == nullptr) return nullptr;
    addScreen(node, 0);
    // The shared views come from the game manager and are moved, not built anew for this scene.
    // The flags of the bag and the black cover set their visibility: the bag starts shown, the
    // cover hidden.
    addPlayerFrame(10);
    addCardDetail(20);
    addCardBag(10, true);
    addBlackCover(10, false);
    addWaitingOverlay(99, Overlay::Shown);
    // Asks for the switch only; the old scene keeps running until the director's next step.
    show();
    return static_cast<TestScreen*>(node);
  }
};

// Received frames, handed out one per pump as the socket agent does.
class QueueTransport : public SessionTransport {
 public:
  // Reports success and drops the frame, since these tests look at replies and not at what is
  // sent.
  bool Send(FramePtr) override { return true; }
  // Hands out at most one frame a call and returns 0 whether or not there was one, so the result
  // does not tell a caller if the queue is empty.
  int Recv() override {
    if (frames.empty()) return 0;
    FramePtr frame = makeFrame("");
    // A copy, because pop_front() destroys the string that front() refers to while DeCode() still
    // needs its bytes.
    const std::string bytes = frames.front();
    frames.pop_front();
    // A frame that does not decode is already off the queue and is dropped without a notification.
    // One that does is posted under its protocol name, the name the observers are registered with.
    if (frame->DeCode(bytes.data()))
      stage::NotificationCenter::getInstance()->postNotification(frame->GetProtocolName(), frame.get());
    return 0;
  }
  std::deque<std::string> frames;
};

class ScreenPatternTest : public stage_test::StageTest {
 protected:
  static void SetUpTestSuite() {
    // Makes the factory build the shared player frame as a TestPlayerFrame, which the casts of
    // getPlayerInfoView() in the tests rely on.
    ScreenLinks::setLoaderMaker("PlayerInformation", [] { return ScreenLoader<TestPlayerFrame>::loader(); });
  }
  void SetUp() override {
    StageTest::SetUp();
    // The list replaces a single resource root, so the tests' own scene files and the shipped ones
    // of the shared views are both found, the fixtures being searched first.
    stage::FileUtils::getInstance()->setSearchPaths({GH_CORE_FIXTURES, GH_RESOURCES_DIR});
    gm = GameManager::getInstance();
    TestScreen::failInit = false;
  }
  void TearDown() override {
    StageTest::TearDown();
    // The manager is shared by all tests, so its state is cleared by hand. This comes after the
    // base class's TearDown(), so that nothing a screen writes while leaving the stage survives.
    gm->setCurrentView(nullptr);
    gm->m_screenCode = -1;
    gm->m_viewType = 0;
    stage::FileUtils::getInstance()->setResourceRoot(GH_RESOURCES_DIR);
  }

  // The step(0) carries out the switch, so the screen is on stage on return. The scene owns it: a
  // test that needs it beyond the next switch must hold its own reference. Log lines of the
  // opening go to the local capture, so a test that checks them has to read the file itself.
  TestScreen* openTestScene() {
    stage::LogCapture quiet;
    TestScreen* screen = SceneFactory::make<GotoTestView>()->createTestScene();
    director()->step(0);
    return screen;
  }

  GameManager* gm = nullptr;
};

TEST_F(ScreenPatternTest, MembersAndHandlersAreBoundByName) {
  stage::LogCapture log;
  // Read directly and not through the factory, so the log lines of the reading land in this test's
  // capture and the screen is not yet on stage.
  RefPtr<stage::Node> node =
      ClassFactory::produceViewNode("testScreen.ccbi", "testScreen", TestScreenLoader::loader());
  auto* screen = dynamic_cast<TestScreen*>(node.get());
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->m_title);
  EXPECT_EQ(screen->m_title->getString(), "Test screen");
  EXPECT_TRUE(screen->m_okButton);
  EXPECT_TRUE(screen->m_mainMenu);
  // A sprite where the screen keeps a label: null, and the assertion line of the table entry.
  EXPECT_FALSE(screen->m_logo);
  EXPECT_TRUE(log.contains("Assert failed: scene member \"logo\" (Sprite) does not fit"));
  EXPECT_TRUE(log.contains("screen_pattern_test.cpp function:assignMember line:" +
                           std::to_string(TestScreen::logoLine)));
  // Exactly one: the sprite given to a label member asserts, while the unknown name "strayNode"
  // does not.
  EXPECT_EQ(log.count("Assert failed"), 1u);
  // A name the table does not know is ignored and reading goes on; every name is dealt with.
  EXPECT_FALSE(log.contains("is not bound by its target"));
  EXPECT_NE(stage::inspect::findByName(screen, "strayNode"), nullptr);
  // The read node keeps its timelines, also through its user data.
  EXPECT_EQ(node->getUserData(), stage::AnimationManager::forRoot(node.get()));
  ASSERT_NE(stage::AnimationManager::forRoot(node.get()), nullptr);
  EXPECT_TRUE(stage::AnimationManager::forRoot(node.get())->hasTimeline("enter"));

  // Buttons: the bound one acts, the unknown one shows and does nothing.
  runScene()->addChild(screen);
  director()->getTouchDispatcher()->tap(stage::Point(100, 100));
  // The second tap lands on the button whose handler name is unknown; okTaps staying at 1 shows
  // that it does not fall through to onOk.
  director()->getTouchDispatcher()->tap(stage::Point(300, 100));
  EXPECT_EQ(screen->okTaps, 1);
  EXPECT_TRUE(log.contains("menu handler \"onStray\" is not resolved by its target"));
  // Asked for another target, the screen binds nothing.
  EXPECT_FALSE(screen->assignMember(director()->getRunningScene(), "title", nullptr));
  EXPECT_EQ(screen->resolveMenuHandler(director()->getRunningScene(), "onOk"), nullptr);
}

TEST_F(ScreenPatternTest, FactoryAddsTheSharedViewsAtTheirDepths) {
  TestScreen* screen = openTestScene();
  ASSERT_NE(screen, nullptr);
  stage::Scene* scene = director()->getRunningScene();
  ASSERT_NE(dynamic_cast<GotoTestView*>(scene), nullptr);

  // One row for each node that createTestScene() adds, with the depth and visibility asked for
  // there; a change in the factory has to be repeated here.
  struct Expected {
    stage::Node* node;
    int z;
    bool visible;
  };
  const Expected expected[] = {
      {screen, 0, true},
      {gm->getPlayerInfoView(), 10, true},
      {gm->getCardInfoView(), 20, false},
      {gm->getCardBagView(), 10, true},
      {gm->getBlackLayerView(), 10, false},
      {gm->getConnectWaitingView(), 99, true},
  };
  for (const Expected& e : expected) {
    ASSERT_NE(e.node, nullptr);
    EXPECT_EQ(e.node->getParent(), scene) << e.node->kind();
    EXPECT_EQ(e.node->getZOrder(), e.z) << e.node->kind();
    EXPECT_EQ(e.node->isVisible(), e.visible) << e.node->kind();
  }
  // The screen and five shared views make 6, so a view added twice or one not listed above would
  // show.
  EXPECT_EQ(scene->getChildrenCount(), 6u);
  EXPECT_TRUE(gm->getConnectWaitingView()->isShown());
  EXPECT_NE(dynamic_cast<TestPlayerFrame*>(gm->getPlayerInfoView()), nullptr);
  EXPECT_EQ(screen->getAnimationManager(), stage::AnimationManager::forRoot(screen));

  // On stage: the current view, its screen code and view type, its first step, its update.
  EXPECT_EQ(gm->getCurrentView(), screen);
  EXPECT_EQ(gm->m_screenCode, 6);
  EXPECT_EQ(gm->m_viewType, 13);
  EXPECT_EQ(screen->entered, 1);
  director()->step(1.0 / 60);
  // More than zero and not an exact count, so it does not matter whether the step(0) of the
  // opening already gave an update.
  EXPECT_GT(screen->updates, 0);
  ghtest::deliverReply(GH::GetMission_res());
  EXPECT_EQ(screen->missions, 1);
}

TEST_F(ScreenPatternTest, LeavingScreenLetsGoOfItsMembersObserversAndTheCurrentView) {
  TestScreen* first = openTestScene();
  // Without this reference the first screen could be freed with its scene, and the checks below
  // would read freed memory.
  RefPtr<TestScreen> keep(first);
  TestScreen* second = openTestScene();  // opening the same screen again builds a new one
  ASSERT_NE(second, first);
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_EQ(gm->getCurrentView(), second);
  EXPECT_FALSE(first->m_title);
  EXPECT_FALSE(first->m_okButton);
  EXPECT_EQ(first->getChildrenCount(), 0u);
  EXPECT_EQ(gm->m_screenCode, 6);  // written by the second one after the first set it back
  // Taken after the switch, so any further update of the screen that has left would show as a
  // difference.
  const int updates = first->updates;
  director()->step(1.0 / 60);
  EXPECT_EQ(first->updates, updates);
  ghtest::deliverReply(GH::GetMission_res());
  EXPECT_EQ(first->missions, 0);
  EXPECT_EQ(second->missions, 1);

  // A screen leaving while another view is current leaves that view alone; leaving while it is still
  // the current view, it clears it.
  stage::Layer* popup = stage::Layer::create();
  // Puts another view in the place of the second screen while that screen is still on stage. When
  // it then leaves, the popup stays current but the screen code still goes back to -1: the two are
  // undone independently.
  gm->setCurrentView(popup);
  director()->reset();
  EXPECT_EQ(gm->getCurrentView(), popup);
  EXPECT_EQ(gm->m_screenCode, -1);
  TestScreen* third = openTestScene();
  ASSERT_EQ(gm->getCurrentView(), third);
  director()->reset();
  EXPECT_EQ(gm->getCurrentView(), nullptr);
}

TEST_F(ScreenPatternTest, ScreenThatNeverCameOnStageLeavesNoObserver) {
  stage::NotificationCenter* centre = stage::NotificationCenter::getInstance();
  // Compared with a starting count and not with zero, so observers registered elsewhere do not
  // disturb the test.
  const int before = centre->observerCount("GH.GetMission_res");
  {
    RefPtr<TestScreen> screen = TestScreen::create();
    EXPECT_EQ(centre->observerCount("GH.GetMission_res"), before + 1);
    // create() leaves a reference in the autorelease pool. Draining it makes the local RefPtr the
    // last owner, so the screen is destroyed at the closing brace and its observer must go with
    // it.
    stage::AutoreleasePool::current().drain();
  }
  EXPECT_EQ(centre->observerCount("GH.GetMission_res"), before);
  TestScreen::failInit = true;
  EXPECT_EQ(TestScreen::create(), nullptr);
  // The failed screen may still be held by the pool; draining lets it go before the observers are
  // counted.
  stage::AutoreleasePool::current().drain();
  EXPECT_EQ(centre->observerCount("GH.GetMission_res"), before);
}

TEST_F(ScreenPatternTest, FileWithoutANodeLeavesTheRunningScene) {
  TestScreen* screen = openTestScene();
  stage::Scene* running = director()->getRunningScene();
  stage::LogCapture log;
  RefPtr<GotoTestView> factory = SceneFactory::make<GotoTestView>();
  EXPECT_EQ(factory->createTestScene("brokenScreen.ccbi"), nullptr);
  EXPECT_EQ(factory->createTestScene("absentScreen.ccbi"), nullptr);
  // Carries out any switch that was asked for, so a wrong call of show() after a failed read would
  // be seen in the next check.
  director()->step(0);
  EXPECT_EQ(director()->getRunningScene(), running);
  EXPECT_EQ(factory->getChildrenCount(), 0u);
  EXPECT_EQ(gm->getPlayerInfoView()->getParent(), running);  // the shared views stayed too
  EXPECT_EQ(gm->getCurrentView(), screen);
  EXPECT_TRUE(log.contains("scene file \"absentScreen.ccbi\" gave no node; the running scene stays"));
}

// The shared player frame moves into each new scene: it belongs to the new scene once the switch
// has happened, and its observers, registered each time it comes on stage, receive a reply once.
TEST_F(ScreenPatternTest, SharedPlayerFrameMovesWithTheScenesAndHearsEachReplyOnce) {
  // Declared before the message center, which holds a plain pointer to it; locals are destroyed in
  // reverse order, so the transport outlives the local reference.
  QueueTransport transport;
  // adopt() takes over the reference that new created. Adding another one would keep the object
  // alive for good.
  RefPtr<MessageCenter> centre = RefPtr<MessageCenter>::adopt(new MessageCenter(&transport));
  gm->m_messageCenter = centre;

  openTestScene();
  auto* frame = dynamic_cast<TestPlayerFrame*>(gm->getPlayerInfoView());
  ASSERT_NE(frame, nullptr);
  stage::Scene* first = director()->getRunningScene();
  EXPECT_EQ(frame->getParent(), first);

  // Built by hand and not with openTestScene(), to look at the time between building the scene and
  // switching to it.
  RefPtr<GotoTestView> next = SceneFactory::make<GotoTestView>();
  {
    stage::LogCapture quiet;
    next->createTestScene();
  }
  // Built, not yet switched: the frame waits in the new scene, off stage.
  EXPECT_EQ(frame->getParent(), next.get());
  EXPECT_FALSE(frame->isRunning());
  EXPECT_EQ(director()->getRunningScene(), first);
  for (stage::Node* child : first->getChildren()) EXPECT_NE(child, frame);

  director()->step(0);
  EXPECT_EQ(director()->getRunningScene(), next.get());
  EXPECT_TRUE(frame->isRunning());
  int frames = 0;
  // Counts the matches instead of stopping at the first, so a frame added twice to the scene would
  // give 2.
  for (stage::Node* child : next->getChildren()) frames += child == frame;
  EXPECT_EQ(frames, 1);

  GH::updatePlayerStatus_res status;
  status.set_ret(1);
  status.set_strengthnum(20);
  status.set_recover(125);
  transport.frames.push_back(ghtest::encodeFrame(status));
  director()->step(1.0 / 60);  // the frame's update pumps the reply
  // A second step with an empty queue: the count must stay at 1, so a reply delivered again would
  // be noticed.
  director()->step(1.0 / 60);
  EXPECT_EQ(frame->statusReplies, 1);
  // The frame has entered the stage twice by now, once in each scene. One observer means that the
  // first registration was removed when the frame left the first scene.
  EXPECT_EQ(stage::NotificationCenter::getInstance()->observerCount("GH.updatePlayerStatus_res"), 1);

  director()->reset();
  EXPECT_EQ(stage::NotificationCenter::getInstance()->observerCount("GH.updatePlayerStatus_res"), 0);
  // The manager's reference has to go before the test ends, because the message center points to
  // the local transport.
  gm->m_messageCenter.reset();
}

// The scene files of the shared views bind what their screens keep.
class SharedViewSceneFiles : public stage_test::StageTest {};

TEST_F(SharedViewSceneFiles, BindWhatTheirScreensKeep) {
  stage::FileUtils::getInstance()->setResourceRoot(GH_RESOURCES_DIR);
  // Pairs each name with the same node kind; a bindings list that needs several kinds is built
  // from several such lists.
  auto members = [](const std::vector<std::string>& names, const char* kind) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& n : names) out.emplace_back(n, kind);
    return out;
  };
  // The first list is taken by value and extended, so calls can be nested: join(join(labels,
  // sprites), menus) gives one list in that order.
  auto join = [](std::vector<std::pair<std::string, std::string>> a,
                 const std::vector<std::pair<std::string, std::string>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };

  stage::SceneBindings frame;
  frame.members = join(join(join(members({"playerName", "playerLevel", "playerTitle", "playerCardNum",
                                          "playerHP", "playerExp", "playerStp", "playerMoney",
                                          "playerDragonStone", "labelMinute", "labelSecond", "friendPP"},
                                         "LabelTTF"),
                                 members({"playerFrame", "playerHP_casting", "playerExp_casting",
                                          "playerSTP_casting", "SPnum", "iconFriendRequest", "iconFriendPP"},
                                         "Sprite")),
                            members({"menuMain", "menuCardBag"}, "Menu")),
                       members({"buttonExit", "buttonUser", "typeExit", "typeUser"}, "Node"));
  frame.menuHandlers = {
      "gotoHomepage",      "gotoQuest",        "openCardMenu",  "openSystemMenu",     "gotoGetCard",
      "gotoFriend",        "gotoPlatformGift", "gotoCardTeam",  "gotoCardRevolution", "openCardBag",
      "gotoCardPicture",   "gotoSPSkill",      "systemSetting", "gameHelp",           "buyStone",
      "gotoRecruitNotice", "exitGame"};
  // The report is text, empty when file and bindings agree. Comparing it with "" and not just
  // testing a flag puts the mismatches into the failure message.
  EXPECT_EQ("", stage::SceneValidator::report("playerinformation.ccbi", frame));

  stage::SceneBindings bag;
  bag.members = join(
      join(join(members({"dragon_background", "lightpoint", "oneclicksell_type", "sell_type",
                         "typeSellDisable", "cancel_type", "type_sure", "type_sure_disable", "type_return",
                         "cardteamCost", "replaceCardInformation", "cardbagFrame", "sortBg"},
                        "Sprite"),
                members({"oneclicksell", "button_sell", "button_cancel", "buttonSure", "buttonReturn",
                         "cardSort", "teamAll", "teamBlue", "teamRed", "teamGreen"},
                        "MenuItem")),
           members({"cardNumber", "resourceCardNumber", "cardteamCostNumber", "cardName", "cardLevel",
                    "cardHP", "cardAttack", "cardDefense", "cardSkill"},
                   "LabelTTF")),
      members({"bagMenu", "cardteamMenu", "cardsortMenu"}, "Menu"));
  bag.menuHandlers = {"one_click_sell", "sellcard", "cancel_sell", "cardSort", "cardSortSelect", "teamAll",
                      "teamBlue",       "teamRed",  "teamGreen",   "sure",     "return"};
  EXPECT_EQ("", stage::SceneValidator::report("cardbag.ccbi", bag));

  stage::SceneBindings detail;
  detail.members =
      join(join(members({"number_level", "number_HP", "number_attack", "number_defense", "number_cost",
                         "card_name", "cardskill", "skill_describtion", "cardMaxLevel", "typeNeedExp"},
                        "LabelTTF"),
                members({"button_cancel", "button_card_sell", "button_card_revolution", "button_card_replace",
                         "button_cancel_middle", "buttonClose", "buttonOK"},
                        "MenuItem")),
           join(members({"type_cancel", "sell_type", "type_sell_disable", "type_revolution",
                         "typeCardReplace", "type_cancel_middle", "typeClose", "typeOK"},
                        "Sprite"),
                members({"cardviewMenu"}, "Menu")));
  detail.menuHandlers = {"cardViewClose", "gotoCardRevolution", "cardReplace", "cardSell", "buttonOK"};
  EXPECT_EQ("", stage::SceneValidator::report("cardview.ccbi", detail));

  // This view keeps no members and no handlers, so it is checked against empty bindings.
  EXPECT_EQ("", stage::SceneValidator::report("actionConnection.ccbi", stage::SceneBindings()));

  // What the screens read beyond the bindings: timelines, the bag's tag-999 node and sort keys.
  stage::LogCapture quiet;
  // A plain layer loader is enough here, since only the nodes and timelines of the file are looked
  // at, not the screen's own members.
  RefPtr<stage::Node> frameNode = ClassFactory::produceViewNode("playerinformation.ccbi", "PlayerInformation",
                                                                stage::LayerLoader::create());
  ASSERT_TRUE(frameNode);
  for (const char* timeline : {"openCardMenu", "closeCardMenu", "openSystemMenu", "closeSystemMenu"})
    EXPECT_TRUE(stage::AnimationManager::forRoot(frameNode.get())->hasTimeline(timeline)) << timeline;
  RefPtr<stage::Node> bagNode =
      ClassFactory::produceViewNode("cardbag.ccbi", "CardBag", stage::LayerLoader::create());
  ASSERT_TRUE(bagNode);
  for (const char* timeline : {"card_sort_inside", "card_sort_outside"})
    EXPECT_TRUE(stage::AnimationManager::forRoot(bagNode.get())->hasTimeline(timeline)) << timeline;
  EXPECT_NE(bagNode->getChildByTag(999), nullptr);
  stage::Node* sortMenu = stage::inspect::findByName(bagNode.get(), "cardsortMenu");
  ASSERT_NE(sortMenu, nullptr);
  std::vector<int> keys;
  for (stage::Node* item : sortMenu->getChildren()) keys.push_back(item->getTag());
  // Comparing whole vectors checks the order as well: the children must carry the tags 1 to 7 in
  // sequence, with none missing, repeated or added.
  EXPECT_EQ(keys, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  RefPtr<stage::Node> sign = ClassFactory::produceViewNode("actionConnection.ccbi");
  ASSERT_TRUE(sign);
  EXPECT_TRUE(stage::AnimationManager::forRoot(sign.get())->hasTimeline("actionConnection"));
}

}  // namespace
