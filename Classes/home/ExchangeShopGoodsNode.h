#pragma once
// One offer of the exchange shop, read from "shopItemNode.ccbi" (loader "shopItemNode"): the item
// (the first of card, friend points, gold, stones, bag space, SP skill and team cost that is not 0),
// its prices in coin A and coin B, and for some cards a material card (the template of the card's id
// minus 2) with its number. Its buy button ("buttonSure", in the menu of tag 1) asks for the exchange
// at once; every row hears the exchange reply, and only the row of the reply's good acts: it hides
// the waiting overlay, shows the server's text and, on exactly 1, rebuilds the shop. Named
// "goods<good id>" for the rig and the desktop host.
//
// A missing SP-skill record leaves the SP icon out; a missing quality record leaves a card's
// "(MAX n)" text out.

#include <string>

#include "core/GameCard.h"
#include "core/GameScreen.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"

namespace GH {
class isEventExchangeSuccess_res;
}

class ExchangeShop;

class ExchangeShopGoodsNode : public GameScreen {
 public:
  static constexpr int kBuyMenuTag = 1;
  static constexpr int kBuyMenuPriority = -11;
  static constexpr int kIconZ = 12;
  static constexpr float kItemCardScale = 0.4f;
  static constexpr float kMaterialCardScale = 0.2f;

  // The item fields of one offer, in the order they are tried.
  struct Item {
    int cardId = 0;
    int friendship = 0;
    int money = 0;
    int dragonStone = 0;
    int cardBag = 0;
    int spId = 0;
    int cost = 0;
  };

  static ExchangeShopGoodsNode* create() { return createScreen(new ExchangeShopGoodsNode()); }
  const char* kind() const override { return "ExchangeShopGoodsNode"; }

  void initData(int goodId, const Item& item, int priceA, int priceB, int exchangeCardNum, int index,
                ExchangeShop* shop, int tab);

  void buySure(stage::Ref* sender);  // "buttonSure"
  void buySureCallBack(const GH::isEventExchangeSuccess_res& reply);

  int getGoodId() const { return m_goodId; }
  int getPriceA() const { return m_priceA; }
  int getPriceB() const { return m_priceB; }
  int getIndex() const { return m_index; }
  int getFlag() const { return m_tab; }
  void setFlag(int tab) { m_tab = tab; }
  // The shop the row belongs to (not owned; the shop forgets its rows when it leaves the stage).
  void setShop(ExchangeShop* shop) { m_shop = shop; }
  // The item's picture (a card's node or an icon) and the material card, when shown.
  stage::Node* getItemNode() const { return m_itemNode.get(); }
  GameCard* getItemCard() const { return m_itemCard.get(); }
  GameCard* getMaterialCard() const { return m_materialCard.get(); }
  stage::LabelTTF* getNameLabel() const { return m_itemName.get(); }
  stage::LabelTTF* getIntroLabel() const { return m_itemIntro.get(); }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  ExchangeShopGoodsNode() = default;
  void showCard(int cardId);
  void showIcon(const char* image, const std::string& name, const std::string& intro);
  void showSpSkill(int spId);
  void showMaterial(int cardId, int number);

  int m_goodId = 0;
  int m_priceA = 0;
  int m_priceB = 0;
  int m_index = 0;
  int m_tab = 0;
  ExchangeShop* m_shop = nullptr;
  stage::RefPtr<stage::Node> m_itemNode;
  stage::RefPtr<GameCard> m_itemCard;
  stage::RefPtr<GameCard> m_materialCard;

  stage::RefPtr<stage::Sprite> m_iconGold;
  stage::RefPtr<stage::Sprite> m_iconSilver;
  stage::RefPtr<stage::LabelTTF> m_itemName;
  stage::RefPtr<stage::LabelTTF> m_itemIntro;
  stage::RefPtr<stage::LabelTTF> m_goldNumber;
  stage::RefPtr<stage::LabelTTF> m_silverNumber;
  stage::RefPtr<stage::LabelTTF> m_materialNumber;
  stage::RefPtr<stage::LabelTTF> m_typeX;
};

using GoodsNodeLoader = ScreenLoader<ExchangeShopGoodsNode>;

class getGoodsNode {
 public:
  // A new row read from its file (null, logged, when the file gives none).
  static ExchangeShopGoodsNode* createGoodsNode();
};
