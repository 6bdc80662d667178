/*
 * Fills one mission row and sends its claim. A row is read from its scene file first and then
 * given its mission by initData, which looks up texts and picture in the game manager's tables and
 * sets the button from the status. The id and kind stored there are what getGift later sends, so
 * initData must run before the button can be used.
 */
#include "home/MessionCell.h"

#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "home/ClaimRules.h"
#include "net/MessageCenter.h"

MessionCell* CreateMessionItem::createMessionItem() {
  return dynamic_cast<MessionCell*>(
      ClassFactory::produceViewNode("questNode.ccbi", "questNode", CardMessionViewLoader::loader()));
}

std::string MessionCell::rowName(int kind, int missionId) {
  // Kind 1 with id 12 gives "dailyMission12"; a kind other than daily counts as main, as it does
  // in the table lookup of initData.
  return (kind == kDaily ? "dailyMission" : "mainMission") + std::to_string(missionId);
}

bool MessionCell::init() {
  bindMenuHandler("buttonGet", STAGE_SEL_NOTIFY(MessionCell::getGift));
  setBecomesCurrentView(false);
  setShared(true);  // moved from table cell to table cell: keeps its children off stage
  return true;
}

void MessionCell::onStageEntered() {
  if (auto* menu = dynamic_cast<stage::Menu*>(getChildByTag(kMenuTag))) menu->setTouchPriority(kMenuPriority);
}

void MessionCell::initData(int missionId, int status, int number, int total, int kind, int index) {
  m_missionId = missionId;
  m_kind = kind;
  m_index = index;
  setName(rowName(kind, missionId));

  if (stage::Node* progress = getChildByTag(kProgressTag)) {
    // The node is hidden for a total of 0, so its text is left unset.
    progress->setVisible(total > 0);
    if (total > 0) setTaggedText(this, kProgressTag, pairText(number, total));
  }

  const GameManager* gm = m_gameManager;
  const MessionElement* record = (kind == kDaily ? gm->m_dailyTable : gm->m_taskTable).get(missionId);
  if (record != nullptr) {
    m_picture = stage::Sprite::create(record->image);
    // The node of tag 7 serves as a position marker; the sprite is added to the row beside it, not
    // inside it.
    if (stage::Node* place = getChildByTag(kPictureTag)) m_picture->setPosition(place->getPosition());
    addChild(m_picture.get());
  } else {
    stage::log("missions: mission %d of kind %d has no record; its row shows no texts", missionId, kind);
  }
  setTaggedText(this, kDescriptionTag, record != nullptr ? record->description : std::string());
  setTaggedText(this, kRewardTag, record != nullptr ? record->gift : std::string());

  auto* menu = dynamic_cast<stage::Menu*>(getChildByTag(kMenuTag));
  auto* button = menu != nullptr ? dynamic_cast<stage::MenuItem*>(menu->getChildByTag(kButtonTag)) : nullptr;
  // Two switches are in play: a claimable mission enables the whole menu, while the other known
  // statuses disable the button within it.
  if (status == ClaimRules::kClaimable) {
    if (menu != nullptr) menu->setEnabled(true);
  } else if (status == kInProgress || status == kClaimed) {
    if (button != nullptr) button->setEnabled(false);
    if (status == kClaimed)
      if (stage::Node* stamp = getChildByTag(kStampTag)) stamp->setVisible(true);
  }
}

// Leaves the row unchanged: the new status arrives with the rebuilt lists once the claim is
// answered.
void MessionCell::getGift(stage::Ref*) {
  playButtonSound();
  showWaitingOverlay(true);
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->getCompleteGift(m_gameManager->m_playerInfo.uid, m_missionId, m_kind);
}
