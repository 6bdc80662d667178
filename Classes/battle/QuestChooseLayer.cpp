/*
 * Shows a list of dungeons and, after a tap on one, the list of its missions, in two scroll views
 * that lie over each other. m_listState decides which layout reloadScrollContent runs and which
 * rows a tap is tested against, so it is set before either happens. A dungeon tap goes through
 * dungeonTapped, which asks for the missions; dongeonMenuDongeonSelectedAction then clears the
 * other dungeon rows away and brings the missions in. leaveMissions plays this backwards and ends
 * in dungeonUnselectCallback. The dungeon rows on show are kept here, while the mission rows
 * belong to the BattleQuest screen.
 */
#include "battle/QuestChooseLayer.h"

#include <vector>

#include "battle/BattleQuest.h"
#include "battle/QuestRules.h"
#include "battle/QuestViewHelpers.h"
#include "core/GameManager.h"
#include "core/StringFileTexts.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/NotificationCenter.h"
#include "engine/Sprite.h"
#include "net/MessageCenter.h"
#include "net/ReplyObserver.h"
#include "proto/Glimmerhold.pb.h"

namespace {

constexpr float kRowGap = 8;
constexpr float kDungeonRowX = 320;
constexpr float kMissionRowX = 330;
constexpr float kFlyInStart = 640;
constexpr float kRowDelay = 0.05f;
constexpr float kRowMove = 0.2f;

// The row at x 640, then after (k + 1) x 0.05 s in 0.2 s to its place: the rows come in from the
// right, top row first.
void flyIn(stage::Node* row, int k, float x) {
  // Only y is read from the row, so its resting height must be set before the call. Row 0 starts
  // at 0.05 s; row 4 starts at 0.25 s and lands at 0.45 s.
  const float y = row->getPositionY();
  row->setPositionX(kFlyInStart);
  row->runAction(stage::Sequence::create({stage::DelayTime::create(kRowDelay * static_cast<float>(k + 1)),
                                          stage::MoveTo::create(kRowMove, stage::Point(x, y))}));
}

}  // namespace

// The screen may be null: the methods that use it test it first and leave out their mission part.
QuestChooseLayer::QuestChooseLayer(BattleQuest* screen) : m_screen(screen) {}

QuestChooseLayer::~QuestChooseLayer() {
  // onExit does this too, but init already registers the observer, so a layer destroyed without
  // ever being on stage needs it here.
  stage::NotificationCenter::getInstance()->removeAllObservers(this);
}

QuestChooseLayer* QuestChooseLayer::create(BattleQuest* screen) {
  auto* layer = new QuestChooseLayer(screen);
  if (!layer->init()) {
    layer->release();
    return nullptr;
  }
  return stage::autoreleased(layer);
}

bool QuestChooseLayer::init() {
  m_heightOffset = tallLayoutOffset();
  observeReply(this, &QuestChooseLayer::getdungeonCount);

  m_dungeonContainer = stage::Layer::create();
  m_dungeonContainer->setPosition(0, 0);
  m_dungeonView = stage::ScrollView::create(isTall() ? stage::Size(640, 812) : stage::Size(640, 672),
                                            m_dungeonContainer.get());
  m_dungeonView->setDirection(stage::ScrollDirection::Vertical);
  m_dungeonView->setPosition(0, isTall() ? 35.0f : 0.0f);
  m_dungeonView->setDelegate(this);
  addChild(m_dungeonView.get(), 2, kDungeonViewTag);

  m_missionContainer = stage::Layer::create();
  m_missionContainer->setPosition(0, 0);
  m_missionView = stage::ScrollView::create(isTall() ? stage::Size(640, 755) : stage::Size(640, 570),
                                            m_missionContainer.get());
  m_missionView->setDirection(stage::ScrollDirection::Vertical);
  m_missionView->setPosition(0, 0);
  m_missionView->setDelegate(this);
  addChild(m_missionView.get(), 1, kMissionViewTag);

  setTouchMode(stage::TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setTouchEnabled(true);

  const int roomType = GameManager::getInstance()->m_roomType;
  // In other rooms m_heroSwitch stays empty, which is why dongeonMenuFlyInAction tests it.
  if (roomType == QuestRules::kNormal || roomType == QuestRules::kHero) {
    // A node can have only one parent, so the same frame is made into two sprites. The items have
    // no callback of their own; the toggle reports the tap.
    auto item = [](const char* frame) {
      stage::Sprite* normal = stage::Sprite::createWithSpriteFrameName(frame);
      stage::Sprite* selected = stage::Sprite::createWithSpriteFrameName(frame);
      return static_cast<stage::MenuItem*>(stage::MenuItemSprite::create(normal, selected, nullptr, nullptr));
    };
    m_heroSwitch =
        stage::MenuItemToggle::create({item("button_dungeon_normal.png"), item("button_dungeon_hero.png")},
                                      this, STAGE_SEL_NOTIFY(QuestChooseLayer::bonusDongeonSwitchCallback));
    m_heroSwitch->setName("heroSwitch");
    m_heroSwitch->setAnchorPoint(stage::Point(0, 0));
    m_heroSwitch->setPosition(680, 670);
    stage::Menu* menu = stage::Menu::create({m_heroSwitch.get()});
    menu->setPosition(0, isTall() ? 180.0f : 0.0f);
    addChild(menu);
  }
  return true;
}

// Only stores the rows; they are placed at the next reloadScrollContent.
void QuestChooseLayer::setCurrentShowItemArray(const stage::RefVector<BattleQuestNode>& rows) {
  m_shownRows = rows;
}

void QuestChooseLayer::setQuestNodesWithZeroPosition(const stage::RefVector<BattleQuestNode>& rows) {
  for (BattleQuestNode* row : rows) row->setPosition(0, 0);
}

// The layouts add kRowGap to this, so dungeon rows stand 100 apart and mission rows 138. An
// unknown row type counts as 0 high.
float QuestChooseLayer::getNodeContentHeight(int rowType) {
  if (rowType == BattleQuestNodeBase::kDungeonRow) return 92;
  if (rowType == BattleQuestNodeBase::kMissionRow) return 130;
  return 0;
}

// --- layout

void QuestChooseLayer::reloadScrollContent() {
  switch (m_listState) {
    case kDungeons:
    case kHeroDungeons:
    case kNotShown:
      layOutDungeons();
      break;
    case kMissions:
    case kHeroMissions:
      layOutMissions();
      break;
    case kLeavingMissions:
    case kLeavingHeroMissions:
      layOutBack();
      break;
    default:
      break;
  }
}

void QuestChooseLayer::layOutDungeons() {
  m_dungeonContainer->removeAllChildren();
  float y = 0;
  int stacked = 0;
  // y grows upwards, so the rows are stacked from the last to the first: of three dungeon rows,
  // row 2 lies at y 0, row 1 at 100 and row 0 at 200. Testing k before lowering it keeps the
  // unsigned index valid and skips an empty list.
  for (size_t k = m_shownRows.size(); k-- > 0;) {
    BattleQuestNode* row = m_shownRows.at(k);
    row->setAnchorPoint(stage::Point(0, 0));
    row->setContentSize(stage::Size(330, 93));
    row->setPosition(kDungeonRowX, y);
    if (row->getParent() != nullptr) row->removeFromParent();
    m_dungeonContainer->addChild(row, kRowZ, stacked++);
    y += getNodeContentHeight(row->getRowType()) + kRowGap;
  }
  // Must be read before flyIn moves the rows to x 640: dongeonMenuDongeonSelectedAction sends the
  // tapped row to this place.
  if (BattleQuestNode* top = m_shownRows.front()) m_topRowPosition = top->getPosition();
  m_dungeonContainer->setContentSize(stage::Size(640, y));
  // Puts the top of the content at the top of the view. In the tall layout ten rows are 1000 high,
  // giving y -188; three rows are 300 high, giving y 512.
  m_dungeonContainerY = -(y - (isTall() ? 812.0f : 670.0f));
  m_dungeonContainer->setPosition(0, m_dungeonContainerY);
  m_missionContainer->removeAllChildren();
  m_missionView->setTouchEnabled(false);
  for (size_t k = 0; k < m_shownRows.size(); ++k) flyIn(m_shownRows.at(k), static_cast<int>(k), kDungeonRowX);
}

// Unlike the dungeon layout this does not empty its container first. It relies on
// dungeonUnselectCallback or layOutDungeons having taken the previous dungeon's rows out.
void QuestChooseLayer::layOutMissions() {
  if (m_screen == nullptr) return;
  const stage::RefVector<BattleSubQuestNode>& rows = m_screen->getMissionRows();
  float y = 0;
  int stacked = 0;
  for (size_t k = rows.size(); k-- > 0;) {
    BattleSubQuestNode* row = rows.at(k);
    row->setAnchorPoint(stage::Point(0, 0));
    row->setPosition(kMissionRowX, y);
    if (row->getParent() != nullptr) row->removeFromParent();
    m_missionContainer->addChild(row, kRowZ, stacked++);
    y += getNodeContentHeight(row->getRowType()) + kRowGap;
  }
  m_missionContainer->setContentSize(stage::Size(640, y));
  // In the low layout five rows are 690 high, so the container sits at -120 and the first row
  // starts at the view's top edge.
  m_missionContainer->setPosition(0, -(y - (isTall() ? 755.0f : 570.0f)));
  // The two views overlap, so touch is handed from one to the other.
  m_dungeonView->setTouchEnabled(false);
  m_missionView->setTouchEnabled(true);
  for (size_t k = 0; k < rows.size(); ++k) flyIn(rows.at(k), static_cast<int>(k), kMissionRowX);
}

void QuestChooseLayer::layOutBack() {
  // No taps while the rows are moving; dungeonUnselectCallback turns touch on again.
  setTouchEnabled(false);
  float height = 0;
  for (size_t i = 0; i < m_shownRows.size(); ++i) {
    BattleQuestNode* row = m_shownRows.at(i);
    height += getNodeContentHeight(row->getRowType()) + kRowGap;
    // The tapped row never left the container, so it goes straight back to where dungeonTapped
    // found it.
    if (static_cast<int>(i) == m_selectedDungeonIndex) {
      row->runAction(stage::MoveTo::create(kRowMove, m_selectedRowPosition));
      continue;
    }
    // The other rows were moved 700 to the left and removed. They are added again and moved back
    // by the same 700: x 320 became -380 and returns to 320.
    if (row->getParent() != nullptr) row->removeFromParent();
    m_dungeonContainer->addChild(row, kRowZ);
    row->runAction(stage::MoveBy::create(0.3f, stage::Point(700, 0)));
  }
  m_dungeonContainer->setContentSize(stage::Size(640, height));
  m_dungeonView->setTouchEnabled(true);
  m_missionView->setTouchEnabled(false);
  // With no mission rows there is no movement to wait for, so the change of state is finished at
  // once.
  if (m_screen == nullptr || m_screen->getMissionRows().empty()) {
    dungeonUnselectCallback();
    return;
  }
  // Moving by 380 takes a row from x 330 to 710, past the right edge of the 640 wide view.
  const stage::RefVector<BattleSubQuestNode>& rows = m_screen->getMissionRows();
  for (size_t k = 0; k < rows.size(); ++k)
    rows.at(k)->runAction(
        stage::Sequence::create({stage::DelayTime::create(kRowDelay * static_cast<float>(k + 1)),
                                 stage::MoveBy::create(kRowMove, stage::Point(380, 0))}));
  // When the first mission row has moved away, the list is back at its dungeons.
  runAction(stage::Sequence::create({stage::DelayTime::create(kRowDelay + kRowMove),
                                     stage::CallFunc::create([this] { dungeonUnselectCallback(); })}));
}

// Completes the way back. The rows are a reference to the screen's own list, so clearing it here
// empties it for the screen as well, and the next dungeon's missions start from nothing.
void QuestChooseLayer::dungeonUnselectCallback() {
  if (m_listState == kLeavingMissions) m_listState = kDungeons;
  if (m_listState == kLeavingHeroMissions) m_listState = kHeroDungeons;
  setTouchEnabled(true);
  if (m_screen == nullptr) return;
  stage::RefVector<BattleSubQuestNode>& rows = m_screen->getMissionRows();
  for (BattleSubQuestNode* row : rows)
    if (row->getParent() != nullptr) row->removeFromParent();
  rows.clear();
}

// Outside the two mission states the state is kept, but the current layout is still run again.
void QuestChooseLayer::leaveMissions() {
  if (m_listState == kMissions) m_listState = kLeavingMissions;
  if (m_listState == kHeroMissions) m_listState = kLeavingHeroMissions;
  reloadScrollContent();
}

// Takes back the state and the touch lock that dungeonTapped set before the answer came. The
// dungeon rows have not moved yet at that point, so no layout is needed.
void QuestChooseLayer::missionListFailed() {
  if (m_listState == kMissions) m_listState = kDungeons;
  if (m_listState == kHeroMissions) m_listState = kHeroDungeons;
  m_dungeonView->setTouchEnabled(true);
}

void QuestChooseLayer::dongeonMenuFlyInAction() {
  setPosition(310, 114);
  // onTouchEnded ignores taps in kNotShown, so the list would not react without this change.
  if (m_listState == kNotShown) m_listState = kDungeons;
  const int roomType = GameManager::getInstance()->m_roomType;
  if (m_heroSwitch && (roomType == QuestRules::kNormal || roomType == QuestRules::kHero)) {
    m_heroSwitch->setPosition(680, 670);
    m_heroSwitch->runAction(stage::MoveTo::create(0.2f, stage::Point(330, 670)));
  }
  runAction(stage::MoveTo::create(0.2f, stage::Point(0, 114)));
  reloadScrollContent();
  m_listShown = true;
}

// Moves the layer only; state and rows stay as they are, and the next fly in starts from x 310
// again.
void QuestChooseLayer::dongeonMenuFlyOutAction() {
  runAction(stage::MoveTo::create(0.2f, stage::Point(640, 114)));
}

// Expects dungeonTapped to have set a mission state and the screen's mission rows to be filled,
// because the reload at the end lays those out. In another state it does nothing.
void QuestChooseLayer::dongeonMenuDongeonSelectedAction(int index) {
  if (m_listState != kMissions && m_listState != kHeroMissions) return;
  if (m_screen == nullptr) return;
  const stage::RefVector<BattleQuestNode>& rows = m_screen->getDungeonRows();
  for (size_t i = 0; i < rows.size(); ++i) {
    BattleQuestNode* row = rows.at(i);
    if (static_cast<int>(i) == index) {
      // Corrects for scrolling, so that the row ends at the same height on the screen. With ten
      // rows in the tall layout the container rests at -188 and the top row at 900; scrolled to
      // -88, the target is -188 + 88 + 900 = 800, and both give 712 in the view.
      const float y = m_dungeonContainerY - m_dungeonContainer->getPositionY() + m_topRowPosition.y;
      row->runAction(stage::MoveTo::create(kRowMove, stage::Point(m_topRowPosition.x, y)));
    } else {
      row->runAction(stage::Sequence::create(
          {stage::MoveBy::create(0.5f, stage::Point(-700, 0)), stage::RemoveSelf::create()}));
    }
  }
  reloadScrollContent();
}

// --- the hero switch and the requests

void QuestChooseLayer::bonusDongeonSwitchCallback(stage::Ref*) {
  GameManager* gm = GameManager::getInstance();
  // The hero list opens from level 10. The toggle has already flipped when this runs, so index 1
  // means hero was just picked, and a lower level has to be flipped back below.
  if (gm->m_playerInfo.level > 9) {
    if (m_heroSwitch->getSelectedIndex() == 1) {
      gm->m_roomType = QuestRules::kHero;
      m_listState = kHeroDungeons;
    } else {
      gm->m_roomType = QuestRules::kNormal;
      m_listState = kDungeons;
    }
    if (MessageCenter* centre = gm->getMessageCenter())
      centre->getDungeonInfo(gm->m_playerInfo.uid, gm->m_roomType);
    showWaitingOverlay(true);
    return;
  }
  hintEachStringFileText("dialogTipsHero");
  m_heroSwitch->setSelectedIndex(0);
}

void QuestChooseLayer::missionSelectedCallback(int missionId) {
  // In course mode a fixed reply goes straight to the screen, with no request and no waiting
  // overlay.
  if (GameManager::getInstance()->isCourseMode()) {
    if (m_screen != nullptr) m_screen->messionPreviewCallBack(coursePreviewReply());
    return;
  }
  GameManager* gm = GameManager::getInstance();
  showWaitingOverlay(true);
  if (MessageCenter* centre = gm->getMessageCenter())
    centre->getMissionPreview(gm->m_playerInfo.uid, missionId);
}

// Keeps the number of ordinary event rows for dungeonTapped, which needs it to interpret a tapped
// index. A negative ret or another room type leaves the earlier count in place.
void QuestChooseLayer::getdungeonCount(const GH::getDungeonInfo_res& reply) {
  if (reply.ret() < 0) return;
  GameManager* gm = GameManager::getInstance();
  if (gm->m_roomType != QuestRules::kEvent) return;
  m_eventDungeonCount =
      QuestRules::listDungeons(QuestRules::kEvent, reply.id(), {}, gm->m_dungeonTable.keys())
          .ordinaryEventRows;
}

// Names the same mission, 1001, as coursePreviewReply; the two ids have to change together.
GH::getMissionInfo_res QuestChooseLayer::courseMissionReply() {
  GH::getMissionInfo_res reply;
  reply.add_messionid(1001);
  reply.set_ret(0);
  return reply;
}

GH::getMessionPreview_res QuestChooseLayer::coursePreviewReply() {
  GH::getMessionPreview_res reply;
  // One isavailable is added per card id, so both lists have five entries.
  for (int id : {380, 420, 450, 510, 720}) {
    reply.add_cardid(id);
    reply.add_isavailable(0);
  }
  reply.set_messionid(1001);
  reply.set_ret(0);
  return reply;
}

// --- touches

bool QuestChooseLayer::onTouchBegan(stage::Touch*) {
  // Clears the mark of an earlier scroll, which would otherwise swallow this tap. Returning true
  // is what brings the later end of the touch here.
  m_scrolled = false;
  return true;
}

void QuestChooseLayer::onTouchCancelled(stage::Touch*) {
  m_scrolled = false;
}

void QuestChooseLayer::onScrollViewScrolled(stage::ScrollView*) {
  m_scrolled = true;
}

// A touch during which either view scrolled was a drag and selects nothing.
void QuestChooseLayer::onTouchEnded(stage::Touch* touch) {
  if (m_scrolled) {
    m_scrolled = false;
    return;
  }
  if (m_listState == kDungeons || m_listState == kHeroDungeons) {
    // Row boxes are in container coordinates, so converting the touch into the container takes the
    // scroll offset into account.
    const stage::Point point = m_dungeonContainer->convertTouchToNodeSpace(touch);
    for (size_t i = 0; i < m_shownRows.size(); ++i) {
      if (m_shownRows.at(i)->getBoundingBox().containsPoint(point)) {
        dungeonTapped(static_cast<int>(i));
        return;
      }
    }
    return;
  }
  if ((m_listState == kMissions || m_listState == kHeroMissions) && m_screen != nullptr) {
    const stage::Point point = m_missionContainer->convertTouchToNodeSpace(touch);
    for (BattleSubQuestNode* row : m_screen->getMissionRows()) {
      if (!row->getBoundingBox().containsPoint(point)) continue;
      missionSelectedCallback(row->getMissionId());
      playButtonSound();
      return;
    }
  }
}

void QuestChooseLayer::dungeonTapped(int index) {
  BattleQuestNode* row = m_shownRows.at(static_cast<size_t>(index));
  GameManager* gm = GameManager::getInstance();
  // Read before m_listState is overwritten below.
  const bool hero = m_listState == kHeroDungeons;
  const QuestRules::DungeonChoice choice =
      QuestRules::tappedDungeon(gm->m_roomType, row->getDungeonId(), index, m_eventDungeonCount);
  // Changed before the answer arrives, so a further tap is no longer tested against the dungeon
  // rows and cannot start a second request.
  m_listState = hero ? kHeroMissions : kMissions;
  // A hero dungeon keeps the room type; otherwise tappedDungeon decides it from the room, the row
  // and the event count.
  if (!hero) gm->m_roomType = choice.roomType;
  m_dungeonView->setTouchEnabled(false);
  // layOutBack uses this position and index to return the row to its place.
  m_selectedRowPosition = row->getPosition();
  m_selectedDungeonIndex = index;
  if (GameManager::getInstance()->isCourseMode() && !hero) {
    if (m_screen != nullptr) m_screen->initMissionData(courseMissionReply());
    return;
  }
  playButtonSound();
  if (MessageCenter* centre = gm->getMessageCenter())
    centre->getMissionInfo(gm->m_playerInfo.uid, choice.dungeonId);
  showWaitingOverlay(true);
}

void QuestChooseLayer::onExit() {
  // init is what registers the observer, so a layer put back on stage would no longer receive
  // dungeon replies.
  stage::NotificationCenter::getInstance()->removeAllObservers(this);
  stage::Layer::onExit();
}
