/*
 * Makes the table in a height that suits the layout, then builds each row from the caller's values
 * and hands it back for further use.
 */
#include "home/GoodsList.h"

#include "core/ScreenHelpers.h"

GoodsList* GoodsList::create() {
  GoodsList* list = stage::autoreleased(new GoodsList());
  list->makeTable(stage::Size(640, isTallLayout() ? 760 : 595), stage::Point(0, -10), 1);
  return list;
}

ExchangeShopGoodsNode* GoodsList::addCell(int goodId, const ExchangeShopGoodsNode::Item& item, int priceA,
                                          int priceB, int exchangeCardNum, int index, ExchangeShop* shop,
                                          int tab) {
  ExchangeShopGoodsNode* row = getGoodsNode::createGoodsNode();
  // Nothing is appended on failure, so the next row takes this place.
  if (row == nullptr) return nullptr;
  row->initData(goodId, item, priceA, priceB, exchangeCardNum, index, shop, tab);
  addRow(row);
  return row;
}
