#pragma once
// The home screen, the hub from which the dungeons, events, missions, gift bag, achievements, bulletin
// board, stone shop and special events are opened (the player frame in its scene opens the rest).
// Read from "homePage.ccbi" (loader "homePage") by GotoHomeView, anew for every visit.
//
// Coming on stage it asks for the home's friend list (kind 3); GameManager then asks for the home
// summary (UpdateIndex_res), which refreshes the player record, the home counters, the notice badges,
// the player frame and the ticker's bulletins, and builds the friend carousel once. The login-award
// panel and then the consecutive-login calendar appear over the home mask (HomeTouch) at most once per
// process run. The news ticker shows the server's bulletins first (a pushed one before the others),
// then random tips. The bulletin board opens on request; the free-stamina button collects the daily
// stamina. Each button ignores a press that comes less than 3 s after its last accepted one.
//
// It takes the home's friend traffic (FriendTrafficRoute): after a failed list it builds the carousel,
// and a friend with a message shows the missions button. The other screens are opened by name
// (ScreenLinks); the carousel comes from its registered maker (FriendRingLink).

#include <string>

#include "core/ClickGuard.h"
#include "core/FriendLinks.h"
#include "core/GameScreen.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "home/HomeRules.h"
#include "net/GameStateLink.h"

namespace GH {
class getStaticBulletin_res;
class getDynamicBulletin_res;
class UpdateIndex_res;
class GetFreeVitality_res;
class FriendDetail_res;
}  // namespace GH

class HomeTouch;

class HomeLayer : public GameScreen, public FriendTrafficRoute, public FriendDetailOpener {
 public:
  static constexpr int kMenuPriority = -26;
  static constexpr int kTouchPriority = -1;  // the home's own touches, once the carousel is built
  static constexpr int kBackgroundZ = -2;
  static constexpr int kRingZ = -1;
  static constexpr int kPopupZ = 12;                 // gift bag, bulletin board, the moved award panel
  static constexpr int kCalendarZ = 200;             // on the mask, when the home comes on stage
  static constexpr int kCalendarAfterAwardZ = 2000;  // on the mask, after the award panel
  static constexpr float kTickerFirstDelay = 1.0f;
  static constexpr float kTickerInterval = 8.0f;
  // The bulletin board is read up to this many bulletins (the server posts a few at a time).
  static constexpr int kMaxBulletins = 50;
  static constexpr float kTickerStartX = 800;
  static constexpr float kTickerTravel = -1000;

  static HomeLayer* create() { return createScreen(new HomeLayer()); }
  const char* kind() const override { return "HomeLayer"; }

  // --- buttons
  void questButtonCallBack(stage::Ref* sender);          // "buttonDungeon": room type 1, quests
  void questActivityButtonCallBack(stage::Ref* sender);  // "dungeonActivity": room type 3, quests
  void arenaButtonCallBack(stage::Ref* sender);          // "buttonArena": quests, room type kept
  void activeButtonCallBack(stage::Ref* sender);         // "buttonActivity": asks for the bulletins
  void messionButtonCallBack(stage::Ref* sender);        // "buttonMessage": the missions
  void giftButtonCallBack(stage::Ref* sender);           // "buttonGift": the gift bag
  void achievementButtonCallBack(stage::Ref* sender);    // "buttonAchievement": the achievements
  void getGiftButtonCallBack(stage::Ref* sender);        // "buttonGet": closes the award panel
  void gotoStoneCallBack(stage::Ref* sender);            // "buyStone": the stone shop
  void freevitalityClick(stage::Ref* sender);            // "buttonStp": asks for the free stamina
  void specialEventClickCallBack(stage::Ref* sender);    // "buttonSpEvent": the special events

  // --- replies, observed from creation until the home leaves the stage
  void getContentCallBack(const GH::getStaticBulletin_res& reply);
  void getDynamicNoticeCallBack(const GH::getDynamicBulletin_res& reply);
  void getCurrentStateCallBack(const GH::UpdateIndex_res& reply);
  void freevitalityClickCallBack(const GH::GetFreeVitality_res& reply);

  // --- for the home's popups and the friend traffic
  // The open gift-bag popup leaves its parent.
  void deleteReward();
  // Shows "buttonMessage".
  void hasMessage();
  // While the carousel is still to be built: builds it (when a maker is registered), turns the
  // home's touches on and lifts a shown award panel above the mask; once only.
  void addFightList();

  // --- badges and numbers of the summary: each badge shows exactly when its count is above 0
  void setAchieveState(int count);  // also GameManager's claimable achievements
  void setFightState(int count);
  void setGiftState(int count);
  void setNoticeState(int count);
  void setMissionState(int mainMissions, int dailyMissions);  // either above 0
  void setStoneNumber(int stones);
  void setFightingCapabity(int capacity);

  // The ticker's step: reschedules itself every 8 s, shows the next text and runs it across.
  void NoticeRolled(float dt);
  void update(float dt) override;

  // --- FriendTrafficRoute (the home takes only its own list)
  void friendListForFriendsScreen(const GH::GetFriendBag_res&) override {}
  void friendListForHome(const GH::GetFriendBag_res& reply) override;
  void friendMessageForFriendList(int) override {}
  void friendMessageForChat(int) override {}

  // The home's touch began records the start point and claims the touch (the carousel drags it);
  // its moves and end go to the carousel, once there is one.
  bool onTouchBegan(stage::Touch* touch) override;
  void onTouchMoved(stage::Touch* touch) override;
  void onTouchEnded(stage::Touch* touch) override;

  // --- the carousel's profiles: the popup over the home mask, the home's touches off until its close
  void getfriendDetailCallBack(const GH::FriendDetail_res& reply);
  void friendDetailClosed() override;
  // The rank index of the player's own cell.
  void setMyRanking(int index) { m_myRanking = index; }
  int getMyRanking() const { return m_myRanking; }
  void onExit() override;

  // --- state, for tests
  bool isCarouselPending() const { return m_carouselPending; }
  bool isAwardPanelShown() const { return m_awardPanelShown; }
  const NoticeTicker& getTicker() const { return m_ticker; }
  stage::Node* getGiftPopup() const { return m_giftPopup.get(); }
  stage::Layer* getRing() const { return m_ring.get(); }
  // The home mask of this home's scene (tag 99), or null.
  HomeTouch* getMask() const;

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  HomeLayer() = default;

  void openQuests();
  // The calendar over the mask at that depth (the mask shown, touching); false when it cannot be made.
  bool showCalendar(int z);
  void moveLoadGift(stage::Node* parent, int z);
  stage::Point popupPosition(float tallY, float shortY) const;

  NoticeTicker m_ticker;
  bool m_carouselPending = true;
  int m_myRanking = 0;
  bool m_awardPanelShown = false;
  stage::Point m_touchStart;
  stage::RefPtr<stage::Node> m_giftPopup;
  stage::RefPtr<stage::Layer> m_ring;

  ClickGuard m_dungeonGuard;
  ClickGuard m_activityDungeonGuard;
  ClickGuard m_arenaGuard;
  ClickGuard m_bulletinGuard;
  ClickGuard m_missionGuard;
  ClickGuard m_giftGuard;
  ClickGuard m_achievementGuard;
  ClickGuard m_getGiftGuard;
  ClickGuard m_stoneGuard;
  ClickGuard m_staminaGuard;
  ClickGuard m_specialEventGuard;

  stage::RefPtr<stage::LabelTTF> m_playerFightNumber;
  stage::RefPtr<stage::MenuItemImage> m_buttonActivity;
  stage::RefPtr<stage::MenuItemImage> m_buttonMessage;
  stage::RefPtr<stage::MenuItemImage> m_buttonGift;
  stage::RefPtr<stage::MenuItemImage> m_buttonAchievement;
  stage::RefPtr<stage::MenuItemImage> m_buttonStp;
  stage::RefPtr<stage::MenuItemImage> m_buttonSpEvent;
  stage::RefPtr<stage::Sprite> m_backgroundDragon;
  stage::RefPtr<stage::Menu> m_modeMenu;
  stage::RefPtr<stage::Menu> m_functionMenu;
  stage::RefPtr<stage::Sprite> m_backgroundMessage;
  stage::RefPtr<stage::LabelTTF> m_message;
  stage::RefPtr<stage::Sprite> m_loadGift;
  stage::RefPtr<stage::Sprite> m_iconStone;
  stage::RefPtr<stage::Sprite> m_frameStone;
  stage::RefPtr<stage::LabelTTF> m_typeStone;
  stage::RefPtr<stage::LabelTTF> m_typeGold;
  stage::RefPtr<stage::LabelTTF> m_typeFriend;
  stage::RefPtr<stage::LabelTTF> m_stone;
  stage::RefPtr<stage::Sprite> m_iconNotice;
  stage::RefPtr<stage::Sprite> m_iconFriendFight;
  stage::RefPtr<stage::Sprite> m_iconGift;
  stage::RefPtr<stage::Sprite> m_iconQuest;
  stage::RefPtr<stage::Sprite> m_iconAchieve;
  stage::RefPtr<stage::LabelTTF> m_playerDragonStone;
};

using HomeLayerLoader = ScreenLoader<HomeLayer>;

// The home scene: the home, the player frame (10), the card detail (20, hidden), the waiting overlay
// (99, shown until the summary arrives) and a new home mask (12, tag 99).
class GotoHomeView : public SceneFactory {
 public:
  void createHomeScene();
};
