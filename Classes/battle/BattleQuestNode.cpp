/*
 * Builds a dungeon row from its scene file and fills it in: createQuestNode loads the node, init
 * binds its label and frame, then initData and setDungeonId give it content and identity.
 */
#include "battle/BattleQuestNode.h"

#include "battle/QuestRules.h"
#include "battle/QuestViewHelpers.h"
#include "core/ClassFactory.h"

bool BattleQuestNode::init() {
  BattleQuestNodeBase::init();
  GH_BIND_MEMBER("questName", m_questName);
  GH_BIND_MEMBER("frameColor", m_frameColor);
  setShared(true);  // moved between containers: keeps its children off stage
  return true;
}

void BattleQuestNode::initData(const std::string& name, int star, int red, int green, int blue) {
  if (m_questName) m_questName->setString(name);
  // Each colour channel keeps only its low 8 bits: 255 stays 255, 256 becomes 0.
  if (m_frameColor)
    m_frameColor->setColor(stage::Color3B(static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                                          static_cast<unsigned char>(blue)));
  addStarIcons(this, QuestRules::dungeonStars(star));
}

void BattleQuestNode::setDungeonId(int id) {
  m_dungeonId = id;
  setName("dungeon" + std::to_string(id));
}

BattleQuestNode* CreateQuestNode::createQuestNode() {
  stage::Node* node =
      ClassFactory::produceViewNode("dungeonNode.ccbi", "dungeonNode", BattleQuestNodeLoader::loader());
  // A node of another class comes back as null.
  return dynamic_cast<BattleQuestNode*>(node);
}
