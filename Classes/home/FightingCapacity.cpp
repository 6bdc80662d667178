/*
 * Fills one carousel cell as a player or as an empty place and answers questions about it. A cell
 * starts blank, and initData with a player's data makes it a filled one, which its picture touches
 * depend on. The add button leads to the friends screen and asks for the friend list.
 */
#include "home/FightingCapacity.h"

#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "engine/Menu.h"
#include "home/Friend.h"
#include "net/MessageCenter.h"

bool FightingCapacity::init() {
  GH_BIND_MEMBER("playerImage", m_playerImage);
  GH_BIND_MEMBER("rankNumber", m_rankNumber);
  GH_BIND_MEMBER("playerName", m_playerName);
  GH_BIND_MEMBER("buttonAdd", m_buttonAdd);
  bindMenuHandler("addFriend", STAGE_SEL_NOTIFY(FightingCapacity::addButtonCallBack));
  setBecomesCurrentView(false);
  return true;
}

void FightingCapacity::initData(int id, int kind, int capacity, const std::string& name,
                                const std::string& picture) {
  if (kind == -2) {
    // An empty place keeps m_isBlank at its initial true and the player id at 0; only the add
    // button's menu is prepared for touches.
    m_capacity = 0;
    if (m_buttonAdd)
      if (auto* menu = dynamic_cast<stage::Menu*>(m_buttonAdd->getParent()))
        menu->setTouchPriority(kAddMenuPriority);
    setShown(m_rankNumber, false);
    setShown(m_playerName, false);
    return;
  }
  m_playerId = id;
  m_isBlank = false;
  if (m_playerName) m_playerName->setString(name);
  m_capacity = capacity;
  // This sprite is never shown: it only loads the file and lends its texture and rectangle to the
  // bound picture.
  stage::Sprite* source = picture.empty() ? nullptr : stage::Sprite::create(picture);
  if (m_playerImage && source != nullptr) {
    m_playerImage->setTexture(source->getTexture());
    // An image the size table lacks keeps the scene file's size, so that the picture is still touched.
    if (source->getTextureRect().size.width > 0) m_playerImage->setTextureRect(source->getTextureRect());
  } else if (m_playerImage) {
    // Clears the picture of the scene file, so a player without an image does not show it.
    m_playerImage->setTexture(nullptr);
  }
  setShown(m_buttonAdd, false);
}

void FightingCapacity::markAsOwn() {
  if (m_playerName) m_playerName->setColor(stage::Color3B(255, 255, 0));
}

void FightingCapacity::setCrown(int rank) {
  if (m_rankNumber) m_rankNumber->setString(std::to_string(rank));
}

bool FightingCapacity::isMe() const {
  return m_playerId == m_gameManager->m_playerInfo.uid;
}

bool FightingCapacity::touchesPicture(const stage::Point& point) const {
  // An empty place also has a picture node, so the blank flag is what keeps it from answering
  // touches.
  if (m_isBlank || !m_playerImage) return false;
  return m_playerImage->containsWorldPoint(point);
}

void FightingCapacity::addButtonCallBack(stage::Ref*) {
  playButtonSound();
  // The scene is built first, then list type 0, the friends, is requested.
  SceneFactory::make<GotoFriendView>()->createFriendScene();
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->getFriendList(m_gameManager->m_playerInfo.uid, 0);
}

FightingCapacity* CreateCapacityNode::createCapacityNode() {
  return dynamic_cast<FightingCapacity*>(
      ClassFactory::produceViewNode("friendFrame.ccbi", "friendFrame", CapacityNodeLoader::loader()));
}
