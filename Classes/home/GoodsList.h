#pragma once
// One tab's list of the exchange shop: a table of 640 x 165 cells, 640 x 760 (tall layout) or
// 640 x 595 high at (0, -10), every row built up front (ExchangeShopGoodsNode, at (320, 80) in its
// cell); the cell for index i shows row i.

#include "core/RowTable.h"
#include "home/ExchangeShopGoodsNode.h"

class GoodsList : public RowTable {
 public:
  static GoodsList* create();
  const char* kind() const override { return "GoodsList"; }

  // A new row filled with these values, appended (null when the row file gives none).
  ExchangeShopGoodsNode* addCell(int goodId, const ExchangeShopGoodsNode::Item& item, int priceA, int priceB,
                                 int exchangeCardNum, int index, ExchangeShop* shop, int tab);
  void flash() { reload(); }
  void deleteAllCell() { removeAllRows(); }

 private:
  GoodsList() : RowTable(stage::Size(640, 165), stage::Point(320, 80), 1) {}
};
