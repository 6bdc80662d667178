/*
 * Builds one mission row of the quest list and fills it with the caller's values.
 * createSubQuestNode reads the row's scene file, init binds the named nodes to members, and
 * initData writes into those that were found, skipping null ones.
 */
#include "battle/BattleSubQuestNode.h"

#include "battle/QuestRules.h"
#include "battle/QuestViewHelpers.h"
#include "core/ClassFactory.h"

namespace {
const char* const kFrameNames[4] = {"frameBlue", "frameRed", "frameGreen", "frameYellow"};
}

bool BattleSubQuestNode::init() {
  BattleQuestNodeBase::init();
  GH_BIND_MEMBER("questName", m_questName);
  GH_BIND_MEMBER("questCost", m_questCost);
  GH_BIND_MEMBER("questNumber", m_questNumber);
  for (int i = 0; i < 4; ++i) bindMember(kFrameNames[i], &m_frames[i], __FILE__, __LINE__);
  GH_BIND_MEMBER("treasureNo", m_treasureNo);
  GH_BIND_MEMBER("treasureGet", m_treasureGet);
  return true;
}

stage::Sprite* BattleSubQuestNode::getFrame(int showType) const {
  return showType >= 0 && showType < 4 ? m_frames[showType].get() : nullptr;
}

// Marks are switched on here but not off, so this expects a freshly read row.
void BattleSubQuestNode::initData(const std::string& name, int star, int cost, int, int, int showType, int id,
                                  int, int treasureMark) {
  if (m_questName) m_questName->setString(name);
  if (m_questCost) m_questCost->setString(std::to_string(cost));
  addStarIcons(this, QuestRules::missionStars(star));
  if (treasureMark == 2 && m_treasureGet) m_treasureGet->setVisible(true);
  if (treasureMark == 1 && m_treasureNo) m_treasureNo->setVisible(true);
  // All frames are hidden before one is shown: show type 2 leaves frameGreen, while 4 or -1 gets
  // null from getFrame and leaves none.
  for (auto& frame : m_frames)
    if (frame) frame->setVisible(false);
  if (stage::Sprite* frame = getFrame(showType)) frame->setVisible(true);
  m_missionId = id;
  setName("mission" + std::to_string(id));
}

BattleSubQuestNode* CreateSubQuestNode::createSubQuestNode() {
  stage::Node* node =
      ClassFactory::produceViewNode("dungeonName.ccbi", "dungeonName", BattleSubQuestNodeLoader::loader());
  return dynamic_cast<BattleSubQuestNode*>(node);
}
