/*
 * Builds a row per slot, asks the server for the owned skills, and lets the player put skills on
 * or take them off. A tap on a row only moves views or sends a request; a slot's skill changes
 * when manageSpSkill receives the reply. Meanwhile m_selectedSlot holds the slot to fill,
 * m_replacing tells whether it was full, and m_listMode tells returnToSlots which slide to undo.
 * The rows are the working copy of the slots until onExit writes them back.
 */
#include "cards/SpEquip.h"

#include "cards/SpRules.h"
#include "core/ConfigTables.h"
#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "core/ScreenHelpers.h"
#include "core/ServerList.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Log.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

namespace {

constexpr int kScreenCode = 8;
// The SP skills a player can own are a dozen: the list is read up to this many rows.
constexpr int kMaxOwnedSkills = 100;
constexpr int kTopMenuTag = 1;
constexpr int kRaisedZ = 100;
constexpr int kOverlayZ = 200;
constexpr float kSlide = 640;

// Moves the row under the parent at the z given (its tag kept) where it stays on screen.
void moveKeepingPlace(SpEquipCell* row, stage::Node* parent, int z) {
  // Leaving the old parent may release the row, so it is held until the new parent has it.
  stage::RefPtr<SpEquipCell> keep(row);
  // The world position has to be read before the row is detached, while the old parent can still
  // convert it. A row without a parent is taken to be in world coordinates already.
  const stage::Point world = row->getParent() != nullptr
                                 ? row->getParent()->convertToWorldSpace(row->getPosition())
                                 : row->getPosition();
  row->removeFromParentAndCleanup(false);
  row->setPosition(parent->convertToNodeSpace(world));
  parent->addChild(row, z);
}

}  // namespace

bool SpEquip::init() {
  GH_BIND_MEMBER("spView", m_spView);
  GH_BIND_MEMBER("spLayer", m_spLayer);
  bindMenuHandler("spView", STAGE_SEL_NOTIFY(SpEquip::spViewClick));
  bindMenuHandler("buttonReturn", STAGE_SEL_NOTIFY(SpEquip::cancelClick));
  observe(&SpEquip::getOwnSpSkill);
  observe(&SpEquip::manageSpSkill);
  setStageSettings(GAME_SCENE_SP_EQUIP, kScreenCode, kKeepViewType);

  m_heightOffset = tallLayoutOffset();
  m_gameManager->setCurrentView(this);
  scheduleUpdate();
  if (NewWorkConnection* overlay = m_gameManager->getConnectWaitingViewInit()) {
    addChild(overlay, 99);
    overlay->setNetWorkConnection(0);
  }

  m_container = stage::Layer::create();
  m_container->setContentSize(stage::Size(640, 880));
  m_container->setPosition(0, m_heightOffset - 180);
  int index = 0;
  for (SpSkill* slot : m_gameManager->m_ownSpSlots) {
    stage::RefPtr<SpEquipCell> row(CreateSpEquipItem::createSpEquipItem());
    // Stops instead of skipping: a row's place in m_slotRows must equal its slot index, and a gap
    // would shift the later rows.
    if (!row) break;
    row->setPosition(320, SpRules::slotRowY(index));
    row->initData(slot->id, index);
    m_container->addChild(row.get());
    m_slotRows.push_back(row);
    ++index;
  }
  m_slotView = stage::ScrollView::create(stage::Size(640, m_heightOffset + 740), m_container.get());
  m_slotView->setPosition(0, 100);
  m_slotView->setDirection(stage::ScrollDirection::Vertical);
  m_slotView->setDelegate(this);
  addChild(m_slotView.get(), 0);
  return true;
}

void SpEquip::onStageEntered() {
  if (NewWorkConnection* overlay = m_gameManager->getConnectWaitingViewInit()) {
    addChild(overlay, kOverlayZ);
    overlay->setNetWorkConnection(1);
  }
  // Lifts the top menu above the slots, yet keeps it below the waiting overlay at 200.
  if (stage::Node* top = getChildByTag(kTopMenuTag)) top->setZOrder(kRaisedZ);
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->getownSpSkill(m_gameManager->m_playerInfo.uid);
}

void SpEquip::onExit() {
  // Must come first, since the slots are rebuilt from m_slotRows, which is cleared below.
  writeBackSlots();
  // The screen is the scroll view's delegate, so the link is cut before the screen can go away.
  if (m_slotView) m_slotView->setDelegate(nullptr);
  setTouchEnabled(false);
  GameScreen::onExit();
  m_slotRows.clear();
  m_skillList.reset();
  m_slotView.reset();
  m_container.reset();
}

void SpEquip::update(float) {
  pumpReplies();
}

// Adds one record per row in row order, so slot indexes survive the round trip. Id -1 marks an
// empty slot, which SpEquipCell::initData turns back into an empty row.
void SpEquip::writeBackSlots() {
  stage::RefVector<SpSkill>& slots = m_gameManager->m_ownSpSlots;
  slots.clear();
  for (const auto& row : m_slotRows) {
    SpSkill* record = m_gameManager->m_spSkillTable.get(row->getSkillId());
    if (record != nullptr) {
      slots.pushBack(record);
    } else {
      auto empty = stage::RefPtr<SpSkill>::adopt(new SpSkill());
      empty->id = -1;
      slots.pushBack(empty.get());
    }
  }
}

// --- the owned list

void SpEquip::getOwnSpSkill(const GH::getOwnSpSkill_res& reply) {
  showWaitingOverlay(false);
  // A refused request leaves the list as it was: none at first, or the one from an earlier reply.
  if (reply.ret() < 0) return;
  if (m_skillList) m_skillList->removeFromParent();
  m_skillList = SkillList::create();
  m_skillList->setPosition(640, 100);
  for (const GH::getOwnSpSkill_res_ownSpSkill& owned :
       readUpTo(reply.skill(), kMaxOwnedSkills, "owned SP skills")) {
    stage::RefPtr<SpSkillCell> row(CreateSpSkillItem::createSpSkillItem());
    if (!row) continue;
    row->initData(owned.skillid(), owned.isequip() == 1);
    m_skillList->addRow(row.get());
  }
  // Needs the rows in place, because setType switches the menus of existing rows; the reload then
  // follows the new view size.
  m_skillList->setType(SkillList::kPick);
  m_skillList->reload();
  if (m_spLayer) {
    m_spLayer->addChild(m_skillList.get(), -1);
    m_spLayer->setZOrder(kRaisedZ);
  }
}

// Uses m_skillList unchecked, so callers must return early while there is no list.
void SpEquip::showList(int mode) {
  if (m_slotView) m_slotView->setTouchEnabled(false);
  m_skillList->setType(mode == kBrowseMode ? SkillList::kBrowse : SkillList::kPick);
  m_skillList->reload();
  setShown(m_spLayer, true);
  if (stage::AnimationManager* timelines = getAnimationManager()) timelines->runTimeline(kTimeline);
  setShown(m_spView, false);
}

void SpEquip::spViewClick(stage::Ref*) {
  if (!m_skillList) return;
  playButtonSound();
  m_listMode = kBrowseMode;
  // The slot view moves as a whole here; returnToSlots undoes it with the opposite step of 640.
  if (m_slotView) m_slotView->runAction(stage::MoveBy::create(0.2f, stage::Point(-kSlide, 0)));
  showList(kBrowseMode);
}

void SpEquip::putOnSlot(SpEquipCell* row, bool replacing) {
  if (!m_skillList || row == nullptr) return;
  playButtonSound();
  if (replacing) m_replacing = true;
  m_selectedSlot = row->getSlotIndex();
  // Taken before anything moves: these are the places in the container that returnToSlots sends
  // the rows back to.
  for (const auto& slot : m_slotRows) slot->rememberPosition();
  stage::RefPtr<SpEquipCell> lifted(row);
  // Under the screen itself the row no longer moves with the slot view, and it stays visible while
  // the other rows slide out to the left.
  moveKeepingPlace(lifted.get(), this, kRaisedZ);
  lifted->hideMenus();
  lifted->runAction(stage::MoveTo::create(0.2f, stage::Point(320, m_heightOffset + 700)));
  for (const auto& slot : m_slotRows)
    if (slot != lifted) slot->runAction(stage::MoveBy::create(0.2f, stage::Point(-kSlide, 0)));
  m_listMode = kPickMode;
  showList(kPickMode);
}

// Sends request type 0 (take off) for the row's current skill. The row keeps showing it until the
// reply comes.
void SpEquip::takeOffSlot(SpEquipCell* row) {
  if (row == nullptr) return;
  showWaitingOverlay(true);
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->manageSpSkill(m_gameManager->m_playerInfo.uid, 0, row->getSkillId(), row->getSlotIndex());
}

// Sends request type 1 (put on) for the slot remembered by putOnSlot, so that must have run
// before.
void SpEquip::chooseSkill(SpSkillCell* row) {
  if (row == nullptr) return;
  playButtonSound();
  showWaitingOverlay(true);
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->manageSpSkill(m_gameManager->m_playerInfo.uid, 1, row->getSkillId(), m_selectedSlot);
}

void SpEquip::cancelClick(stage::Ref*) {
  returnToSlots(true);
}

void SpEquip::returnToSlots(bool withSound) {
  if (withSound) playButtonSound();
  m_replacing = false;
  if (m_slotView) {
    m_slotView->setTouchEnabled(true);
    m_slotView->setVisible(true);
  }
  setShown(m_spView, true);
  setShown(m_spLayer, false);
  if (m_listMode == kPickMode) {
    for (const auto& slot : m_slotRows) {
      // Only the lifted row has another parent. It goes back into the container before the move,
      // because its remembered position is in the container's coordinates.
      if (slot->getParent() != m_container.get()) {
        moveKeepingPlace(slot.get(), m_container.get(), slot->getZOrder());
        slot->showMenus();
      }
      // An absolute target, so a row ends in its place even if it had not finished sliding out.
      slot->runAction(stage::MoveTo::create(0.3f, slot->getRememberedPosition()));
    }
  } else if (m_slotView) {
    m_slotView->runAction(stage::MoveBy::create(0.2f, stage::Point(kSlide, 0)));
  }
}

// --- a change of a slot

void SpEquip::manageSpSkill(const GH::manageSpSkill_res& reply) {
  showWaitingOverlay(false);
  if (reply.ret() < 0) return;
  const int slotCount = static_cast<int>(m_slotRows.size());
  const int index = reply.skillindex();
  // An index outside the rows gives -1, so the rows are never read out of range.
  const int inSlot =
      index >= 0 && index < slotCount ? m_slotRows[static_cast<size_t>(index)]->getSkillId() : -1;
  const SpRules::Change change =
      SpRules::change(reply.requesttype(), reply.skillid(), index, slotCount, m_replacing, inSlot);
  if (change.kind == SpRules::Change::Kind::None) {
    if (index < 0 || index >= slotCount)
      stage::log("SP skills: the reply names slot %d of %d; it is ignored", index, slotCount);
    return;
  }
  // The slot is used without another check, so SpRules::change must name an existing row for each
  // kind other than None.
  SpEquipCell* row = m_slotRows[static_cast<size_t>(change.slot)].get();
  if (change.kind == SpRules::Change::Kind::TakeOff) {
    row->clearSkill();
    if (m_skillList)
      if (SpSkillCell* owned = m_skillList->rowOf(change.skillId)) owned->setEquipEnabled(true);
    return;
  }
  // The skill pushed out of the slot can be equipped again; the new one is blocked below, so a
  // skill sits in one slot at a time.
  if (change.freedSkill != -1 && m_skillList)
    if (SpSkillCell* freed = m_skillList->rowOf(change.freedSkill)) freed->setEquipEnabled(true);
  m_replacing = false;
  row->showSkill(change.skillId);
  // A lifted row keeps its menus hidden here; returnToSlots shows them once the row is back in the
  // container.
  if (row->getParent() == m_container.get()) row->showMenus();
  if (m_skillList)
    if (SpSkillCell* owned = m_skillList->rowOf(change.skillId)) owned->setEquipEnabled(false);
  returnToSlots(true);
}

// --- the scene

void GoToSpEquipScene::gotoSpEquipScene() {
  stage::Node* screen = readScreen("spequip.ccbi", "spequip", SpEquipViewLoader::loader());
  // Without the screen no scene is shown, and the current one stays.
  if (screen == nullptr) return;
  addPlayerFrame(10);
  addScreen(screen, 0);
  show();
}
