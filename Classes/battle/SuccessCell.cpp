/*
 * Builds a score popup row from its scene file and fills in its numbers afterwards, finding each
 * label by its tag.
 */
#include "battle/SuccessCell.h"

#include <string>

#include "core/ClassFactory.h"
#include "engine/LabelTTF.h"

bool SuccessCell::init() {
  setBecomesCurrentView(false);
  setShared(true);  // moved from cell to cell: keeps its children off stage
  return true;
}

void SuccessCell::setData(int point, int coinA, int coinB, int index) {
  const int tags[3] = {kPointTag, kCoinATag, kCoinBTag};
  const int values[3] = {point, coinA, coinB};
  // A child that is missing or is not a label fails the cast and is skipped, so its number is just
  // not shown.
  for (int i = 0; i < 3; ++i)
    if (auto* label = dynamic_cast<stage::LabelTTF*>(getChildByTag(tags[i])))
      label->setString(std::to_string(values[i]));
  m_index = index;
}

SuccessCell* CreateSuccessRewardView::createSuccessRewardView() {
  stage::Node* node = ClassFactory::produceViewNode("scoreAchieveCoinNode.ccbi", "scoreAchieveCoinNode",
                                                    FightSuccessRewardLoader::loader());
  return dynamic_cast<SuccessCell*>(node);
}
