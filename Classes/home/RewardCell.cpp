/*
 * Fills one gift row and starts its claim. initData writes the texts into nodes found by tag,
 * skipping labels and pictures that are not there, and takes picture and amount from pictureOf and
 * amountOf, where an empty string means there is nothing to show. It also stores the gift id and
 * the row index that getGift needs: the id goes to the server, the index to the popup.
 */
#include "home/RewardCell.h"

#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "home/Reward.h"
#include "net/MessageCenter.h"

RewardCell* CreateRewardItem::createRewardItem() {
  return dynamic_cast<RewardCell*>(
      ClassFactory::produceViewNode("giftBagNode.ccbi", "giftBagNode", CardRewardViewLoader::loader()));
}

std::string RewardCell::pictureOf(int giftType, int cardId) {
  switch (giftType) {
    case 1:
      return "rewardFriend.png";
    case 2:
      return "rewardGold.png";
    case 3:
      return "rewardStone.png";
    case kCardGift: {
      const CardsProperties* card = GameManager::getInstance()->getCardProperty(cardId);
      return card != nullptr ? card->image_head : std::string();
    }
    case 5:
      return "rewardBag.png";
    case 6:
      return "rewardCost.png";
    default:
      return std::string();
  }
}

// A card gift ignores number and gives the card's name; kind 2 with number 500 gives "500", and
// kind 7 gives an empty string.
std::string RewardCell::amountOf(int giftType, int number, int cardId) {
  if (giftType == kCardGift) {
    const CardsProperties* card = GameManager::getInstance()->getCardProperty(cardId);
    return card != nullptr ? card->name : std::string();
  }
  return giftType >= 1 && giftType <= 6 ? std::to_string(number) : std::string();
}

bool RewardCell::init() {
  bindMenuHandler("buttonGet", STAGE_SEL_NOTIFY(RewardCell::getGift));
  setBecomesCurrentView(false);
  setShared(true);  // moved from table cell to table cell: keeps its children off stage
  return true;
}

void RewardCell::initData(const std::string& giftId, int number, int giftType, int way,
                          const std::string& time, int cardId, int index, Reward* popup) {
  const GameConfig* texts = m_gameManager->m_textTable.get();
  setName("reward" + giftId);
  setTaggedText(this, kTimeTag, time);
  if (auto* label = dynamic_cast<stage::LabelTTF*>(getChildByTag(kSourceTag));
      label != nullptr && texts != nullptr)
    if (way >= 1 && way <= 11) label->setString(texts->rewardWayText(way));

  auto* kindLabel = dynamic_cast<stage::LabelTTF*>(getChildByTag(kKindTag));
  if (kindLabel != nullptr && texts != nullptr) kindLabel->setString(texts->rewardTypeText(giftType));
  if (giftType == kCardGift && m_gameManager->getCardProperty(cardId) == nullptr)
    stage::log("gift bag: gift %s names card %d, which the tables lack", giftId.c_str(), cardId);

  const std::string picture = pictureOf(giftType, cardId);
  if (auto* sprite = dynamic_cast<stage::Sprite*>(getChildByTag(kPictureTag));
      sprite != nullptr && !picture.empty()) {
    // A temporary sprite loads the file; its texture and rectangle are copied over, so the scene
    // file's own node keeps its place and tag.
    stage::Sprite* made = stage::Sprite::create(picture);
    sprite->setTexture(made->getTexture());
    sprite->setTextureRect(made->getTextureRect());
  }

  const std::string amount = amountOf(giftType, number, cardId);
  if (kindLabel != nullptr && !amount.empty()) {
    m_amount = stage::LabelTTF::create(amount, kindLabel->getFontName(), kAmountFontSize);
    // The amount ends where the kind's text begins, for labels centred on their positions: a kind
    // label at x 100 and 80 wide with an amount 40 wide gives 100 - 40 - 20 = 40. The kind's text
    // must be set before its width is read here.
    const float x = kindLabel->getPositionX() - kindLabel->getContentSize().width / 2 -
                    m_amount->getContentSize().width / 2;
    m_amount->setPosition(x, kindLabel->getPositionY());
    addChild(m_amount.get());
  }

  m_popup = popup;
  m_index = index;
  m_giftId = giftId;
  m_giftType = giftType;
}

void RewardCell::getGift(stage::Ref*) {
  playButtonSound();
  showWaitingOverlay(true);
  // The popup must know the row before the reply comes, as it removes the row by this index; the
  // pointer is null once the popup has let go of its rows.
  if (m_popup != nullptr) m_popup->setSelectedIndex(m_index);
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->getGift(m_gameManager->m_playerInfo.uid, m_giftId);
}
