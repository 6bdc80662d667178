/*
 * Drives the quest screen: choosing solo or friend play, picking a dungeon and a mission,
 * previewing it, buying boosts and entering a battle room. Requests go out through MessageCenter;
 * update pumps the replies into the handlers registered in init, which take the waiting overlay
 * off and fill the screen. In course mode the dungeon and room replies are built here and passed
 * to the same handlers. GameManager holds the state shared with other screens, such as the room
 * type, battle mode, selected mission and mission tables. Rows and records are rebuilt from the
 * replies and released in onExit.
 */
#include "battle/BattleQuest.h"

#include "battle/FriendBattleList.h"
#include "battle/QuestChooseLayer.h"
#include "battle/QuestRules.h"
#include "battle/QuestViewHelpers.h"
#include "battle/RoomReply.h"
#include "battle/TutorialScript.h"
#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "core/ScreenLinks.h"
#include "core/ServerList.h"
#include "core/StringFileTexts.h"
#include "core/TipsLabel.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/Probe.h"
#include "engine/TextureCache.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

namespace {

// The order matters: setPreview uses a mission's show_type as an index into the frames bound from
// this list, and the last one serves for values outside 0 to 2.
const char* const kSceneFrameNames[4] = {"sceneBlue", "sceneRed", "sceneGreen", "sceneYellow"};
// What the scene file puts above the list.
const char* const kTopRowNames[] = {"questSingle",  "questFound",  "questMenu", "friendReturnMenu",
                                    "expTimeFrame", "spTimeFrame", "bonusMenu"};
const stage::Color3B kUnavailable(80, 80, 80);
// The server's lists are read up to these: event dungeons (the event table lists a few), missions
// of a dungeon (about ten), the cards a mission preview shows (a dozen at most).
constexpr int kMaxEventDungeons = 100;
constexpr int kMaxListedMissions = 100;
constexpr int kMaxPreviewCards = 30;

// Nodes bound from the scene file are treated as possibly missing, so these helpers turn a null
// into no action. Menus and menu items need separate overloads because callers enable both kinds.
void enableNode(stage::MenuItem* item, bool on) {
  if (item != nullptr) item->setEnabled(on);
}

void enableNode(stage::Menu* menu, bool on) {
  if (menu != nullptr) menu->setEnabled(on);
}

void showNode(stage::Node* node, bool on) {
  if (node != nullptr) node->setVisible(on);
}

void showHint(const std::string& text) {
  GameManager::getInstance()->addhint(text, nullptr, 0);
}

}  // namespace

BattleQuest::~BattleQuest() = default;

bool BattleQuest::init() {
  // Ties names in the scene file to members and button handlers. A name changed on one side only
  // leaves its member or button unconnected, so both have to change together.
  GH_BIND_MEMBER("returnToMode", m_returnToMode);
  GH_BIND_MEMBER("returnToFriend", m_returnToFriend);
  GH_BIND_MEMBER("questName", m_questName);
  GH_BIND_MEMBER("questDescription1", m_questDescription1);
  GH_BIND_MEMBER("questDescription2", m_questDescription2);
  GH_BIND_MEMBER("questView", m_questView);
  GH_BIND_MEMBER("questSelect", m_questSelect);
  GH_BIND_MEMBER("questFriend", m_questFriend);
  GH_BIND_MEMBER("questMode", m_questMode);
  GH_BIND_MEMBER("questViewMenu", m_questViewMenu);
  GH_BIND_MEMBER("questSingle", m_questSingle);
  GH_BIND_MEMBER("questFound", m_questFound);
  GH_BIND_MEMBER("modeMenu", m_modeMenu);
  GH_BIND_MEMBER("friendModeMenu", m_friendModeMenu);
  GH_BIND_MEMBER("questMenu", m_questMenu);
  for (int i = 0; i < 4; ++i) bindMember(kSceneFrameNames[i], &m_sceneFrames[i], __FILE__, __LINE__);
  GH_BIND_MEMBER("iconFriend1", m_iconFriend1);
  GH_BIND_MEMBER("iconFriend2", m_iconFriend2);
  GH_BIND_MEMBER("questFrame", m_questFrame);
  GH_BIND_MEMBER("dialogContent", m_dialogContent);
  GH_BIND_MEMBER("expTimeFrame", m_expTimeFrame);
  GH_BIND_MEMBER("typeExpTime", m_typeExpTime);
  GH_BIND_MEMBER("spTimeFrame", m_spTimeFrame);
  GH_BIND_MEMBER("typeSpTime", m_typeSpTime);
  bindMenuHandler("singlePlayer", STAGE_SEL_NOTIFY(BattleQuest::singlePlayerCallback));
  bindMenuHandler("multiPlayer", STAGE_SEL_NOTIFY(BattleQuest::friendPlayerCallback));
  bindMenuHandler("newBattle", STAGE_SEL_NOTIFY(BattleQuest::hostQuestWithFriendCallback));
  bindMenuHandler("friendBattle", STAGE_SEL_NOTIFY(BattleQuest::joinQuestWithFriendCallback));
  bindMenuHandler("buttonReturn", STAGE_SEL_NOTIFY(BattleQuest::returnCallback));
  bindMenuHandler("buttonFriendReturn", STAGE_SEL_NOTIFY(BattleQuest::friendreturnCallback));
  bindMenuHandler("buttonOK", STAGE_SEL_NOTIFY(BattleQuest::questPreviewConfirmCallback));
  bindMenuHandler("buttonCancel", STAGE_SEL_NOTIFY(BattleQuest::questPreviewCancelCallback));
  bindMenuHandler("buttonDoubleExp", STAGE_SEL_NOTIFY(BattleQuest::buttonDoubleExp));
  bindMenuHandler("buttonDoubleSp", STAGE_SEL_NOTIFY(BattleQuest::buttonDoubleSp));
  bindMenuHandler("buttonYes", STAGE_SEL_NOTIFY(BattleQuest::buyVitalityClicked));
  bindMenuHandler("buttonNo", STAGE_SEL_NOTIFY(BattleQuest::buyVitalityCancelCallback));
  // Each handler takes its own reply type. They run from update through pumpReplies, so a reply is
  // handled on a frame of this screen and not at the moment of the request.
  observe(&BattleQuest::initDungeonData);
  observe(&BattleQuest::initMissionData);
  observe(&BattleQuest::messionPreviewCallBack);
  observe(&BattleQuest::createOrJoinRoomCallBack);
  observe(&BattleQuest::buyVitalityCallBack);
  observe(&BattleQuest::buyEXPCallBack);
  observe(&BattleQuest::buySPCallBack);
  setStageSettings(GAME_SCENE_BATTLE_QUEST, kNoScreenCode, kKeepViewType);

  // Guide hand positions and the row above the list are shifted by this amount, which is above 0
  // on the tall layout.
  m_heightOffset = tallLayoutOffset();
  scheduleUpdate();
  // No mission is chosen yet. setPreview stores the real id when a preview opens, and the confirm
  // button looks its record up by that id.
  m_gameManager->m_selectedMissionId = -1;
  return true;
}

stage::Node* BattleQuest::boundNode(const std::string& name) const {
  return stage::inspect::findByName(const_cast<BattleQuest*>(this), name);
}

void BattleQuest::runTimeline(const char* name) {
  if (stage::AnimationManager* manager = getAnimationManager()) manager->runTimeline(name);
}

void BattleQuest::setGuideStep(int step) const {
  // The guide layer is reached through its link interface; without a guide layer, or with one of
  // another type, the step is simply not set.
  if (auto* guide = dynamic_cast<GuideLayerLink*>(m_gameManager->getGuideLayer())) guide->initData(step);
}

MessionModel* BattleQuest::missionRecord(int missionId) const {
  return missionRecordOf(m_gameManager->m_roomType, missionId);
}

MessionModel* BattleQuest::missionRecordOf(int roomType, int missionId) {
  GameManager* gm = GameManager::getInstance();
  // Both event room types share one table. An unknown room type gives null, which callers treat
  // the same way as a mission without a record.
  switch (roomType) {
    case QuestRules::kNormal:
      return gm->m_normalMissionTable.get(missionId);
    case QuestRules::kHero:
      return gm->m_heroMissionTable.get(missionId);
    case QuestRules::kEvent:
    case QuestRules::kEventStar:
      return gm->m_eventMissionTable.get(missionId);
    default:
      return nullptr;
  }
}

// --- on stage

void BattleQuest::onStageEntered() {
  // The list has to exist before the dungeon data is handled: in course mode initDungeonData runs
  // further down in this same method and fills it.
  m_list = QuestChooseLayer::create(this);
  m_list->setPosition(0, 114);
  addChild(m_list.get());

  if (!m_gameManager->isCourseMode()) {
    if (MessageCenter* centre = m_gameManager->getMessageCenter())
      centre->getDungeonInfo(m_gameManager->m_playerInfo.uid, m_gameManager->m_roomType);
    // The overlay stays up until initDungeonData takes it off, which it does for a failed reply
    // too.
    showWaitingOverlay(true);
  } else {
    m_gameManager->enterGuideLayer(this, stage::Point(320, 295), 5);
    initDungeonData(courseDungeonReply());
  }
  if (m_gameManager->m_questRet > 0) {
    showNode(m_iconFriend1.get(), true);
    showNode(m_iconFriend2.get(), true);
  }
  for (stage::Menu* menu : {m_modeMenu.get(), m_friendModeMenu.get(), m_questMenu.get()})
    if (menu != nullptr) menu->setTouchPriority(kMenuPriority);
  // On the tall layout the titles, the return buttons and the bonuses stand above the taller list.
  if (m_heightOffset > 0)
    for (const char* name : kTopRowNames)
      if (stage::Node* node = getChildByName(name)) node->setPositionY(node->getPositionY() + m_heightOffset);
  if (m_gameManager->isCourseMode()) {
    m_gameManager->addGuideHand(this, stage::Point(300, 580 + m_heightOffset), 0);
    // The course leads through solo play, so the item for playing with friends is switched off.
    if (m_modeMenu)
      if (auto* withFriends = dynamic_cast<stage::MenuItem*>(m_modeMenu->getChildByTag(kWithFriendsTag)))
        withFriends->setEnabled(false);
  }
}

void BattleQuest::update(float) {
  pumpReplies();
}

void BattleQuest::onExit() {
  if (m_gameManager->isCourseMode()) {
    m_gameManager->removeGuideHand();
    m_gameManager->removeGuideLayer();
  }
  stopAllActions();
  unschedule(STAGE_SEL_SCHEDULE(BattleQuest::Timer));
  // The list was created with a pointer to this screen; it is told to forget it before the screen
  // is taken down.
  if (m_list) m_list->forgetScreen();
  clearPreview();
  GameScreen::onExit();
  // The list is also a child node, so this reference is kept until the base class has finished its
  // exit.
  m_list.reset();
  m_dungeonRecords.clear();
  m_dungeonRows.clear();
  m_missionRecords.clear();
  m_missionRows.clear();
}

// --- the mode buttons

void BattleQuest::showDungeonsInList() {
  if (!m_list) return;
  const int state = m_list->getListState();
  // A list that is showing missions is left alone; otherwise the current dungeon rows are handed
  // over, including rows that arrived while the list was hidden.
  if (state == QuestChooseLayer::kDungeons || state == QuestChooseLayer::kHeroDungeons ||
      state == QuestChooseLayer::kNotShown)
    m_list->setCurrentShowItemArray(m_dungeonRows);
}

void BattleQuest::singlePlayerCallback(stage::Ref*) {
  playButtonSound();
  // The menus are switched over together with the animation: the mode buttons go dead and the
  // quest menu comes alive, so a second tap on a mode button has no effect while the timeline
  // runs.
  enableNode(m_returnToMode.get(), true);
  enableNode(m_modeMenu.get(), false);
  enableNode(m_questMenu.get(), true);
  runTimeline("buttonSingle");
  showDungeonsInList();
  if (m_list) m_list->dongeonMenuFlyInAction();
  // 1 stands for solo play and 0 for play with friends; the value goes to the server with the room
  // request.
  m_gameManager->m_battleMode = 1;
  showNode(m_questSingle.get(), true);
  showNode(m_questFound.get(), false);
  if (m_gameManager->isCourseMode()) {
    m_gameManager->setGuideHand(stage::Point(500, 700 + m_heightOffset));
    setGuideStep(6);
  }
}

void BattleQuest::friendPlayerCallback(stage::Ref* sender) {
  playButtonSound();
  enableNode(m_returnToFriend.get(), true);
  enableNode(m_modeMenu.get(), false);
  enableNode(dynamic_cast<stage::MenuItem*>(sender), false);
  runTimeline("buttonFriend");
  m_gameManager->m_battleMode = 0;
}

void BattleQuest::hostQuestWithFriendCallback(stage::Ref*) {
  playButtonSound();
  enableNode(m_returnToFriend.get(), true);
  enableNode(m_friendModeMenu.get(), false);
  // The battle mode is not touched here: it keeps the 0 that friendPlayerCallback set on the way
  // to this button.
  enableNode(m_questMenu.get(), true);
  runTimeline("buttonFound");
  showDungeonsInList();
  showNode(m_questSingle.get(), false);
  showNode(m_questFound.get(), true);
  if (m_list) m_list->dongeonMenuFlyInAction();
}

void BattleQuest::joinQuestWithFriendCallback(stage::Ref*) {
  playButtonSound();
  m_gameManager->m_questRet = 0;
  SceneFactory::make<CreateBattleListScene>()->runGotoBattleListView();
}

void BattleQuest::returnCallback(stage::Ref*) {
  playButtonSound();
  if (m_gameManager->isCourseMode() || !m_list) return;
  // Return works in two levels. From a mission list it goes back to the dungeon rows and stops
  // there; from the dungeon list it goes on to the mode buttons.
  const int state = m_list->getListState();
  if (state == QuestChooseLayer::kMissions || state == QuestChooseLayer::kHeroMissions) {
    m_list->setCurrentShowItemArray(m_dungeonRows);
    m_list->leaveMissions();
    return;
  }
  enableNode(m_questMenu.get(), false);
  enableNode(m_modeMenu.get(), true);
  enableNode(m_friendModeMenu.get(), true);
  // Which title is visible records how the list was opened, solo or as a host, and so picks the
  // matching closing timeline.
  if (m_questSingle && m_questSingle->isVisible()) {
    runTimeline("singleReturn");
  } else if (m_questFound && m_questFound->isVisible()) {
    runTimeline("foundReturn");
  }
  m_list->dongeonMenuFlyOutAction();
  QuestChooseLayer::setQuestNodesWithZeroPosition(m_dungeonRows);
}

void BattleQuest::friendreturnCallback(stage::Ref*) {
  playButtonSound();
  if (m_gameManager->isCourseMode()) return;
  enableNode(m_returnToFriend.get(), false);
  enableNode(m_questMenu.get(), false);
  enableNode(m_modeMenu.get(), true);
  enableNode(m_friendModeMenu.get(), true);
  runTimeline("friendReturn");
  if (m_list) m_list->dongeonMenuFlyOutAction();
  QuestChooseLayer::setQuestNodesWithZeroPosition(m_dungeonRows);
  // friendPlayerCallback disabled the item that called it, so the friends item has to be made
  // usable again here.
  if (m_modeMenu)
    enableNode(dynamic_cast<stage::MenuItem*>(m_modeMenu->getChildByTag(kWithFriendsTag)), true);
}

// --- the dungeon and mission lists

GH::getDungeonInfo_res BattleQuest::courseDungeonReply() {
  // A successful reply with dungeon id 1 and no boost minutes, so handling it shows no boost frame
  // and starts no countdown.
  GH::getDungeonInfo_res reply;
  reply.set_id(1);
  reply.set_ret(0);
  reply.set_doubleexptimes(0);
  reply.set_halfsptimes(0);
  return reply;
}

void BattleQuest::initDungeonData(const GH::getDungeonInfo_res& reply) {
  showWaitingOverlay(false);
  // A negative result leaves the previous rows and boost times as they are; the overlay is already
  // gone, so the player can still leave the list.
  if (reply.ret() < 0) return;
  m_doubleExpMinutes = reply.doubleexptimes();
  if (m_doubleExpMinutes > 0) {
    showNode(m_expTimeFrame.get(), true);
    setTimeString(0, m_doubleExpMinutes);
  }
  m_halfSpMinutes = reply.halfsptimes();
  m_gameManager->m_halfSpMinutes = reply.halfsptimes();
  if (m_halfSpMinutes > 0) {
    showNode(m_spTimeFrame.get(), true);
    setTimeString(1, m_halfSpMinutes);
  }
  if (m_doubleExpMinutes > 0 || m_halfSpMinutes > 0)
    schedule(STAGE_SEL_SCHEDULE(BattleQuest::Timer), kMinute);

  const int roomType = m_gameManager->m_roomType;
  const auto listedStar = readUpTo(reply.activitystar(), kMaxEventDungeons, "event dungeons");
  const std::vector<int> star(listedStar.begin(), listedStar.end());
  m_dungeonRecords.clear();
  // The table's keys go in so that the rule can choose among existing dungeons. The row loop below
  // uses each record without a null check, so the ids that come back must be in the table.
  for (int id :
       QuestRules::listDungeons(roomType, reply.id(), star, m_gameManager->m_dungeonTable.keys()).ids)
    m_dungeonRecords.pushBack(m_gameManager->m_dungeonTable.get(id));

  m_dungeonRows.clear();
  for (DungeonModel* record : m_dungeonRecords) {
    BattleQuestNode* row = CreateQuestNode::createQuestNode();
    if (row == nullptr) continue;
    row->setDungeonId(record->id);
    row->initData(record->name, record->star, record->color_r, record->color_g, record->color_b);
    m_dungeonRows.pushBack(row);
  }
  // When the list is not on show yet, the rows just wait in m_dungeonRows until a mode button
  // calls showDungeonsInList.
  if (m_list && m_list->isListShown()) {
    m_list->setCurrentShowItemArray(m_dungeonRows);
    QuestChooseLayer::setQuestNodesWithZeroPosition(m_dungeonRows);
    m_list->reloadScrollContent();
  }
  if (roomType == QuestRules::kHero && m_list) {
    m_list->getHeroMission();
    m_list->reloadScrollContent();
  }
}

void BattleQuest::initMissionData(const GH::getMissionInfo_res& reply) {
  if (m_gameManager->isCourseMode()) m_gameManager->setGuideHand(stage::Point(500, 590 + m_heightOffset));
  showWaitingOverlay(false);
  if (reply.ret() < 0) {
    if (m_list) m_list->missionListFailed();
    return;
  }
  // Old rows may still hang in the list, and a parent keeps its children alive. Clearing the
  // vector alone would leave them on screen beside the new ones.
  for (BattleSubQuestNode* row : m_missionRows)
    if (row->getParent() != nullptr) row->removeFromParent();
  m_missionRows.clear();
  m_missionRecords.clear();

  // Runs backwards, so the server's last mission becomes the first row: three missions are read as
  // 2, 1, 0. Missions without a record are skipped.
  for (int i = readableLength("missions", reply.messionid_size(), kMaxListedMissions); i-- > 0;) {
    MessionModel* record = missionRecord(reply.messionid(i));
    if (record == nullptr) continue;
    // The achievement results run parallel to the mission ids, and a missing one counts as 0. The
    // mark is written into the shared record, from which the row loop below reads it.
    record->treasureMark = i < reply.achievement_ret_size() ? reply.achievement_ret(i) : 0;
    m_missionRecords.pushBack(record);
  }
  for (MessionModel* record : m_missionRecords) {
    BattleSubQuestNode* row = CreateSubQuestNode::createSubQuestNode();
    if (row == nullptr) continue;
    row->initData(record->name, record->star, record->cost, 3, 0, record->show_type, record->id,
                  record->daily, record->treasureMark);
    m_missionRows.pushBack(row);
  }
  // Runs last, because the list's reaction to the chosen dungeon needs the finished mission rows.
  if (m_list) m_list->dongeonMenuDongeonSelectedAction(m_list->getSelectedDungeonIndex());
}

// --- the preview

void BattleQuest::messionPreviewCallBack(const GH::getMessionPreview_res& reply) {
  if (m_gameManager->isCourseMode()) {
    setGuideStep(7);
    m_gameManager->setGuideHand(m_heightOffset > 0 ? stage::Point(460, 275) : stage::Point(460, 180));
  }
  showWaitingOverlay(false);
  if (reply.ret() < 0) return;
  // Checked before the preview opens, so setPreview finds its record and the list is not hidden
  // for an empty preview.
  if (missionRecord(reply.messionid()) == nullptr) {
    stage::log("quest: mission %d has no record; no preview", reply.messionid());
    return;
  }
  // This also removes the previous preview's cards, so it has to come before new ones are added.
  setPreview(true, reply.messionid());
  const int cards = readableLength("preview cards", reply.cardid_size(), kMaxPreviewCards);
  for (int i = 0; i < cards; ++i) {
    // A card without a matching availability entry counts as unavailable: it is shown darkened and
    // does not react to taps.
    const int available = i < reply.isavailable_size() ? reply.isavailable(i) : 0;
    addDropCard(TaskModel::create(reply.cardid(i), available));
  }
}

void BattleQuest::addDropCard(TaskModel* task) {
  // A card is normally made from a bag cell, so a temporary one is filled in: level 1, no
  // experience, and -1 for bag index and team position because the player does not hold this card.
  auto cell = stage::RefPtr<CardBagCell>::adopt(new CardBagCell());
  cell->cardId = task->cardId;
  cell->level = 1;
  cell->cardIndex = 0;
  cell->exp = 0;
  cell->skillLevel = 1;
  cell->bagIndex = -1;
  cell->teamPosition = -1;
  GameCard* card = ClassFactory::produceCard(cell.get());
  if (card == nullptr) {
    stage::log("quest: preview card %d has no template; left out", task->cardId);
    return;
  }
  stage::Sprite* node = card->getCardNode();
  // The place is the number of cards already added. A card that was left out therefore leaves no
  // gap: if the second of three fails, the third takes place 1.
  node->setPosition(QuestRules::dropCardPlace(static_cast<int>(m_dropCards.size())));
  node->setScale(0.4f);
  if (stage::LabelAtlas* level = card->getLevelLabel()) level->setVisible(false);
  if (task->isAvailable == 0) {
    node->setColor(kUnavailable);
    // The picture, the star and the skill icon are tinted separately from the card node, and each
    // may be missing.
    for (stage::Node* part :
         {static_cast<stage::Node*>(card->getPicture()), static_cast<stage::Node*>(card->getStar())})
      if (part != nullptr) part->setColor(kUnavailable);
    if (card->hasSkill() && card->getSkillIcon() != nullptr) card->getSkillIcon()->setColor(kUnavailable);
  }
  if (m_questView) m_questView->addChild(node);
  // Card and task are added together, after the early return above, so the same index in both
  // vectors means the same card. onTouchEnded relies on that.
  m_dropCards.pushBack(card);
  m_dropTasks.pushBack(task);
}

void BattleQuest::clearPreview() {
  // The nodes are taken off their parent before the cards are released, since the parent would
  // otherwise go on showing them.
  for (GameCard* card : m_dropCards)
    if (stage::Sprite* node = card->getCardNode()) node->removeFromParent();
  m_dropCards.clear();
  m_dropTasks.clear();
  if (m_bossPicture) {
    m_bossPicture->removeFromParent();
    m_bossPicture.reset();
  }
}

void BattleQuest::setPreview(bool show, int missionId) {
  // Runs in every case, so closing, reopening and an unknown mission all start without old cards
  // or boss picture. Closing does not bring the list back; questPreviewCancelCallback does that.
  clearPreview();
  if (!show) {
    showNode(m_questView.get(), false);
    setTouchEnabled(false);
    return;
  }
  MessionModel* record = missionRecord(missionId);
  if (record == nullptr) return;
  showNode(m_questView.get(), true);
  m_gameManager->m_selectedMissionId = missionId;
  setTouchMode(stage::TouchMode::OneByOne);
  setTouchPriority(kPreviewTouchPriority);
  // While the preview is open this layer claims touches and swallows them, so that they do not
  // reach what lies underneath.
  setSwallowsTouches(true);
  setTouchEnabled(true);
  showNode(m_questMode.get(), false);
  showNode(m_list.get(), false);

  if (m_questName) m_questName->setString(record->name);
  if (m_questDescription1) m_questDescription1->setString(record->describe_1);
  if (m_questDescription2) m_questDescription2->setString(record->describe_2);
  if (m_questView) {
    m_bossPicture = namedPicture(record->boss, "mission " + std::to_string(record->id) + "'s boss");
    if (m_bossPicture) {
      m_bossPicture->setPosition(95, 385);
      m_questView->addChild(m_bossPicture.get(), kBossZ);
    }
  }
  for (auto& frame : m_sceneFrames) showNode(frame.get(), false);
  // A show_type of 1 shows sceneRed; -1 or 7 falls back to index 3, sceneYellow, so the index
  // stays inside the four frames.
  const int shown = record->show_type >= 0 && record->show_type <= 2 ? record->show_type : 3;
  showNode(m_sceneFrames[shown].get(), true);
  m_gameManager->m_missionStar = record->star;
  // The preview's buttons must come ahead of the swallowing layer, or their taps would end in
  // onTouchBegan above.
  if (m_questViewMenu) m_questViewMenu->setTouchPriority(kPreviewMenuPriority);
}

void BattleQuest::questPreviewCancelCallback(stage::Ref*) {
  playButtonSound();
  if (m_gameManager->isCourseMode()) return;
  setPreview(false, -1);
  showNode(m_questMode.get(), true);
  showNode(m_list.get(), true);
}

bool BattleQuest::onTouchBegan(stage::Touch*) {
  m_touchMoved = false;
  return true;
}

void BattleQuest::onTouchMoved(stage::Touch*) {
  m_touchMoved = true;
}

void BattleQuest::onTouchEnded(stage::Touch* touch) {
  // Any movement makes the touch a drag, and a drag opens nothing.
  if (m_touchMoved) {
    m_touchMoved = false;
    return;
  }
  if (!m_questView) return;
  // The cards are children of the quest view, so their bounding boxes are in its space and the
  // touch has to be converted to it.
  const stage::Point point = m_questView->convertTouchToNodeSpace(touch);
  for (size_t i = 0; i < m_dropCards.size(); ++i) {
    GameCard* card = m_dropCards.at(i);
    if (m_dropTasks.at(i)->isAvailable != 1 || !card->getCardNode()->getBoundingBox().containsPoint(point))
      continue;
    showInCardDetail(card);
    return;
  }
}

// --- the room

void BattleQuest::questPreviewConfirmCallback(stage::Ref*) {
  playButtonSound();
  MessionModel* record = missionRecord(m_gameManager->m_selectedMissionId);
  if (record == nullptr) {
    showWaitingOverlay(false);
    return;
  }
  const playInfo& player = m_gameManager->m_playerInfo;
  switch (QuestRules::confirm(m_gameManager->m_roomType, player.currentStrength, player.totalStrength,
                              record->cost)) {
    case QuestRules::Confirm::OfferStamina:
      openDialog(kBuyStamina, lastStringFileText("dialogTipsVitality"));
      break;
    case QuestRules::Confirm::Enter:
      if (m_gameManager->isCourseMode()) {
        // The course's reply is handled on the spot, so no overlay is put up and nothing is sent.
        createOrJoinRoomCallBack(courseRoomReply());
      } else {
        showWaitingOverlay(true);
        if (MessageCenter* centre = m_gameManager->getMessageCenter())
          centre->sendCreateOrJoinRoomRequest(player.uid, m_gameManager->m_selectedMissionId,
                                              m_gameManager->m_battleMode, -1);
      }
      break;
    case QuestRules::Confirm::TooLowForStar:
      hintEachStringFileText("dialogTipsroomtype4Vitality");
      break;
    case QuestRules::Confirm::Nothing:
      break;
  }
}

GH::createRoomOrJoinRoom_res BattleQuest::courseRoomReply() const {
  const playInfo& player = m_gameManager->m_playerInfo;
  // Without a loaded text table the robot's name is empty and the room is still built.
  const std::string robot = m_gameManager->m_textTable ? m_gameManager->m_textTable->robut : std::string();
  return TutorialScript::room(robot, player.uid, player.name, player.currentStrength);
}

void BattleQuest::createOrJoinRoomCallBack(const GH::createRoomOrJoinRoom_res& reply) {
  showWaitingOverlay(false);
  // The server's text is shown before the result is checked, so a refusal also tells the player
  // its reason.
  showHint(TipsLabel::serverText(reply.content_1(), reply.highlightcontent(), reply.content_2()));
  if (reply.ret() < 0) return;
  // Actions are stopped and the texture cache is emptied before the room is entered, so this
  // screen's pictures need not stay cached beside the battle's.
  stopAllActions();
  stage::TextureCache::getInstance()->removeAllTextures();
  enterBattleRoom(reply, m_gameManager->m_playerInfo.uid);
}

// --- purchases

void BattleQuest::openDialog(int tag, const std::string& text) {
  if (!m_questFrame) return;
  if (m_dialogContent) m_dialogContent->setString(text);
  // One dialog serves three purchases. The tag remembers which one was offered, and
  // buyVitalityClicked reads it to choose the request.
  m_questFrame->setTag(tag);
  m_questFrame->setZOrder(kDialogZ);
  m_questFrame->setVisible(true);
}

void BattleQuest::buttonDoubleExp(stage::Ref*) {
  playButtonSound();
  if (m_gameManager->isCourseMode()) return;
  openDialog(kBuyDoubleExp, lastStringFileText("dialogTipsExp"));
}

void BattleQuest::buttonDoubleSp(stage::Ref*) {
  playButtonSound();
  if (m_gameManager->isCourseMode()) return;
  openDialog(kBuyHalfSp, lastStringFileText("dialogTipsSp"));
}

void BattleQuest::buyVitalityClicked(stage::Ref*) {
  playButtonSound();
  if (!m_questFrame) return;
  MessageCenter* centre = m_gameManager->getMessageCenter();
  const int uid = m_gameManager->m_playerInfo.uid;
  switch (m_questFrame->getTag()) {
    case kBuyDoubleExp:
      showWaitingOverlay(true);
      if (centre != nullptr) centre->buyDoubleExp(uid);
      break;
    case kBuyHalfSp:
      showWaitingOverlay(true);
      if (centre != nullptr) centre->buyDoubleSp(uid);
      break;
    case kBuyStamina:
      // One purchase until its reply: the dialog may be opened and confirmed again meanwhile.
      if (m_buyingStamina) break;
      m_buyingStamina = true;
      if (centre != nullptr) centre->buyVitality(uid);
      break;
    default:
      break;
  }
  // The dialog closes as soon as the request is made; the result arrives later in one of the
  // purchase handlers.
  m_questFrame->setVisible(false);
}

void BattleQuest::buyVitalityCancelCallback(stage::Ref*) {
  playButtonSound();
  showNode(m_questFrame.get(), false);
}

void BattleQuest::buyVitalityCallBack(const GH::BuyVitality_res& reply) {
  // Cleared before the result is looked at, so a refused purchase can be tried again.
  m_buyingStamina = false;
  showWaitingOverlay(false);
  // Purchases need a result of at least 1. A 0 counts as failure here, while the list and room
  // replies accept it.
  if (reply.ret() < 1) return;
  refillStamina();
  showNode(m_questFrame.get(), false);
}

void BattleQuest::buyEXPCallBack(const GH::BuyDoubleExp_res& reply) {
  showWaitingOverlay(false);
  if (reply.ret() < 1) return;
  showHint(TipsLabel::serverText(reply.content_1(), reply.highlightcontent(), reply.content_2()));
  m_doubleExpMinutes = reply.doubleexptimes();
  showNode(m_expTimeFrame.get(), true);
  setTimeString(0, m_doubleExpMinutes);
}

void BattleQuest::buySPCallBack(const GH::BuyHalfSp_res& reply) {
  showWaitingOverlay(false);
  if (reply.ret() < 1) return;
  showHint(TipsLabel::serverText(reply.content_1(), reply.highlightcontent(), reply.content_2()));
  m_halfSpMinutes = reply.halfsptimes();
  // The half-cost minutes are kept twice, for this screen's countdown and in GameManager for use
  // outside it, so both are set together.
  m_gameManager->m_halfSpMinutes = reply.halfsptimes();
  showNode(m_spTimeFrame.get(), true);
  setTimeString(1, m_halfSpMinutes);
}

// --- the countdowns

void BattleQuest::setTimeString(int which, int minutes) {
  const std::vector<std::string> before = stringFileTexts("countDownTime");
  const std::vector<std::string> after = stringFileTexts("countDownMinute");
  std::string text;
  // The text is assigned and not appended, so the last pair of strings wins. A missing ending is
  // left out, and with no opening strings the label becomes empty.
  for (size_t i = 0; i < before.size(); ++i)
    text = before[i] + std::to_string(QuestRules::shownMinutes(minutes)) + (i < after.size() ? after[i] : "");
  stage::LabelTTF* label = which == 0 ? m_typeExpTime.get() : m_typeSpTime.get();
  if (label != nullptr) label->setString(text);
}

void BattleQuest::Timer(float) {
  // Runs once per kMinute and counts both boosts down independently. With 2 and 1 minutes left,
  // the first call gives 1 and 0, the second 0 and 0, and then the timer stops itself.
  if (m_doubleExpMinutes > 0) {
    --m_doubleExpMinutes;
    setTimeString(0, m_doubleExpMinutes);
  }
  if (m_halfSpMinutes > 0) {
    --m_halfSpMinutes;
    setTimeString(1, m_halfSpMinutes);
  }
  if (m_doubleExpMinutes <= 0 && m_halfSpMinutes <= 0) {
    m_gameManager->m_halfSpMinutes = 0;
    unschedule(STAGE_SEL_SCHEDULE(BattleQuest::Timer));
  }
}

// --- the factory

void GotoBattleQuestView::gotoBattleQuestScene() {
  stage::Node* screen = readScreen("battleQuest.ccbi", "battleQuest", BattleQuestFrameLoader::loader());
  // Returns before the view type or the running scene is touched, so a failed read leaves the
  // state as it was.
  if (screen == nullptr) return;  // logged; the running scene stays
  GameManager::getInstance()->m_viewType = 11;
  addCardDetail(10);
  addWaitingOverlay(99);
  addPlayerFrame(10);
  addScreen(screen, 0);
  show();
}
