/*
 * Turns one exchange offer into a row: initData picks the picture and texts from the first item
 * field that is set, then writes the prices and the optional material card. Card items are also
 * registered with the shop, so the shop and tab must be stored before the picture is built. A buy
 * raises the waiting overlay and sends the good's id; the reply reaches the rows on stage, and
 * that id tells a row whether the answer is its own.
 */
#include "home/ExchangeShopGoodsNode.h"

#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "core/StringFileTexts.h"
#include "core/TipsLabel.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/SpriteFrameCache.h"
#include "home/ExchangeShop.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

namespace {

// Shared by card items and plain icons, so both kinds stand at the same spot in the row.
const stage::Point kIconPlace(-230, -10);

// A new card of that template as the shop shows it; null when the tables lack the template.
GameCard* makeCard(int cardId) {
  // The factory takes a bag cell, so a temporary one is made that carries nothing but the template
  // id.
  auto cell = stage::RefPtr<CardBagCell>::adopt(new CardBagCell());
  cell->cardId = cardId;
  return ClassFactory::produceCard(cell.get());
}

}  // namespace

ExchangeShopGoodsNode* getGoodsNode::createGoodsNode() {
  return dynamic_cast<ExchangeShopGoodsNode*>(
      ClassFactory::produceViewNode("shopItemNode.ccbi", "shopItemNode", GoodsNodeLoader::loader()));
}

bool ExchangeShopGoodsNode::init() {
  GH_BIND_MEMBER("icon_gold", m_iconGold);
  GH_BIND_MEMBER("icon_silver", m_iconSilver);
  GH_BIND_MEMBER("yype_ItemName", m_itemName);
  GH_BIND_MEMBER("type_ItemIntro", m_itemIntro);
  GH_BIND_MEMBER("type_gold_number", m_goldNumber);
  GH_BIND_MEMBER("type_silver_number", m_silverNumber);
  GH_BIND_MEMBER("type_metial_number", m_materialNumber);
  GH_BIND_MEMBER("type_x", m_typeX);
  bindMenuHandler("buttonSure", STAGE_SEL_NOTIFY(ExchangeShopGoodsNode::buySure));
  observe(&ExchangeShopGoodsNode::buySureCallBack);
  setBecomesCurrentView(false);
  setShared(true);  // moved from cell to cell: keeps its children off stage
  stage::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("SPgift.plist", "SPgift.png");
  return true;
}

void ExchangeShopGoodsNode::onStageEntered() {
  // A row leaves the stage whenever its cell is reused; it hears the replies again in its next cell.
  observe(&ExchangeShopGoodsNode::buySureCallBack);
  // The priority is set on each entry to the stage, one step from the shop's tab menu, which has
  // -10.
  if (auto* menu = dynamic_cast<stage::Menu*>(getChildByTag(kBuyMenuTag)))
    menu->setTouchPriority(kBuyMenuPriority);
}

void ExchangeShopGoodsNode::initData(int goodId, const Item& item, int priceA, int priceB,
                                     int exchangeCardNum, int index, ExchangeShop* shop, int tab) {
  m_goodId = goodId;
  m_priceA = priceA;
  m_priceB = priceB;
  m_index = index;
  // Stored before the picture is built: showCard registers the card through m_shop, and the shop's
  // touch code filters rows by m_tab.
  m_shop = shop;
  m_tab = tab;
  setName("goods" + std::to_string(goodId));

  const GameConfig* texts = GameManager::getInstance()->m_textTable.get();
  // One field decides and later ones are ignored: with card 0, friendship 0, money 500 and cost 3,
  // the row shows gold with 500 and the cost never appears. With every field 0 no picture is added
  // and the name and intro stay as they were.
  if (item.cardId != 0) {
    showCard(item.cardId);
  } else if (item.friendship != 0) {
    showIcon("rewardFriend.png", texts->rewardTypeText(1),
             lastStringFileText("type_getFriendship") + std::to_string(item.friendship));
  } else if (item.money != 0) {
    showIcon("rewardGold.png", texts->rewardTypeText(2),
             lastStringFileText("type_getGold") + std::to_string(item.money));
  } else if (item.dragonStone != 0) {
    showIcon("rewardStone.png", texts->rewardTypeText(3),
             lastStringFileText("type_getStone") + std::to_string(item.dragonStone));
  } else if (item.cardBag != 0) {
    showIcon("rewardBag.png", lastStringFileText("type_bag"),
             lastStringFileText("type_getCardBag") + std::to_string(item.cardBag));
  } else if (item.spId != 0) {
    showSpSkill(item.spId);
  } else if (item.cost != 0) {
    showIcon("rewardCost.png", texts->rewardTypeText(6),
             lastStringFileText("type_getCost") + std::to_string(item.cost));
  }

  setLabelText(m_goldNumber, std::to_string(priceA));
  setLabelText(m_silverNumber, std::to_string(priceB));
  showMaterial(item.cardId, exchangeCardNum);
}

void ExchangeShopGoodsNode::showCard(int cardId) {
  GameCard* card = makeCard(cardId);
  // Leaves before anything is stored or registered, so the shop never gets a card without a node
  // from here.
  if (card == nullptr || card->getCardNode() == nullptr) return;
  m_itemCard = card;
  m_itemNode = card->getCardNode();
  m_itemNode->setPosition(kIconPlace);
  m_itemNode->setScale(kItemCardScale);
  addChild(m_itemNode.get(), kIconZ);

  const CardsProperties* t = card->getCardProperty();
  setLabelText(m_itemName, t->name);
  // The value chooses the intro line: 0 is an event card, 1 to 4 are the material kinds, and all
  // other values show the level limit of the card's quality.
  switch (t->isMaterial) {
    case 0:
      setLabelText(m_itemIntro, lastStringFileText("eventCard"));
      break;
    case 1:
    case 2:
    case 3:
    case 4: {
      const GameConfig* texts = GameManager::getInstance()->m_textTable.get();
      // The order must follow the isMaterial values: 3 reads kinds[2], the skill card text, and
      // shows it in brackets.
      const std::string* kinds[] = {&texts->evolutionCard, &texts->strengthenCard, &texts->skillCard,
                                    &texts->goldCard};
      setLabelText(m_itemIntro, "(" + *kinds[t->isMaterial - 1] + ")");
      break;
    }
    default:
      if (const CardQualityProperties* quality = card->getQualityProperty()) {
        setLabelText(m_itemIntro, "(MAX " + std::to_string(quality->max_level) + ")");
      } else {
        stage::log("exchange shop: card %d has no quality record", cardId);
      }
      break;
  }
  // Comes after the node has been added to the row, because the shop's hit test skips cards
  // without a parent.
  if (m_shop != nullptr) m_shop->addCardItem(card, this);
}

void ExchangeShopGoodsNode::showIcon(const char* image, const std::string& name, const std::string& intro) {
  m_itemNode = stage::Sprite::create(image);
  // A picture that cannot be made leaves only the icon out; the name and intro are still written.
  if (m_itemNode) {
    m_itemNode->setPosition(kIconPlace);
    addChild(m_itemNode.get(), kIconZ);
  }
  setLabelText(m_itemName, name);
  setLabelText(m_itemIntro, intro);
}

void ExchangeShopGoodsNode::showSpSkill(int spId) {
  // The labels are hidden before the lookup, so they stay hidden when the skill has no record.
  setShown(m_itemName, false);
  setShown(m_itemIntro, false);
  const SpSkill* skill = GameManager::getInstance()->m_spSkillTable.get(spId);
  if (skill == nullptr) {
    stage::log("exchange shop: no SP skill %d", spId);
    return;
  }
  m_itemNode = stage::Sprite::createWithSpriteFrameName(skill->image);
  m_itemNode->setPosition(-100, -10);
  // Narrows the picture to 70 percent of its width and leaves its height alone.
  m_itemNode->setScaleX(0.7f);
  addChild(m_itemNode.get(), kIconZ);
}

void ExchangeShopGoodsNode::showMaterial(int cardId, int number) {
  GameManager* gm = GameManager::getInstance();
  // The material is the template two ids below the item: card 105 with number 3 shows card 103 and
  // the text 3. Number 0 means no material and skips the lookup.
  GameCard* material =
      number != 0 && gm->getCardProperty(cardId - 2) != nullptr ? makeCard(cardId - 2) : nullptr;
  const bool shown = material != nullptr && material->getCardNode() != nullptr;
  // The multiplication sign and the number appear only together with a material card, so the row
  // never shows an amount without its picture.
  setShown(m_typeX, shown);
  setShown(m_materialNumber, shown);
  if (!shown) return;
  m_materialCard = material;
  stage::Sprite* node = material->getCardNode();
  node->setPosition(80, -30);
  node->setScale(kMaterialCardScale);
  addChild(node, kIconZ);
  setLabelText(m_materialNumber, std::to_string(number));
}

void ExchangeShopGoodsNode::buySure(stage::Ref*) {
  stage::log("exchange shop: buying good %d", m_goodId);
  // The overlay stays until buySureCallBack gets the reply with this good's id.
  showWaitingOverlay(true);
  GameManager* gm = GameManager::getInstance();
  if (MessageCenter* centre = gm->getMessageCenter()) centre->exchangeGoods(gm->m_playerInfo.uid, m_goodId);
}

void ExchangeShopGoodsNode::buySureCallBack(const GH::isEventExchangeSuccess_res& reply) {
  // Replies for other goods must leave this row alone, or each row on stage would show its own
  // hint for a single purchase.
  if (reply.regoodid() != m_goodId) return;
  showWaitingOverlay(false);
  TipsLabel* hint = TipsLabel::create();
  addChild(hint, 2000);
  hint->setTipsText(reply.content_1() + "<255;183;001>", 2, stage::Point(0, 0));
  // Kept as the last step, since opening a new shop scene replaces the one this row stands in.
  if (reply.ret() == 1) SceneFactory::make<GOTOExchangeShop>()->createExchangeShopView();
}
