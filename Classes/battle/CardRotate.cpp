/*
 * Turns an empty card icon into the picture of one card and spins it after a wait.
 * createCardRotateItem hands the icon out hidden, initData fills its slot and queues a delayed
 * action, and that action shows it and runs the timeline; onExit stops the action and drops the
 * card.
 */
#include "battle/CardRotate.h"

#include <string>

#include "core/ClassFactory.h"
#include "core/ScreenHelpers.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

void CardRotate::initData(int cardId, float delay) {
  m_cell = stage::RefPtr<CardBagCell>::adopt(new CardBagCell());
  m_cell->cardId = cardId;
  m_card = ClassFactory::produceCard(m_cell.get());
  stage::Node* holder = getChildByTag(1);
  auto* slot = holder != nullptr ? dynamic_cast<stage::Sprite*>(holder->getChildByTag(2)) : nullptr;
  if (m_card && slot != nullptr) {
    stage::Sprite* frame = m_card->getCardNode();
    slot->setTexture(frame->getTexture());
    slot->setTextureRect(frame->getTextureRect());
    if (stage::Sprite* picture = copyOfPicture(m_card->getPicture(), cardPart(cardId, "picture"))) {
      // Child positions count from the slot's lower left corner, so half its size is the centre: a
      // 100 by 80 slot gives 50, 40.
      picture->setPosition(slot->getContentSize().width / 2, slot->getContentSize().height / 2);
      slot->addChild(picture);
    }
  } else if (!m_card) {
    stage::log("dropped card %d has no template; the icon shows no card", cardId);
  }
  // The action is this node's own: it stops with the node, so it may call back into it.
  runAction(stage::Sequence::create({stage::DelayTime::create(delay), stage::CallFunc::create([this] {
                                       setVisible(true);
                                       if (stage::AnimationManager* manager =
                                               stage::AnimationManager::forRoot(this))
                                         manager->runTimeline("cardRotation");
                                     })}));
}

// The slot goes with the children, so an icon that has left the stage has nothing to show if it is
// added again.
void CardRotate::onExit() {
  stopAllActions();
  removeAllChildren();
  m_card.reset();
  m_cell.reset();
  stage::Node::onExit();
}

CardRotate* CreateCardRotateItem::createCardRotateItem() {
  stage::Node* node =
      ClassFactory::produceViewNode("cardRotation.ccbi", "cardRotation", CardRotateViewLoader::loader());
  auto* icon = dynamic_cast<CardRotate*>(node);
  if (icon == nullptr) {
    stage::log("cardRotation.ccbi gave no card icon");
    return nullptr;
  }
  icon->setVisible(false);
  return icon;
}
