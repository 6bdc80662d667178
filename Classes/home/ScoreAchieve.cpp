/*
 * Fills the achievements popup in two steps: creation sends the request, and the rows are built
 * only when the reply arrives. The reply's achievementid serves as a count, compared with each
 * row's index to choose its crown. Closing builds a new special-event scene instead of removing
 * the popup from the old one.
 */
#include "home/ScoreAchieve.h"

#include <string>

#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "engine/Log.h"
#include "home/SpecialEvent.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

ScoreAchieve* CreateScoreAchieve::createScoreAchieve() {
  return dynamic_cast<ScoreAchieve*>(ClassFactory::produceViewNode(
      "scoreAchievement.ccbi", "scoreAchievement", ScoreAchieveLoader::loader()));
}

bool ScoreAchieve::init() {
  bindMenuHandler("buttonClose", STAGE_SEL_NOTIFY(ScoreAchieve::closeCallBack));
  setBecomesCurrentView(false);
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->getCoinAchievement(m_gameManager->m_playerInfo.uid);
  observe(&ScoreAchieve::getachieveidCallBack);
  return true;
}

void ScoreAchieve::getachieveidCallBack(const GH::getCoinAchievement_res& reply) {
  const bool success = reply.ret() > 0;
  if (success) {
    stage::log("---------------------score success");
    stage::log("-----------------------------ID %d", reply.achievementid());
  }
  // A failed reply still builds the rows, all with grey crowns. With achievementid 3, rows 0 to 2
  // (named scoreRow1 to scoreRow3) are golden and the others grey.
  for (int i = 0; i < kRows; ++i) {
    scoreCell* row = CreateScoreItem::createScoreItem();
    if (row == nullptr) continue;
    row->setVisible(true);
    row->setName("scoreRow" + std::to_string(i + 1));
    // The height comes from the index, so a row that could not be made leaves a gap: row 0 is at
    // 230, row 1 at 172, row 9 at -292.
    row->setPosition(0, kFirstRowY - kRowStep * i);
    addChild(row, kRowZ);
    m_rows.pushBack(row);
    row->initData(i, success && i < reply.achievementid());
  }
}

void ScoreAchieve::closeCallBack(stage::Ref*) {
  playButtonSound();
  SceneFactory::make<gotoSpecialEvent>()->createSpecialEventView();
}
