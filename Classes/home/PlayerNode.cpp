/*
 * Builds a player card for the recruit screen from its scene file and fills it in. createPlayNode
 * reads the file, init binds the two labels, and initData then sets the texts and adds the
 * pictures.
 */
#include "home/PlayerNode.h"

#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "engine/Log.h"

PlayerNode* getPlayerNode::createPlayNode() {
  // The cast also yields null when the node read is not a PlayerNode, so callers must check the
  // result.
  return dynamic_cast<PlayerNode*>(ClassFactory::produceViewNode(
      "recruitPlayerNode.ccbi", "recruitPlayerNode", playerNodeLoader::loader()));
}

bool PlayerNode::init() {
  GH_BIND_MEMBER("playerName", m_playerName);
  GH_BIND_MEMBER("playerLevel", m_playerLevel);
  setBecomesCurrentView(false);
  return true;
}

// Pictures are added without removing earlier ones, so fill a card only once.
void PlayerNode::initData(int leaderCardIndex, const std::string& playerName, int playerLevel) {
  if (const CardsProperties* card = m_gameManager->getCardProperty(leaderCardIndex)) {
    m_head = namedPicture(card->image_head, "card " + std::to_string(leaderCardIndex) + "'s head");
    if (m_head) {
      m_head->setPosition(-90, 0);
      addChild(m_head.get());
    }
  } else {
    stage::log("recruit: %s's leader card %d has no template; no head picture", playerName.c_str(),
               leaderCardIndex);
  }
  if (m_playerName) m_playerName->setString(playerName);
  if (m_playerLevel) m_playerLevel->setString(std::to_string(playerLevel));
  if (playerLevel >= kMarkLevel) {
    m_marker = stage::Sprite::create("areadyget1.png");
    m_marker->setPosition(0, 0);
    m_marker->setVisible(true);
    addChild(m_marker.get());
  }
}
