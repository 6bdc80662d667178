/*
 * Runs the home screen as a chain of requests and replies. Coming on stage asks for the friend
 * list and puts up the award panel or the calendar; the summary reply then fills the shared player
 * record, the badges and the player frame, builds the carousel if it is still pending and restarts
 * the ticker. The button handlers pass a click guard, then open another scene, send a request or
 * put a popup into the parent scene. Popups share one mask, a sibling of the home that getMask
 * looks up whenever it is needed.
 */
#include "home/HomeLayer.h"

#include <vector>

#include "core/ConfigTables.h"
#include "core/FriendHelpers.h"
#include "core/FriendRingLink.h"
#include "core/GameManager.h"
#include "core/JsonFileAnalysis.h"
#include "core/PlayingGameEffect.h"
#include "core/ScreenHelpers.h"
#include "core/ScreenLinks.h"
#include "core/ServerList.h"
#include "core/TipsLabel.h"
#include "engine/IntervalActions.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "home/ActivityGift.h"
#include "home/HomeTouch.h"
#include "home/Notice.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

namespace {

constexpr int kHomeViewType = -1;

// A label that was not bound is passed over, so callers need no null check of their own.
void setNumber(const stage::RefPtr<stage::LabelTTF>& label, int value) {
  if (label) label->setString(std::to_string(value));
}

}  // namespace

// ---- the scene

void GotoHomeView::createHomeScene() {
  stage::Node* screen = readScreen("homePage.ccbi", "homePage", HomeLayerLoader::loader());
  if (screen == nullptr) return;  // logged; the running scene stays
  addScreen(screen, 0);
  addPlayerFrame(10);
  addCardDetail(20);
  addWaitingOverlay(99, Overlay::Shown);
  // The tag matters: getMask searches the children of the home's parent for it, and without a
  // match no calendar can be shown.
  addChild(HomeTouch::create(), HomeTouch::kDepth, HomeTouch::kTag);
  show();
}

// ---- creation and the stage

bool HomeLayer::init() {
  // Six of these names come again below: here they bind the menu item itself, there the handler
  // that its press calls.
  GH_BIND_MEMBER("playerFightNumber", m_playerFightNumber);
  GH_BIND_MEMBER("buttonActivity", m_buttonActivity);
  GH_BIND_MEMBER("buttonMessage", m_buttonMessage);
  GH_BIND_MEMBER("buttonGift", m_buttonGift);
  GH_BIND_MEMBER("buttonAchievement", m_buttonAchievement);
  GH_BIND_MEMBER("buttonStp", m_buttonStp);
  GH_BIND_MEMBER("buttonSpEvent", m_buttonSpEvent);
  GH_BIND_MEMBER("backgroundDragon", m_backgroundDragon);
  GH_BIND_MEMBER("modeMenu", m_modeMenu);
  GH_BIND_MEMBER("functionMenu", m_functionMenu);
  GH_BIND_MEMBER("backgroundMessage", m_backgroundMessage);
  GH_BIND_MEMBER("message", m_message);
  GH_BIND_MEMBER("loadGift", m_loadGift);
  GH_BIND_MEMBER("iconStone", m_iconStone);
  GH_BIND_MEMBER("frameStone", m_frameStone);
  GH_BIND_MEMBER("typeStone", m_typeStone);
  GH_BIND_MEMBER("typeGold", m_typeGold);
  GH_BIND_MEMBER("typeFriend", m_typeFriend);
  GH_BIND_MEMBER("stone", m_stone);
  GH_BIND_MEMBER("iconNotice", m_iconNotice);
  GH_BIND_MEMBER("iconFriendFight", m_iconFriendFight);
  GH_BIND_MEMBER("iconGift", m_iconGift);
  GH_BIND_MEMBER("iconQuest", m_iconQuest);
  GH_BIND_MEMBER("iconAchieve", m_iconAchieve);
  GH_BIND_MEMBER("playerDragonStone", m_playerDragonStone);

  bindMenuHandler("buttonDungeon", STAGE_SEL_NOTIFY(HomeLayer::questButtonCallBack));
  bindMenuHandler("dungeonActivity", STAGE_SEL_NOTIFY(HomeLayer::questActivityButtonCallBack));
  bindMenuHandler("buttonArena", STAGE_SEL_NOTIFY(HomeLayer::arenaButtonCallBack));
  bindMenuHandler("buttonActivity", STAGE_SEL_NOTIFY(HomeLayer::activeButtonCallBack));
  bindMenuHandler("buttonMessage", STAGE_SEL_NOTIFY(HomeLayer::messionButtonCallBack));
  bindMenuHandler("buttonGift", STAGE_SEL_NOTIFY(HomeLayer::giftButtonCallBack));
  bindMenuHandler("buttonAchievement", STAGE_SEL_NOTIFY(HomeLayer::achievementButtonCallBack));
  bindMenuHandler("buttonGet", STAGE_SEL_NOTIFY(HomeLayer::getGiftButtonCallBack));
  bindMenuHandler("buyStone", STAGE_SEL_NOTIFY(HomeLayer::gotoStoneCallBack));
  bindMenuHandler("buttonStp", STAGE_SEL_NOTIFY(HomeLayer::freevitalityClick));
  bindMenuHandler("buttonSpEvent", STAGE_SEL_NOTIFY(HomeLayer::specialEventClickCallBack));

  // The friend list is not among these replies; it arrives through friendListForHome, part of the
  // FriendTrafficRoute interface.
  observe(&HomeLayer::getContentCallBack);
  observe(&HomeLayer::getDynamicNoticeCallBack);
  observe(&HomeLayer::getCurrentStateCallBack);
  observe(&HomeLayer::freevitalityClickCallBack);
  observe(&HomeLayer::getfriendDetailCallBack);

  setStageSettings(GAME_SCENE_HOME, GameManager::kHomeScreenCode, kHomeViewType);
  // Only the touch mode is set here. The home's touches are turned on later, by addFightList or
  // when a panel closes.
  setTouchMode(stage::TouchMode::OneByOne);
  m_gameManager->setCurrentView(this);
  return true;
}

void HomeLayer::onStageEntered() {
  GameManager* gm = m_gameManager;
  const playInfo& player = gm->m_playerInfo;
  scheduleUpdate();
  if (m_backgroundDragon) m_backgroundDragon->setZOrder(kBackgroundZ);
  if (m_modeMenu) m_modeMenu->setTouchPriority(kMenuPriority);
  if (m_functionMenu) m_functionMenu->setTouchPriority(kMenuPriority);
  setFightingCapabity(player.fightCapacity);
  if (MessageCenter* centre = gm->getMessageCenter()) centre->getFriendList(player.uid, 3);
  if (m_backgroundMessage) m_backgroundMessage->setVisible(true);
  if (m_message) m_message->setVisible(true);

  // The login-award panel, once per process run: the panel and the mask as the pending flag stands.
  const bool award = gm->m_loginAwardPending != 0;
  if (award) m_awardPanelShown = true;
  if (m_loadGift) m_loadGift->setVisible(award);
  // The mask follows the award in both directions, so without a pending award it is hidden and
  // takes no touches.
  if (HomeTouch* mask = getMask()) {
    mask->setVisible(award);
    mask->setTouchEnabled(award);
  }
  // Cleared once it has been read, so the next home, a new object, finds no award pending.
  gm->m_loginAwardPending = 0;

  m_ticker.setTips(HomeRules::tipsOf(JsonFileAnalysis::getInstance()->getJsonFromFile("config_Tips.json")));

  setNumber(m_typeGold, player.loginaward_money);
  setNumber(m_typeFriend, player.loginaward_friendship);
  setNumber(m_typeStone, player.loginaward_dragon_stone);
  // Only the stone part of the panel is hidden; the gold and friendship amounts stay. The stone
  // number was written just above but is not seen then.
  if (player.loginaward_ret == 0) {
    setShown(m_iconStone, false);
    setShown(m_frameStone, false);
    setShown(m_typeStone, false);
    setShown(m_stone, false);
  }

  // The calendar waits while the award panel is up. With both flags set, the panel comes first,
  // m_dailyGiftPending stays set, and getGiftButtonCallBack shows the calendar after the panel is
  // closed.
  if (!m_awardPanelShown && gm->m_dailyGiftPending != 0) showCalendar(kCalendarZ);
}

void HomeLayer::onExit() {
  // Holds this object until the function ends, because the removals and the base call below could
  // otherwise drop the last reference while members are still in use.
  stage::RefPtr<HomeLayer> keep(this);
  // moveLoadGift may have put the panel into the scene, where it is no longer a child of the home,
  // so it is taken out of whatever parent it has.
  if (m_loadGift) {
    m_loadGift->removeAllChildren();
    m_loadGift->removeFromParent();
  }
  m_giftPopup.reset();
  m_ring.reset();
  m_ticker.clear();
  setTouchEnabled(false);
  GameScreen::onExit();
}

void HomeLayer::update(float) {
  pumpReplies();
}

// Gives null when the home has no parent or the scene has no mask, so callers check the result. It
// is looked up anew each time and no pointer to it is kept.
HomeTouch* HomeLayer::getMask() const {
  stage::Node* scene = getParent();
  return scene != nullptr ? dynamic_cast<HomeTouch*>(scene->getChildByTag(HomeTouch::kTag)) : nullptr;
}

stage::Point HomeLayer::popupPosition(float tallY, float shortY) const {
  // The popups share x = 320 and differ only in height: the calendar, for example, stands at y =
  // 640 on the tall layout and at 500 on the other.
  return stage::Point(320, isTallLayout() ? tallY : shortY);
}

// ---- the award panel and the calendar

bool HomeLayer::showCalendar(int z) {
  HomeTouch* mask = getMask();
  // The mask is looked for first, so no calendar is created when there is nothing to put it on.
  ActivityGift* calendar = mask != nullptr ? CreateActivityGiftNode::createActivityGiftNode() : nullptr;
  if (calendar == nullptr) {
    stage::log("the login calendar cannot be shown: %s", mask == nullptr ? "no home mask" : "no calendar");
    return false;
  }
  mask->setVisible(true);
  mask->setTouchEnabled(true);
  calendar->setPosition(popupPosition(640, 500));
  mask->addChild(calendar, z);
  calendar->initData(m_gameManager->m_playerInfo.accumulateDays);
  // Cleared only after the calendar is up. When showCalendar fails the flag stays set, and a later
  // call can try again.
  m_gameManager->m_dailyGiftPending = 0;
  return true;
}

void HomeLayer::moveLoadGift(stage::Node* parent, int z) {
  if (!m_loadGift || parent == nullptr) return;
  stage::RefPtr<stage::Sprite> panel = m_loadGift;
  // A node has one parent at a time, so the panel is detached before it is added elsewhere. The
  // false asks for no cleanup, since the panel stays in use, and the local reference holds it in
  // between.
  if (panel->getParent() != nullptr) panel->removeFromParentAndCleanup(false);
  parent->addChild(panel.get(), z);
}

void HomeLayer::getGiftButtonCallBack(stage::Ref*) {
  playButtonSound();
  if (!m_getGiftGuard.accept()) return;
  if (m_loadGift) {
    m_loadGift->setVisible(false);
    // The hidden panel returns to the home at the depth it had, since addFightList may have lifted
    // it into the scene.
    moveLoadGift(this, m_loadGift->getZOrder());
  }
  // When the calendar takes over, the mask must stay on beneath it, hence the early return. With
  // no calendar due, or when it cannot be made, the code goes on to hide the mask and give the
  // home its touches back.
  if (m_gameManager->m_dailyGiftPending != 0 && showCalendar(kCalendarAfterAwardZ)) return;
  if (HomeTouch* mask = getMask()) {
    mask->setVisible(false);
    mask->setTouchEnabled(false);
  }
  setTouchEnabled(true);
}

// ---- the carousel and the friend list

void HomeLayer::addFightList() {
  if (!m_carouselPending) return;
  // Cleared before the maker is asked, so the carousel is tried once per home, even when no ring
  // comes back. A failed friend list and the first good summary both lead here, and whichever
  // comes second finds nothing to do.
  m_carouselPending = false;
  stage::Layer* ring = ScreenLinks::makeFriendRing();
  if (ring != nullptr) {
    m_ring = ring;
    addChild(ring, kRingZ);
    if (auto* link = dynamic_cast<FriendRingLink*>(ring)) link->addList();
    ring->setPosition(0, isTallLayout() ? 800 : 670);
  } else {
    stage::log("the home's friend carousel is not built: no carousel is registered");
  }
  setTouchMode(stage::TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setTouchEnabled(true);
  // As a child of the home, which stands at depth 0 in the scene, the panel would lie under the
  // mask; moving it to the parent brings it up to popup depth.
  if (m_loadGift && m_loadGift->isVisible()) moveLoadGift(getParent(), kPopupZ);
}

void HomeLayer::friendListForHome(const GH::GetFriendBag_res& reply) {
  if (reply.ret() < 0) {
    addFightList();  // from the friend records already held
    return;
  }
  // A good list does not build the carousel; that waits for the summary. One friend with a message
  // is enough to show the button, and further ones change nothing.
  for (const GH::FriendProperties& entry : reply.frienddata())
    if (entry.hasmessage() > 0) hasMessage();
}

void HomeLayer::hasMessage() {
  if (m_buttonMessage) m_buttonMessage->setVisible(true);
}

bool HomeLayer::onTouchBegan(stage::Touch* touch) {
  // The start point is kept because touchEnded needs it together with the end point, while
  // touchMoved works from the last two positions only.
  m_touchStart = touch->getLocation();
  return true;
}

void HomeLayer::onTouchMoved(stage::Touch* touch) {
  // The cast gives null both before the carousel exists and for a ring without this interface, so
  // such moves are dropped.
  if (auto* ring = dynamic_cast<FriendRingLink*>(m_ring.get()))
    ring->touchMoved(touch->getLocation(), touch->getPreviousLocation());
}

void HomeLayer::onTouchEnded(stage::Touch* touch) {
  if (auto* ring = dynamic_cast<FriendRingLink*>(m_ring.get()))
    ring->touchEnded(m_touchStart, touch->getLocation());
}

void HomeLayer::getfriendDetailCallBack(const GH::FriendDetail_res& reply) {
  showWaitingOverlay(false);
  // When no popup can be shown the home keeps its touches and its mask as they were; they change
  // only once the popup is there.
  if (showFriendDetail(reply, getParent(), kPopupZ, popupPosition(668, 530), this) == nullptr) return;
  setTouchEnabled(false);
  if (HomeTouch* mask = getMask()) {
    mask->setVisible(true);
    mask->setColor(stage::Color3B(255, 255, 255));
    // With opacity 0 the mask is visible to the engine but not to the player, so the profile
    // appears without dimming the home.
    mask->setOpacity(0);
  }
}

void HomeLayer::friendDetailClosed() {
  setTouchEnabled(true);
  if (HomeTouch* mask = getMask()) mask->setVisible(false);
}

// ---- the summary

void HomeLayer::getCurrentStateCallBack(const GH::UpdateIndex_res& reply) {
  GameManager* gm = m_gameManager;
  // The overlay goes before ret is checked, so a failed summary uncovers the screen too. It then
  // leaves the player record, the badges, the ticker and the pending carousel as they were.
  showWaitingOverlay(false);
  if (reply.ret() < 0) return;

  const bool freeStamina = reply.freevitality() != 0;
  if (m_buttonStp) {
    m_buttonStp->setVisible(freeStamina);
    m_buttonStp->setEnabled(freeStamina);
  }

  playInfo& player = gm->m_playerInfo;
  player.requested_ret = reply.requested_ret();
  player.message_ret = reply.message_ret();
  player.name = reply.name();
  player.level = reply.level();
  player.bagMaxSize = reply.bagmaxsize();
  player.bagUsedSize = reply.bagusedsize();
  player.totalHp = reply.totalhp();
  player.currentExp = reply.currentexp();
  player.totalExp = reply.totalexp();
  player.currentStrength = reply.currentstrength();
  player.totalStrength = reply.totalstrength();
  player.goldNum = reply.goldnum();
  player.moneyNum = reply.moneynum();
  player.currentSP = reply.currentsp();
  player.currentTotalSp = reply.currenttotalsp();
  player.mainCardId = reply.maincardid();
  if (const CardsProperties* card = gm->getCardProperty(reply.maincardid())) {
    player.headIcon = card->image_head;
  } else {
    stage::log("the summary's main card %d has no template: the head picture stays", reply.maincardid());
  }
  player.popularityNum = reply.popularitynum();
  player.playerCost = reply.playercost();
  player.fightCapacity = reply.fightcapacity();
  player.friendship = reply.friendship();

  gm->m_questRet = reply.quest_ret();
  gm->m_requestedRet = reply.requested_ret();
  gm->m_missionRet = reply.mission_ret();
  gm->m_everydayMissionRet = reply.everyday_mission_ret();

  setAchieveState(reply.achieve_ret());
  setFightState(reply.quest_ret());
  setGiftState(reply.gift_ret());
  setMissionState(reply.mission_ret(), reply.everyday_mission_ret());
  setNoticeState(reply.bulletin_ret());
  setStoneNumber(reply.moneynum());
  setFightingCapabity(reply.fightcapacity());

  // The record is filled before this point because the frame's numbers are read from it. Without a
  // player frame the record and the home's own badges are still up to date.
  if (auto* frame = dynamic_cast<PlayerFrameLink*>(gm->getPlayerInfoView())) {
    frame->setPlayerLevelInfo(player.level);
    frame->setPlayerPnumInfo(player.popularityNum);
    frame->setPlayerHPInfo(player.totalHp);
    frame->setPlayerEXPInfo(player.currentExp);
    frame->setPlayerStrengthInfo(player.currentStrength);
    frame->setPlayerSPInfo(player.currentSP);
    frame->setPlayerGoldInfo(player.goldNum);
    frame->setPlayerBagInfo(player.bagUsedSize);
    frame->setPlayerNameInfo(player.name);
    frame->setMessageState(reply.message_ret());
    // Messages and friend requests share one badge, and messages win: 3 messages and 2 requests
    // give 3, while no messages and 2 requests give 2.
    if (reply.message_ret() < 1) frame->setMessageState(reply.requested_ret());
    frame->setLotteryState(reply.lottery_ret());
  }

  m_ticker.setQueue(std::vector<std::string>(reply.bulletincontent().begin(), reply.bulletincontent().end()));
  // Only the first good summary can build the carousel; later ones just refresh the numbers and
  // the ticker.
  if (m_carouselPending) addFightList();

  // The next ticker step a second after every summary.
  unschedule(STAGE_SEL_SCHEDULE(HomeLayer::NoticeRolled));
  schedule(STAGE_SEL_SCHEDULE(HomeLayer::NoticeRolled), kTickerFirstDelay);
}

void HomeLayer::setAchieveState(int count) {
  setShown(m_iconAchieve, count > 0);
  m_gameManager->m_claimableAchievements = count;
}

void HomeLayer::setFightState(int count) {
  setShown(m_iconFriendFight, count > 0);
}

void HomeLayer::setGiftState(int count) {
  setShown(m_iconGift, count > 0);
}

void HomeLayer::setNoticeState(int count) {
  setShown(m_iconNotice, count > 0);
}

void HomeLayer::setMissionState(int mainMissions, int dailyMissions) {
  setShown(m_iconQuest, HomeRules::missionBadgeShown(mainMissions, dailyMissions));
}

void HomeLayer::setStoneNumber(int stones) {
  setNumber(m_playerDragonStone, stones);
}

void HomeLayer::setFightingCapabity(int capacity) {
  setNumber(m_playerFightNumber, capacity);
}

// ---- the ticker

void HomeLayer::NoticeRolled(float) {
  // The summary starts this step with a delay of 1 s; scheduling it again here sets the 8 s gap
  // for the steps that follow.
  schedule(STAGE_SEL_SCHEDULE(HomeLayer::NoticeRolled), kTickerInterval);
  if (!m_message) return;
  std::string text;
  // When the ticker has no text to give, the label keeps its old one and runs across again.
  if (m_ticker.next([] { return stage::Random::uniformReal(); }, &text)) m_message->setString(text);
  m_message->stopAllActions();  // a summary may start a step before the last run has ended
  m_message->setPositionX(kTickerStartX);
  // The run goes from x = 800 to -200 in 8 s, 125 points a second, and lasts exactly as long as
  // the gap between two steps.
  m_message->runAction(stage::MoveBy::create(kTickerInterval, stage::Point(kTickerTravel, 0)));
}

void HomeLayer::getDynamicNoticeCallBack(const GH::getDynamicBulletin_res& reply) {
  if (reply.ret() < 0) return;
  // The pushed text does not interrupt the run in progress; it waits in the ticker for a coming
  // step.
  m_ticker.pushFront(reply.content());
}

// ---- the bulletin board

void HomeLayer::activeButtonCallBack(stage::Ref*) {
  playButtonSound();
  if (!m_bulletinGuard.accept()) return;
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->getNotice(m_gameManager->m_playerInfo.uid);
  // The home is dimmed and its touches go off as soon as the request is sent, before there is a
  // board to show.
  setTouchEnabled(false);
  if (HomeTouch* mask = getMask()) mask->setVisible(true);
}

void HomeLayer::getContentCallBack(const GH::getStaticBulletin_res& reply) {
  if (reply.ret() < 0 || reply.bulletin_message_size() == 0) return;  // the home stays dimmed
  stage::Node* scene = getParent();
  // The new board is made before the old one is removed, so when it cannot be made the old one
  // stays. The reference lives in GameManager and so outlasts this home.
  Notice* board = scene != nullptr ? CreateNoticeNode::createNoticeNode() : nullptr;
  if (board == nullptr) return;
  // The board kept from before goes; the new one is kept in its place.
  if (stage::Node* old = m_gameManager->m_bulletinNode.get())
    if (old->getParent() != nullptr) old->removeFromParent();
  m_gameManager->m_bulletinNode = board;
  board->setPosition(popupPosition(550, 480));
  scene->addChild(board, kPopupZ);
  std::vector<Notice::Bulletin> bulletins;
  for (const auto& bulletin : readUpTo(reply.bulletin_message(), kMaxBulletins, "bulletins"))
    bulletins.push_back({bulletin.title(), bulletin.content()});
  board->showBulletins(bulletins);
}

// ---- the free stamina

void HomeLayer::freevitalityClick(stage::Ref*) {
  if (!m_staminaGuard.accept()) return;
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->FreeVitality(m_gameManager->m_playerInfo.uid);
  showWaitingOverlay(true);
}

void HomeLayer::freevitalityClickCallBack(const GH::GetFreeVitality_res& reply) {
  GameManager* gm = m_gameManager;
  // Any ret other than 0 takes the button away and shows the stamina as full, for example 50 when
  // totalStrength is 50. The server's hint below appears for either result.
  if (reply.ret() != 0) {
    if (m_buttonStp) {
      m_buttonStp->setVisible(false);
      m_buttonStp->setEnabled(false);
    }
    if (auto* frame = dynamic_cast<PlayerFrameLink*>(gm->getPlayerInfoView()))
      frame->setPlayerStrengthInfo(gm->m_playerInfo.totalStrength);
  }
  showWaitingOverlay(false);
  gm->addhint(TipsLabel::serverText(reply.content_1(), reply.highlightcontent(), reply.content_2()), nullptr,
              0);
}

// ---- the other destinations

void HomeLayer::openQuests() {
  ScreenLinks::openScene(ScreenLinks::kQuestScene);
}

void HomeLayer::questButtonCallBack(stage::Ref*) {
  // The guard comes before the sound here, so a refused press is silent; in
  // questActivityButtonCallBack the click is heard even when the press is refused.
  if (!m_dungeonGuard.accept()) return;
  playButtonSound();
  m_gameManager->m_roomType = 1;
  openQuests();
}

void HomeLayer::questActivityButtonCallBack(stage::Ref*) {
  playButtonSound();
  if (!m_activityDungeonGuard.accept()) return;
  // Set before openQuests, so the room type is in place when the quest scene opens. The arena
  // button goes to the same scene without touching it.
  m_gameManager->m_roomType = 3;
  openQuests();
}

void HomeLayer::arenaButtonCallBack(stage::Ref*) {
  playButtonSound();
  if (!m_arenaGuard.accept()) return;
  openQuests();
}

void HomeLayer::messionButtonCallBack(stage::Ref*) {
  playButtonSound();
  if (!m_missionGuard.accept()) return;
  ScreenLinks::openScene(ScreenLinks::kMissionScene);
}

void HomeLayer::giftButtonCallBack(stage::Ref*) {
  playButtonSound();
  if (!m_giftGuard.accept()) return;
  stage::Node* scene = getParent();
  stage::Node* popup = scene != nullptr ? ScreenLinks::makePopup(ScreenLinks::kGiftBagPopup) : nullptr;
  // Returning here leaves the touches and the mask alone, so the home stays usable when no popup
  // can be made.
  if (popup == nullptr) return;  // logged by the maker's registry
  popup->setPosition(popupPosition(568, 470));
  scene->addChild(popup, kPopupZ);
  m_giftPopup = popup;
  setTouchEnabled(false);
  if (HomeTouch* mask = getMask()) mask->setVisible(true);
}

void HomeLayer::deleteReward() {
  // The popup may already have left its parent; then only the reference is dropped. Calling this
  // with no popup open does nothing.
  if (m_giftPopup && m_giftPopup->getParent() != nullptr) m_giftPopup->removeFromParent();
  m_giftPopup.reset();
}

void HomeLayer::achievementButtonCallBack(stage::Ref*) {
  playButtonSound();
  // This button and the two after it each have a guard of their own, so a press accepted on one
  // does not hold back the others.
  if (!m_achievementGuard.accept()) return;
  ScreenLinks::openScene(ScreenLinks::kAchievementScene);
}

void HomeLayer::gotoStoneCallBack(stage::Ref*) {
  playButtonSound();
  if (!m_stoneGuard.accept()) return;
  ScreenLinks::openScene(ScreenLinks::kStoneShopScene);
}

void HomeLayer::specialEventClickCallBack(stage::Ref*) {
  playButtonSound();
  if (!m_specialEventGuard.accept()) return;
  ScreenLinks::openScene(ScreenLinks::kSpecialEventScene);
}
