/*
 * Shows the shared player record in labels and bars, runs the stamina countdown and opens the
 * other screens. The setters for name, level, gold, stones, bag and bar values change both the
 * record and the display, while setPlayerInfor redraws from the record it is given. Entering the
 * stage requests the player's status; the reply starts a one-second tick, and when that runs out
 * it asks again. The two sub-menus share one state, one mask and one touch claim, which
 * openSubMenu and closeMenuSecond change together. Replies are handed out from update, so it has
 * to stay scheduled.
 */
#include "home/PlayerInforScreen.h"

#include "core/ClampedMath.h"
#include "core/GameManager.h"
#include "core/JsonFileAnalysis.h"
#include "core/ScreenHelpers.h"
#include "engine/AnimationManager.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ProgressTimer.h"
#include "engine/SpriteFrameCache.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

namespace {

constexpr int kBarZ = 100;
constexpr int kCountdownZ = 199;
constexpr int kGiftPopupZ = 12;

}  // namespace

bool PlayerInforScreen::init() {
  GH_BIND_MEMBER("playerName", m_playerName);
  GH_BIND_MEMBER("playerLevel", m_playerLevel);
  GH_BIND_MEMBER("playerTitle", m_playerTitle);
  GH_BIND_MEMBER("playerCardNum", m_playerCardNum);
  GH_BIND_MEMBER("playerHP", m_playerHP);
  GH_BIND_MEMBER("playerExp", m_playerExp);
  GH_BIND_MEMBER("playerStp", m_playerStp);
  GH_BIND_MEMBER("playerMoney", m_playerMoney);
  GH_BIND_MEMBER("playerDragonStone", m_playerDragonStone);
  GH_BIND_MEMBER("playerFrame", m_playerFrame);
  GH_BIND_MEMBER("playerHP_casting", m_playerHPCasting);
  GH_BIND_MEMBER("playerExp_casting", m_playerExpCasting);
  GH_BIND_MEMBER("playerSTP_casting", m_playerSTPCasting);
  GH_BIND_MEMBER("SPnum", m_spNum);
  GH_BIND_MEMBER("menuMain", m_menuMain);
  GH_BIND_MEMBER("menuCardBag", m_menuCardBag);
  GH_BIND_MEMBER("labelMinute", m_labelMinute);
  GH_BIND_MEMBER("labelSecond", m_labelSecond);
  GH_BIND_MEMBER("iconFriendRequest", m_iconFriendRequest);
  GH_BIND_MEMBER("friendPP", m_friendPP);
  GH_BIND_MEMBER("iconFriendPP", m_iconFriendPP);
  GH_BIND_MEMBER("buttonExit", m_buttonExit);
  GH_BIND_MEMBER("buttonUser", m_buttonUser);
  GH_BIND_MEMBER("typeExit", m_typeExit);
  GH_BIND_MEMBER("typeUser", m_typeUser);

  bindMenuHandler("gotoHomepage", STAGE_SEL_NOTIFY(PlayerInforScreen::gotoHomepage));
  bindMenuHandler("gotoQuest", STAGE_SEL_NOTIFY(PlayerInforScreen::gotoQuest));
  bindMenuHandler("openCardMenu", STAGE_SEL_NOTIFY(PlayerInforScreen::openCardMenu));
  bindMenuHandler("openSystemMenu", STAGE_SEL_NOTIFY(PlayerInforScreen::openSystemMenu));
  bindMenuHandler("gotoGetCard", STAGE_SEL_NOTIFY(PlayerInforScreen::gotoGetCard));
  bindMenuHandler("gotoFriend", STAGE_SEL_NOTIFY(PlayerInforScreen::gotoFriend));
  bindMenuHandler("gotoPlatformGift", STAGE_SEL_NOTIFY(PlayerInforScreen::gotoGiftBag));
  bindMenuHandler("gotoCardTeam", STAGE_SEL_NOTIFY(PlayerInforScreen::gotoCardTeam));
  bindMenuHandler("gotoCardRevolution", STAGE_SEL_NOTIFY(PlayerInforScreen::gotoCardRevolution));
  bindMenuHandler("openCardBag", STAGE_SEL_NOTIFY(PlayerInforScreen::openCardBag));
  bindMenuHandler("gotoCardPicture", STAGE_SEL_NOTIFY(PlayerInforScreen::gotoCardPicture));
  bindMenuHandler("gotoSPSkill", STAGE_SEL_NOTIFY(PlayerInforScreen::gotoSPSkill));
  bindMenuHandler("systemSetting", STAGE_SEL_NOTIFY(PlayerInforScreen::gotoSetting));
  bindMenuHandler("gameHelp", STAGE_SEL_NOTIFY(PlayerInforScreen::openHelp));
  bindMenuHandler("buyStone", STAGE_SEL_NOTIFY(PlayerInforScreen::gotoTopUp));
  bindMenuHandler("gotoRecruitNotice", STAGE_SEL_NOTIFY(PlayerInforScreen::gotoRecruitNotice));
  bindMenuHandler("exitGame", STAGE_SEL_NOTIFY(PlayerInforScreen::exitButtonCallBack));

  setShared(true);
  // The frame stands in a scene together with the actual screen, and that screen is to remain the
  // current view.
  setBecomesCurrentView(false);
  setTouchMode(stage::TouchMode::OneByOne);
  m_heightOffset = tallLayoutOffset();
  m_playerInfo = &m_gameManager->m_playerInfo;
  m_menuMask = stage::LayerColor::create(stage::Color4B(0, 0, 0, 128));
  m_menuMask->setOpacity(128);
  // The mask's visibility also tells closeMenuSecond whether a sub-menu is open, so it has to
  // start hidden.
  m_menuMask->setVisible(false);
  addChild(m_menuMask.get());
  m_menuState = kMenuClosed;
  return true;
}

void PlayerInforScreen::onStageEntered() {
  // Loaded first, because setPlayerInfor creates the bars from sprites looked up by frame name.
  stage::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("usualRes.plist", "usualRes.png");
  setPlayerInfor(&m_gameManager->m_playerInfo);
  // Has to run before hideClosedSubMenus, which does nothing unless the state is already
  // kMenuClosed.
  closeMenuSecond();
  hideClosedSubMenus();
  touchPriorityInit();
  // Needed besides closeMenuSecond, which returns early when the mask is hidden and then leaves a
  // touch claim in place, such as the one gotoGiftBag makes.
  setTouchEnabled(false);
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->updatePlayerStatus(m_gameManager->m_playerInfo.uid);
  scheduleUpdate();
  if (m_labelSecond) m_labelSecond->setZOrder(kCountdownZ);
  if (m_labelMinute) m_labelMinute->setZOrder(kCountdownZ);
  // Registering after the request is early enough, since replies are handed out from update and
  // not inside this method.
  observe(&PlayerInforScreen::updatePlayerStatusCallBack);
  for (const auto* node : {&m_typeExit, &m_typeUser, &m_buttonExit, &m_buttonUser})
    if (*node) (*node)->setVisible(false);
}

void PlayerInforScreen::onExit() {
  GameScreen::onExit();
  // The tick does not resume by itself: the next entry requests the status again, and that reply
  // restarts it with the server's remaining time.
  stopCountdownTick();
}

void PlayerInforScreen::update(float) {
  pumpReplies();
}

// --- the numbers

void PlayerInforScreen::setLabel(const stage::RefPtr<stage::LabelTTF>& label, const std::string& text) {
  if (label) label->setString(text);
}

// Finds the bar by its tag and creates it on first use, so later calls change just the fill. The
// placeholder lends its anchor point to the new bar; x and the frame name have no effect once the
// bar exists.
void PlayerInforScreen::setBar(int tag, const char* frame, const stage::RefPtr<stage::Sprite>& placeholder,
                               float x, int value, int total) {
  if (!m_playerFrame) return;
  auto* bar = dynamic_cast<stage::ProgressTimer*>(m_playerFrame->getChildByTag(tag));
  if (bar == nullptr) {
    bar = leftFillingBar(stage::Sprite::createWithSpriteFrameName(frame));
    if (placeholder) bar->setAnchorPoint(placeholder->getAnchorPoint());
    bar->setPosition(x, 20 + 1);
    m_playerFrame->addChild(bar, kBarZ, tag);
  }
  bar->setPercentage(static_cast<float>(PlayerFrameRules::barPercent(value, total)));
}

void PlayerInforScreen::setPlayerInfor(playInfo* info) {
  if (info == nullptr) return;
  m_playerInfo = info;
  if (m_playerHP) m_playerHP->setZOrder(5);
  // One above kBarZ, so the numbers are drawn over the fill of their bars.
  if (m_playerExp) m_playerExp->setZOrder(101);
  if (m_playerStp) m_playerStp->setZOrder(101);
  setBar(kExpBarTag, "casting_green.png", m_playerExpCasting, 385, info->currentExp, info->totalExp);
  setBar(kStaminaBarTag, "casting_red.png", m_playerSTPCasting, 150, info->currentStrength,
         info->totalStrength);
  setBar(kSpBarTag, "casting_SP_full.png", m_spNum, 585, info->currentSP, info->currentTotalSp);
  setLabel(m_playerName, info->name);
  setLabel(m_playerLevel, std::to_string(info->level));
  setLabel(m_playerCardNum, pairText(info->bagUsedSize, info->bagMaxSize));
  setLabel(m_playerHP, pairText(info->currentHp, info->totalHp));
  setLabel(m_playerExp, pairText(info->currentExp, info->totalExp));
  setLabel(m_playerStp, pairText(info->currentStrength, info->totalStrength));
  setLabel(m_playerMoney, std::to_string(info->goldNum));
  setLabel(m_playerDragonStone, std::to_string(info->moneyNum));
}

void PlayerInforScreen::setPlayerNameInfo(std::string name) {
  m_gameManager->m_playerInfo.name = name;
  setLabel(m_playerName, name);
}

void PlayerInforScreen::setPlayerLevelInfo(int level) {
  setLabel(m_playerLevel, std::to_string(level));
  m_gameManager->m_playerInfo.level = level;
}

void PlayerInforScreen::setPlayerGoldInfo(int gold) {
  setLabel(m_playerMoney, std::to_string(gold));
  m_gameManager->m_playerInfo.goldNum = gold;
}

void PlayerInforScreen::setPlayerMoneyInfo(int stones) {
  setLabel(m_playerDragonStone, std::to_string(stones));
  m_gameManager->m_playerInfo.moneyNum = stones;
}

void PlayerInforScreen::setPlayerBagInfo(int used) {
  playInfo& info = m_gameManager->m_playerInfo;
  setLabel(m_playerCardNum, pairText(used, info.bagMaxSize));
  info.bagUsedSize = used;
}

// Takes an increase, unlike setPlayerBagInfo, which takes the new used count: with 30 of 100
// places used, a delta of 5 shows 30 of 105.
void PlayerInforScreen::setPlayerBagMax(int delta) {
  playInfo& info = m_gameManager->m_playerInfo;
  info.bagMaxSize = addClamped(info.bagMaxSize, delta);
  setLabel(m_playerCardNum, pairText(info.bagUsedSize, info.bagMaxSize));
}

// The bar and the text are drawn against the record's totalExp, so a changed total must be stored
// there before this call. The stamina and SP setters depend on their totals in the same way.
void PlayerInforScreen::setPlayerEXPInfo(int exp) {
  playInfo& info = m_gameManager->m_playerInfo;
  setBar(kExpBarTag, "casting_green.png", m_playerExpCasting, 385, exp, info.totalExp);
  setLabel(m_playerExp, pairText(exp, info.totalExp));
  info.currentExp = exp;
}

void PlayerInforScreen::setPlayerStrengthInfo(int stamina) {
  playInfo& info = m_gameManager->m_playerInfo;
  setBar(kStaminaBarTag, "casting_red.png", m_playerSTPCasting, 150, stamina, info.totalStrength);
  setLabel(m_playerStp, pairText(stamina, info.totalStrength));
  info.currentStrength = stamina;
}

void PlayerInforScreen::setPlayerSPInfo(int sp) {
  playInfo& info = m_gameManager->m_playerInfo;
  setBar(kSpBarTag, "casting_SP_full.png", m_spNum, 585, sp, info.currentTotalSp);
  info.currentSP = sp;
}

void PlayerInforScreen::setPlayerPnumInfo(int popularity) {
  const std::vector<PlayerFrameRules::Title> titles =
      PlayerFrameRules::titlesOf(JsonFileAnalysis::getInstance()->getJsonFromFile("config_Title.json"));
  const int index = PlayerFrameRules::titleIndex(titles, popularity);
  // An index of -1 means that no title applies, and the one on show stays.
  if (index >= 0) setLabel(m_playerTitle, titles[static_cast<size_t>(index)].title);
}

void PlayerInforScreen::setMessageState(int count) {
  if (m_iconFriendRequest) m_iconFriendRequest->setVisible(count > 0);
}

void PlayerInforScreen::setLotteryState(int count) {
  const bool shown = count != 0;
  // Counts above 99 are capped at "99". For 0 the old text is left in the label, which is hidden
  // just below.
  if (shown) setLabel(m_friendPP, count > 99 ? std::string("99") : std::to_string(count));
  if (m_friendPP) m_friendPP->setVisible(shown);
  if (m_iconFriendPP) m_iconFriendPP->setVisible(shown);
}

// --- the stamina countdown

void PlayerInforScreen::startCountdownTick() {
  // Drops a tick that is already running, so another status reply restarts it instead of adding a
  // second one.
  stopCountdownTick();
  schedule(STAGE_SEL_SCHEDULE(PlayerInforScreen::updatePlayerStatus), 1.0f);
}

void PlayerInforScreen::stopCountdownTick() {
  unschedule(STAGE_SEL_SCHEDULE(PlayerInforScreen::updatePlayerStatus));
}

void PlayerInforScreen::updatePlayerStatusCallBack(const GH::updatePlayerStatus_res& reply) {
  if (reply.ret() < 0) return;
  // Has to come before the comparison below, which reads the new stamina back from the record.
  setPlayerStrengthInfo(reply.strengthnum());  // stores the stamina too
  const playInfo& info = m_gameManager->m_playerInfo;
  if (info.currentStrength == info.totalStrength) {
    if (m_labelMinute) m_labelMinute->setVisible(false);
    if (m_labelSecond) m_labelSecond->setVisible(false);
    stopCountdownTick();
    return;
  }
  // A recover of 125 gives 2 minutes and 5 seconds. The labels are made visible here but get their
  // text from the tick, so the first value written is 2 and ":04", one second later.
  m_countdown.start(reply.recover());
  if (m_labelMinute) m_labelMinute->setVisible(true);
  if (m_labelSecond) m_labelSecond->setVisible(true);
  startCountdownTick();
}

void PlayerInforScreen::updatePlayerStatus(float) {
  const playInfo& info = m_gameManager->m_playerInfo;
  // Stamina can also be filled through setPlayerStrengthInfo between replies; the tick then idles
  // without asking the server.
  if (info.currentStrength == info.totalStrength) return;
  // The schedule is left running, and once the time is out tick goes on returning true. The labels
  // therefore hold at 0:00 and the request is repeated each second until a reply restarts or stops
  // the countdown.
  if (m_countdown.tick()) {
    setLabel(m_labelMinute, "0");
    setLabel(m_labelSecond, ":00");
    if (MessageCenter* centre = m_gameManager->getMessageCenter()) centre->updatePlayerStatus(info.uid);
    return;
  }
  setLabel(m_labelMinute, m_countdown.minuteText());
  setLabel(m_labelSecond, m_countdown.secondText());
}

// --- the sub-menus

void PlayerInforScreen::touchPriorityInit() {
  // The priorities are changed just while the main menu still has the default one, so entering the
  // stage again leaves them as they are.
  if (!m_menuMain || m_menuMain->getTouchPriority() != stage::Menu::kDefaultMenuPriority) return;
  m_menuMain->setTouchPriority(kMainMenuPriority);
  if (m_menuCardBag) m_menuCardBag->setTouchPriority(kSubMenuPriority);
}

void PlayerInforScreen::closeMenuSecond() {
  // The sub-menus' buttons respond only while one is open (the closing timeline still shows them).
  if (m_menuCardBag) m_menuCardBag->setEnabled(false);
  // With the mask hidden there is no menu to fold away, so no closing timeline runs and the touch
  // claim is not altered.
  if (!m_menuMask->isVisible()) {
    m_menuState = kMenuClosed;
    return;
  }
  if (stage::AnimationManager* timelines = stage::AnimationManager::forRoot(this)) {
    if (m_menuState == kCardMenuOpen) timelines->runTimeline("closeCardMenu");
    if (m_menuState == kSystemMenuOpen) timelines->runTimeline("closeSystemMenu");
  }
  m_menuMask->setVisible(false);
  setTouchEnabled(false);
  // Reset last, because the closing timeline above is chosen by the old state.
  m_menuState = kMenuClosed;
}

void PlayerInforScreen::hideClosedSubMenus() {
  // An open menu keeps its buttons; hiding applies to the closed state alone.
  if (!m_menuCardBag || m_menuState != kMenuClosed) return;
  // A closing timeline cut short (the frame left its scene, which stops its actions) leaves the
  // buttons shown where the menu had raised them; one still running hides them at its end.
  stage::AnimationManager* timelines = stage::AnimationManager::forRoot(this);
  const std::string running = timelines != nullptr ? timelines->getRunningTimelineName() : "";
  if (running == "closeCardMenu" || running == "closeSystemMenu") return;
  for (stage::Node* item : m_menuCardBag->getChildren()) item->setVisible(false);
}

void PlayerInforScreen::openSubMenu(const char* timeline, int state) {
  if (stage::AnimationManager* timelines = stage::AnimationManager::forRoot(this))
    timelines->runTimeline(timeline);
  // Undoes the disabling in closeMenuSecond; without it the raised buttons would not respond.
  if (m_menuCardBag) m_menuCardBag->setEnabled(true);
  m_menuMask->setVisible(true);
  setTouchPriority(kMenuTouchPriority);
  // From here onTouchBegan claims touches that reach the frame and onTouchEnded closes the menu,
  // so a tap beside the buttons dismisses it.
  setTouchEnabled(true);
  m_menuState = state;
}

void PlayerInforScreen::openCardMenu(stage::Ref*) {
  playButtonSound();
  // While isCourseMode holds, the press is heard but changes nothing; openSystemMenu and several
  // of the destinations below do the same.
  if (m_gameManager->isCourseMode()) return;
  // With the other menu open, a press just closes that one, and a second press is needed to open
  // this menu. openSystemMenu mirrors this.
  if (m_menuState == kSystemMenuOpen) {
    closeMenuSecond();
    return;
  }
  openSubMenu("openCardMenu", kCardMenuOpen);
}

void PlayerInforScreen::openSystemMenu(stage::Ref*) {
  playButtonSound();
  if (m_gameManager->isCourseMode()) return;
  if (m_menuState == kCardMenuOpen) {
    closeMenuSecond();
    return;
  }
  openSubMenu("openSystemMenu", kSystemMenuOpen);
}

bool PlayerInforScreen::onTouchBegan(stage::Touch*) {
  // Claiming the touch is what makes onTouchEnded follow, where the menu is closed.
  return true;
}

void PlayerInforScreen::onTouchEnded(stage::Touch*) {
  closeMenuSecond();
}

// --- the destinations

void PlayerInforScreen::openScene(const char* name) {
  ScreenLinks::openScene(name);
}

// Clears what an earlier visit left in the shared bag state, so that the bag and the upgrade scene
// start from view type 0 and a keep-selection flag of -1. Without a bag view the cast gives null
// and the sprite removal is skipped.
void PlayerInforScreen::resetBagView() {
  if (auto* bag = dynamic_cast<CardBagLink*>(m_gameManager->getCardBagView())) bag->removeMenuSprite();
  m_gameManager->m_viewType = 0;
  m_gameManager->m_keepSelectionFlag = -1;
}

void PlayerInforScreen::gotoHomepage(stage::Ref*) {
  playButtonSound();
  if (m_gameManager->isCourseMode()) return;
  openScene(ScreenLinks::kHomeScene);
  closeMenuSecond();
}

void PlayerInforScreen::gotoQuest(stage::Ref*) {
  playButtonSound();
  if (m_gameManager->isCourseMode()) return;
  closeMenuSecond();
  openScene(ScreenLinks::kQuestScene);
}

void PlayerInforScreen::gotoGetCard(stage::Ref*) {
  playButtonSound();
  if (m_gameManager->isCourseMode()) return;
  openScene(ScreenLinks::kCardDrawScene);
  closeMenuSecond();
}

void PlayerInforScreen::gotoFriend(stage::Ref*) {
  playButtonSound();
  if (m_gameManager->isCourseMode()) return;
  openScene(ScreenLinks::kFriendScene);
  closeMenuSecond();
}

void PlayerInforScreen::gotoGiftBag(stage::Ref*) {
  playButtonSound();
  if (m_gameManager->isCourseMode()) return;
  openScene(ScreenLinks::kHomeScene);
  // Has to come before the touch setup below, because closing an open menu turns the frame's
  // touches off.
  closeMenuSecond();
  stage::Node* popup = ScreenLinks::makePopup(ScreenLinks::kGiftCodePopup);
  if (popup == nullptr) return;
  // Half of the extra height keeps the popup in the middle of a taller layout: an offset of 100
  // gives y 650.
  popup->setPosition(310, 600 + m_heightOffset / 2);
  setVisible(true);
  addChild(popup, kGiftPopupZ);
  setTouchPriority(kGiftPopupPriority);
  // The mask is hidden at this point, so the closeMenuSecond call in onTouchEnded returns early
  // and a tap does not end this claim.
  setTouchEnabled(true);
}

void PlayerInforScreen::gotoCardTeam(stage::Ref*) {
  playButtonSound();
  // No closeMenuSecond follows here, so a sub-menu still open is closed by onStageEntered when the
  // frame next enters a stage.
  openScene(ScreenLinks::kCardTeamScene);
}

void PlayerInforScreen::gotoCardRevolution(stage::Ref*) {
  playButtonSound();
  resetBagView();
  // Emptied before the scene opens, so that materials noted on an earlier visit are not carried
  // into this one.
  m_gameManager->m_materialBackupList.clear();
  openScene(ScreenLinks::kCardUpgradeScene);
}

void PlayerInforScreen::openCardBag(stage::Ref*) {
  playButtonSound();
  resetBagView();
  openScene(ScreenLinks::kCardBagScene);
  closeMenuSecond();
}

void PlayerInforScreen::gotoCardPicture(stage::Ref*) {
  playButtonSound();
  openScene(ScreenLinks::kCardBookScene);
  closeMenuSecond();
}

void PlayerInforScreen::gotoSPSkill(stage::Ref*) {
  playButtonSound();
  openScene(ScreenLinks::kSpEquipScene);
  closeMenuSecond();
}

void PlayerInforScreen::gotoSetting(stage::Ref*) {
  playButtonSound();
  openScene(ScreenLinks::kSettingScene);
  closeMenuSecond();
}

void PlayerInforScreen::openHelp(stage::Ref*) {
  playButtonSound();
  openScene(ScreenLinks::kHelpScene);
  closeMenuSecond();
}

void PlayerInforScreen::gotoTopUp(stage::Ref*) {
  playButtonSound();
  openScene(ScreenLinks::kStoneShopScene);
}

void PlayerInforScreen::gotoRecruitNotice(stage::Ref*) {
  playButtonSound();
  openScene(ScreenLinks::kRecruitScene);
}

void PlayerInforScreen::exitButtonCallBack(stage::Ref*) {
  playButtonSound();
  stage::Director::getInstance()->end();
}
