/*
 * Fills what the rows have in common about another player and sends the profile request for that
 * player. The request carries the id stored by fillPlayer, so a row has to be filled before
 * askForDetail; until then the id is -1.
 */
#include "home/FriendBaseNode.h"

#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "net/MessageCenter.h"

std::string friendLimitHint(const std::string& maxNum, const std::string& highLightMaxNum) {
  // Each colour tag follows its text: "20" and "30" give "20<255;255;255>30<255;183;001>".
  return maxNum + "<255;255;255>" + highLightMaxNum + "<255;183;001>";
}

void FriendBaseNode::bindNameAndLevel() {
  GH_BIND_MEMBER("player_name", m_playerName);
  GH_BIND_MEMBER("player_level", m_playerLevel);
}

void FriendBaseNode::fillPlayer(const char* logFormat, const std::string& headIconName, int mainCardId,
                                float headX, int friendId, int level, const std::string& name,
                                const std::string& namePrefix) {
  stage::log(logFormat, headIconName.c_str());
  // A row may be filled again, so the old head leaves the row first; otherwise two pictures would
  // lie on each other.
  if (m_head) m_head->removeFromParent();
  m_head.reset();
  const CardsProperties* card = m_gameManager->getCardProperty(mainCardId);
  stage::Sprite* head = card != nullptr ? stage::Sprite::create(card->image_head) : nullptr;
  if (head != nullptr) {
    m_head = head;
    head->setPosition(headX, kHeadY);
    addChild(head, 1);
  } else {
    stage::log("the row of %d has no head picture: main card %d has none", friendId, mainCardId);
  }
  m_friendId = friendId;
  if (m_playerLevel) m_playerLevel->setString(std::to_string(level));
  if (m_playerName) m_playerName->setString(name);
  setName(namePrefix + std::to_string(friendId));
}

void FriendBaseNode::askForDetail() {
  showWaitingOverlay(true);
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->getFriendDetail(m_gameManager->m_playerInfo.uid, m_friendId);
}

void FriendBaseNode::raiseMenu(stage::Node* menu) {
  // The cast gives null for a null node as well, so callers can pass a failed child lookup
  // straight in.
  if (auto* m = dynamic_cast<stage::Menu*>(menu)) m->setTouchPriority(kMenuPriority);
}
