// The player frame over the shipped resources: its setters, bars, badges and title, its buttons in
// and out of course mode, its sub-menus, the stamina countdown, and its moves from scene to scene.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ScreenRegistry.h"
#include "core/GameManager.h"
#include "core/ScreenLinks.h"
#include "engine/AnimationManager.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/Probe.h"
#include "engine/ProgressTimer.h"
#include "engine/SceneValidator.h"
#include "engine/SoundEngine.h"
#include "engine/TouchDispatcher.h"
#include "engine/UserDefault.h"
#include "home/PlayerInforScreen.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"
#include "support/Delivery.h"
#include "support/RecordingTransport.h"
#include "support/screen_fixture.h"

namespace {

// A scene of the player frame alone.
class FrameScene : public SceneFactory {
 public:
  // Nothing but the frame is added, so whatever a test finds, taps or counts in this scene belongs
  // to it.
  void build() {
    addPlayerFrame(10);
    show();
  }
};

// The game manager owns one frame that moves from scene to scene. Helpers therefore ask the
// manager for it each time and search below it, not through the whole scene.
class FrameTest : public ghtest::ScreenTest {
 protected:
  // A new scene with the frame, on stage after one frame.
  PlayerInforScreen* openFrameScene() {
    stage::LogCapture quiet;
    SceneFactory::make<FrameScene>()->build();
    step();
    return frame();
  }
  PlayerInforScreen* frame() const { return dynamic_cast<PlayerInforScreen*>(gm->getPlayerInfoView()); }
  std::string text(const std::string& name) const {
    return stage::inspect::textOf(stage::inspect::findByName(gm->getPlayerInfoView(), name));
  }
  // The name has to exist in the frame, as the node found is used without a null check.
  bool shown(const std::string& name) const {
    return stage::inspect::findByName(gm->getPlayerInfoView(), name)->isVisible();
  }
  // The stamina and the seconds until the next recovery travel together. A negative ret makes the
  // frame ignore both.
  void statusReply(int ret, int stamina, int recover) {
    GH::updatePlayerStatus_res reply;
    reply.set_ret(ret);
    reply.set_strengthnum(stamina);
    reply.set_recover(recover);
    ghtest::deliverReply(reply);
  }
  // Every scene name the frame opens goes to the journal instead of a factory.
  std::vector<std::string> recordOpeners() {
    // Call this before the buttons are pressed, since an opener left in place would build its real
    // scene. Each lambda copies the name pointer, so it still names its own scene after the loop
    // has moved on.
    for (const char* name :
         {ScreenLinks::kHomeScene, ScreenLinks::kQuestScene, ScreenLinks::kCardDrawScene,
          ScreenLinks::kFriendScene, ScreenLinks::kCardTeamScene, ScreenLinks::kCardUpgradeScene,
          ScreenLinks::kCardBagScene, ScreenLinks::kCardBookScene, ScreenLinks::kSpEquipScene,
          ScreenLinks::kSettingScene, ScreenLinks::kHelpScene, ScreenLinks::kStoneShopScene,
          ScreenLinks::kRecruitScene})
      ScreenLinks::setSceneOpener(name, [this, name] { opened.push_back(name); });
    // The popup maker has to return a real node, because the frame adds it as a child. The name
    // lets a test find it there.
    ScreenLinks::setPopupMaker(ScreenLinks::kGiftCodePopup, [this] {
      opened.push_back("giftCode");
      stage::Node* popup = stage::Node::create();
      popup->setName("giftPopup");
      return popup;
    });
    // This is a copy made before any button was pressed. Later openings reach only the member, so
    // tests read opened itself.
    return opened;
  }

  std::vector<std::string> opened;
};

TEST_F(FrameTest, ItsSceneFileBindsEveryNameOfItsTables) {
  // The frame is made directly and kept off stage, since only its binding table is compared with
  // the scene file.
  stage::RefPtr<PlayerInforScreen> frame(PlayerInforScreen::create());
  EXPECT_EQ("", stage::SceneValidator::report("playerinformation.ccbi", frame->sceneBindings()));
}

TEST_F(FrameTest, EachButtonPlaysItsSoundAndOpensItsDestinationUnlessTheCourseHoldsIt) {
  struct Row {
    const char* button;
    std::string opens;  // the scenes opened, the menu opened, or nothing
    bool heldInCourse;  // in course mode only the sound
    bool closesMenu;
  };
  const Row rows[] = {
      {"gotoHomepage", "home", true, true},
      {"gotoQuest", "quest", true, true},
      {"openCardMenu", "card menu", true, false},
      {"openSystemMenu", "system menu", true, false},
      {"gotoGetCard", "cardDraw", true, true},
      {"gotoFriend", "friends", true, true},
      {"gotoPlatformGift", "home giftCode", true, true},
      {"gotoCardTeam", "cardTeam", false, false},
      {"gotoCardRevolution", "cardUpgrade", false, false},
      {"openCardBag", "cardBag", false, true},
      {"gotoCardPicture", "cardBook", false, true},
      {"gotoSPSkill", "spEquip", false, true},
      {"systemSetting", "setting", false, true},
      {"gameHelp", "help", false, true},
      {"buyStone", "stoneShop", false, false},
      {"gotoRecruitNotice", "recruit", false, false},
  };
  recordOpeners();
  PlayerInforScreen* f = openFrameScene();
  // A flag of 0 means course mode and 1 means normal play. Both passes run over the same table, so
  // each button is checked held and free.
  for (int course : {1, 0}) {
    gm->m_courseFlag = course;
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(r.button) + (course == 0 ? " in course mode" : ""));
      const bool menuButton = r.opens.find("menu") != std::string::npos;
      // Every button starts from a closed menu, so the state left by the one before it cannot
      // count as its own effect.
      f->closeMenuSecond();
      if (course == 1 && !menuButton) f->openCardMenu(nullptr);  // shows whether the button closes it
      opened.clear();
      // Cleared for each button, so the first call recorded afterwards is that button's own sound.
      // The sound is expected in course mode too, even where the button does nothing else.
      stage::SoundEngine::getInstance()->reset();
      // The handler is found by name and called directly, so this test covers what a button does
      // and not whether a finger can reach it.
      const stage::SelNotify handler = f->resolveMenuHandler(f, r.button);
      ASSERT_NE(nullptr, handler);
      {
        stage::LogCapture quiet;
        (f->*handler)(nullptr);
      }
      ASSERT_FALSE(stage::SoundEngine::getInstance()->calls().empty());
      EXPECT_EQ(0u, stage::SoundEngine::getInstance()->calls().front().find("playEffect ui_button.mp3"));
      std::string effect;
      // Names are joined in the order they were opened. "home giftCode" therefore says that the
      // gift button goes to the home scene first and only then makes the popup.
      for (const std::string& name : opened) effect += (effect.empty() ? "" : " ") + name;
      // The test itself opened the card menu for ordinary buttons, so an open card menu counts as
      // an effect for the two menu buttons only. The test opens no system menu, so that one needs
      // no such condition.
      if (f->getMenuState() == PlayerInforScreen::kCardMenuOpen && menuButton) effect = "card menu";
      if (f->getMenuState() == PlayerInforScreen::kSystemMenuOpen) effect = "system menu";
      EXPECT_EQ(course == 0 && r.heldInCourse ? std::string() : r.opens, effect);
      if (course == 1 && !menuButton) {
        EXPECT_EQ(r.closesMenu, f->getMenuState() == PlayerInforScreen::kMenuClosed);
      }
    }
  }
  // The gift code: its popup on the frame at z 12, the frame taking touches at -129.
  gm->m_courseFlag = 1;
  f->gotoGiftBag(nullptr);
  stage::Node* popup = f->getChildByName("giftPopup");
  ASSERT_NE(nullptr, popup);
  EXPECT_EQ(12, popup->getZOrder());
  EXPECT_EQ(stage::Point(310, 600), popup->getPosition());
  EXPECT_EQ(PlayerInforScreen::kGiftPopupPriority, f->getTouchPriority());
  EXPECT_TRUE(f->isTouchEnabled());
}

TEST_F(FrameTest, TheOpenBagButtonResetsTheBagAndTheExitButtonEndsTheLoop) {
  recordOpeners();
  PlayerInforScreen* f = openFrameScene();
  // Both values differ from the ones expected below, so the checks fail if the bag button does not
  // reset them.
  gm->m_viewType = 5;
  gm->m_keepSelectionFlag = 1;
  f->openCardBag(nullptr);
  EXPECT_EQ(0, gm->m_viewType);
  EXPECT_EQ(-1, gm->m_keepSelectionFlag);
  f->exitButtonCallBack(nullptr);
  // The exit takes effect when the loop runs its next frame, hence the step before the check.
  step();
  EXPECT_TRUE(director()->isEnded());
}

TEST_F(FrameTest, SubMenusOpenOneAtATimeAndATapOutsideOnlyClosesThem) {
  recordOpeners();
  PlayerInforScreen* f = openFrameScene();
  stage::AnimationManager* timelines = stage::AnimationManager::forRoot(f);
  ASSERT_NE(nullptr, timelines);
  f->openCardMenu(nullptr);
  EXPECT_EQ(PlayerInforScreen::kCardMenuOpen, f->getMenuState());
  EXPECT_EQ("openCardMenu", timelines->getRunningTimelineName());
  EXPECT_TRUE(f->getMenuMask()->isVisible());
  EXPECT_EQ(PlayerInforScreen::kMenuTouchPriority, f->getTouchPriority());
  // With one menu open, the other menu's button spends its press on closing it. A second press is
  // needed to open the other one, so the two are never open together.
  f->openSystemMenu(nullptr);  // only closes the card menu
  EXPECT_EQ(PlayerInforScreen::kMenuClosed, f->getMenuState());
  EXPECT_EQ("closeCardMenu", timelines->getRunningTimelineName());
  EXPECT_FALSE(f->getMenuMask()->isVisible());
  EXPECT_FALSE(f->isTouchEnabled());
  f->openSystemMenu(nullptr);
  EXPECT_EQ(PlayerInforScreen::kSystemMenuOpen, f->getMenuState());

  // A tap on the main bar while a sub-menu is open closes it and presses nothing.
  step(20);
  stage::Node* quest = stage::inspect::findByName(f, "gotoQuest");
  // The tap is taken, which is why it counts as handled, but the open menu puts the frame in front
  // of the main bar. The quest button gets nothing and the journal stays empty.
  ASSERT_TRUE(stage::inspect::tapNode(quest));
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(PlayerInforScreen::kMenuClosed, f->getMenuState());
  EXPECT_EQ("closeSystemMenu", timelines->getRunningTimelineName());
  director()->getTouchDispatcher()->tap(stage::Point(320, 500));  // with no menu open the frame takes nothing
  EXPECT_TRUE(opened.empty());

  // The sub-menu's own buttons answer before the frame.
  f->openCardMenu(nullptr);
  step();
  // Here the tap passes the frame and reaches the button, which opens the bag and also closes the
  // menu. This would fail if the frame's touch priority came before that of the sub-menu.
  ASSERT_TRUE(stage::inspect::tapNode(stage::inspect::findByName(f, "openCardBag")));
  EXPECT_EQ(std::vector<std::string>{"cardBag"}, opened);
  EXPECT_EQ(PlayerInforScreen::kMenuClosed, f->getMenuState());
}

TEST_F(FrameTest, ThePopularityTitleFromTheFileAsShippedShortOrEmpty) {
  PlayerInforScreen* f = openFrameScene();
  struct Case {
    int popularity;
    const char* title;
  };
  // Sets "Legend V" first, because the case of -1 lies below the first entry and expects that
  // title to be still there.
  f->setPlayerPnumInfo(11771);
  // A title starts at its own point value: 10 is still "Wanderer I" and 11 is already "Wanderer
  // II", as 11770 and 11771 are for the last two.
  const Case shipped[] = {{-1, "Legend V"},    {0, "Wanderer I"},    {5, "Wanderer I"},  {10, "Wanderer I"},
                          {11, "Wanderer II"}, {11770, "Legend IV"}, {11771, "Legend V"}};
  for (const Case& c : shipped) {
    f->setPlayerPnumInfo(c.popularity);
    EXPECT_EQ(c.title, text("playerTitle")) << c.popularity;
  }
  testsupport::TempDir files;
  // Ten entries with points 5, 15, 25 up to 95 and titles T0 to T9. A popularity of 20 lies
  // between 15 and 25 and gives T1, and 11771 is past the end and gives T9.
  std::string ten = "[";
  for (int i = 0; i < 10; ++i)
    ten += std::string(i ? "," : "") + "{\"point\": " + std::to_string(5 + 10 * i) + ", \"title\": \"T" +
           std::to_string(i) + "\"}";
  files.write("ten/config_Title.json", ten + "]");
  files.write("empty/config_Title.json", "");
  // The temporary directory comes first and so hides the shipped title file, while all other
  // resources are still found in the second path.
  stage::FileUtils::getInstance()->setSearchPaths({files.file("ten"), GH_RESOURCES_DIR});
  f->setPlayerPnumInfo(11771);
  EXPECT_EQ("T9", text("playerTitle"));  // the short file's last entry
  f->setPlayerPnumInfo(20);
  EXPECT_EQ("T1", text("playerTitle"));
  stage::LogCapture quiet;
  stage::FileUtils::getInstance()->setSearchPaths({files.file("empty"), GH_RESOURCES_DIR});
  f->setPlayerPnumInfo(0);
  EXPECT_EQ("T1", text("playerTitle"));  // an empty file leaves the title
  // Points the file lookup back at the shipped resources, so that nothing after this reads titles
  // from the temporary directory.
  stage::FileUtils::getInstance()->setResourceRoot(GH_RESOURCES_DIR);
}

TEST_F(FrameTest, SettersShowAndStoreTheirValuesWithBarsAndBadges) {
  playInfo& info = gm->m_playerInfo;
  // These values are set before the frame opens because it fills its bars and labels from them.
  // The totals of 0 and -1 must give an empty bar and no division by them, and 25 of 40 stamina
  // gives 62.5 percent.
  info.bagUsedSize = 40;
  info.bagMaxSize = 60;
  info.currentExp = 30;
  info.totalExp = 0;
  info.currentSP = 20;
  info.currentTotalSp = -1;
  info.currentStrength = 25;
  info.totalStrength = 40;
  PlayerInforScreen* f = openFrameScene();
  stage::Node* frameSprite = stage::inspect::findByName(f, "playerFrame");
  auto bar = [frameSprite](int tag) { return stage::inspect::percentageOf(frameSprite->getChildByTag(tag)); };
  EXPECT_EQ(0, bar(PlayerInforScreen::kExpBarTag));  // a total of 0
  EXPECT_EQ(0, bar(PlayerInforScreen::kSpBarTag));   // a total of -1
  EXPECT_EQ(62.5f, bar(PlayerInforScreen::kStaminaBarTag));
  EXPECT_EQ(stage::Point(150, 21),
            frameSprite->getChildByTag(PlayerInforScreen::kStaminaBarTag)->getPosition());
  info.totalExp = 100;
  // The bar stops at 100 percent, but the label and the stored value keep the full 150.
  f->setPlayerEXPInfo(150);
  EXPECT_EQ(100, bar(PlayerInforScreen::kExpBarTag));
  EXPECT_EQ("150/100", text("playerExp"));
  EXPECT_EQ(150, info.currentExp);

  // The argument is added to the maximum and does not replace it: 60 + 5 = 65.
  f->setPlayerBagMax(5);
  EXPECT_EQ("40/65", text("playerCardNum"));
  EXPECT_EQ(65, info.bagMaxSize);
  f->setPlayerGoldInfo(777);
  EXPECT_EQ("777", text("playerMoney"));
  EXPECT_EQ(777, info.goldNum);
  f->setPlayerNameInfo("Bo");
  EXPECT_EQ("Bo", info.name);

  // The badge shows at most 99, so 150 is cut. A count of 0 hides both the number and its icon.
  f->setLotteryState(150);
  EXPECT_EQ("99", text("friendPP"));
  EXPECT_TRUE(shown("friendPP"));
  EXPECT_TRUE(shown("iconFriendPP"));
  f->setLotteryState(0);
  EXPECT_FALSE(shown("friendPP"));
  EXPECT_FALSE(shown("iconFriendPP"));
  f->setMessageState(2);
  EXPECT_TRUE(shown("iconFriendRequest"));
  f->setMessageState(0);
  EXPECT_FALSE(shown("iconFriendRequest"));
}

TEST_F(FrameTest, TheCountdownOfAStatusReplyAsksAgainEverySecondOnceItRunsOut) {
  gm->m_playerInfo.currentStrength = 25;
  gm->m_playerInfo.totalStrength = 40;
  openFrameScene();
  EXPECT_EQ(1u, sentCount("GH.updatePlayerStatus_req"));
  // 125 seconds are left. Sixty steps make one second, so the first check reads 124 seconds, shown
  // as 2 and ":04", and four seconds later it is exactly two minutes.
  statusReply(0, 25, 125);
  EXPECT_TRUE(shown("labelMinute"));
  step(60);
  EXPECT_EQ("2", text("labelMinute"));
  EXPECT_EQ(":04", text("labelSecond"));
  step(60 * 4);
  EXPECT_EQ(":00", text("labelSecond"));
  step(60);
  EXPECT_EQ("1", text("labelMinute"));
  EXPECT_EQ(":59", text("labelSecond"));
  // From 1:59 another 119 seconds bring the countdown to zero, and that tick sends the second
  // request at once.
  step(60 * 119);
  EXPECT_EQ("0", text("labelMinute"));
  EXPECT_EQ(":00", text("labelSecond"));
  EXPECT_EQ(2u, sentCount("GH.updatePlayerStatus_req"));
  // With no reply the countdown stays at zero and every further second asks again: 2 + 3 = 5.
  step(60 * 3);
  EXPECT_EQ(5u, sentCount("GH.updatePlayerStatus_req"));  // again every second until a reply

  statusReply(-1, 40, 0);  // refused: nothing changes
  step(60);
  EXPECT_EQ(6u, sentCount("GH.updatePlayerStatus_req"));
  // Stamina 40 of 40 needs no recovery, so the 999 seconds are ignored, the labels hide and the
  // requests stop.
  statusReply(0, 40, 999);  // at the maximum: the countdown hides and stops
  EXPECT_FALSE(shown("labelMinute"));
  EXPECT_FALSE(shown("labelSecond"));
  EXPECT_EQ("40/40", text("playerStp"));
  step(60 * 3);
  EXPECT_EQ(6u, sentCount("GH.updatePlayerStatus_req"));
  // One point below the maximum is enough to start the countdown again, so reaching the maximum
  // must not end it for good.
  statusReply(0, 39, 30);  // below it again: shown again
  EXPECT_TRUE(shown("labelMinute"));
}

TEST_F(FrameTest, TheFrameMovesFromSceneToSceneKeepingItsLabels) {
  PlayerInforScreen* f = openFrameScene();
  // Gold, an open menu and a running countdown are all in place before the move. The label has to
  // survive it, while the menu has to come back closed.
  f->setPlayerGoldInfo(4321);
  f->openCardMenu(nullptr);
  statusReply(0, 10, 300);
  for (int scene = 2; scene <= 3; ++scene) {
    SCOPED_TRACE(scene);
    // The switch count proves that a new scene really came, as the frame pointer is the same
    // before and after.
    const uint64_t before = director()->getSceneSwitchCount();
    EXPECT_EQ(f, openFrameScene());
    EXPECT_NE(before, director()->getSceneSwitchCount());
    EXPECT_EQ(director()->getRunningScene(), f->getParent());
    EXPECT_EQ("4321", text("playerMoney"));
    EXPECT_EQ(PlayerInforScreen::kMenuClosed, f->getMenuState());
    EXPECT_FALSE(f->getMenuMask()->isVisible());
    // Each arrival on stage asks once, so the total equals the scene's number. The single observer
    // shows that the old registration was removed, since two would handle each reply twice.
    EXPECT_EQ(static_cast<size_t>(scene), sentCount("GH.updatePlayerStatus_req"));
    EXPECT_EQ(1, stage::NotificationCenter::getInstance()->observerCount("GH.updatePlayerStatus_res"));
  }
  // Off stage: no countdown tick and no observer.
  {
    stage::LogCapture quiet;
    // An empty scene takes the frame off stage without giving it a new place. Its timer and its
    // observer must both go, or it would keep asking while nobody sees it.
    director()->replaceScene(stage::Scene::create());
    step();
  }
  EXPECT_FALSE(f->isRunning());
  EXPECT_TRUE(stage::inspect::timersOf(f).empty());
  EXPECT_EQ(0, stage::NotificationCenter::getInstance()->observerCount("GH.updatePlayerStatus_res"));
  const size_t asked = sentCount("GH.updatePlayerStatus_req");
  // Ten seconds are enough for a countdown left running to tick and, once at zero, to ask every
  // second.
  step(600);
  EXPECT_EQ(asked, sentCount("GH.updatePlayerStatus_req"));
}

}  // namespace
