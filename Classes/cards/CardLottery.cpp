/*
 * Opens the card-draw scene around a screen that only holds the draw layer: goToCardLotteryScene
 * creates the screen, whose init reads the layer and adds it as a child, and onExit drops the
 * reference again.
 */
#include "cards/CardLottery.h"

#include "core/ClassFactory.h"
#include "core/ConfigTables.h"
#include "core/GameManager.h"

namespace {

constexpr int kScreenCode = 5;
constexpr int kViewType = 11;

}  // namespace

bool CardLottery::init() {
  setStageSettings(GAME_SCENE_CARD_DRAW, kScreenCode, kViewType);
  m_content = CreateCardLotteryView::createCardLotteryLayer();
  if (m_content) {
    m_content->setPosition(0, 0);
    addChild(m_content.get());
  }
  return true;
}

void CardLottery::onExit() {
  GameScreen::onExit();
  m_gameManager->sceneReleaseResource(GAME_SCENE_DRAW_RESULT, 0);
  m_content.reset();
}

CardLotteryContent* CreateCardLotteryView::createCardLotteryLayer() {
  stage::Node* node =
      ClassFactory::produceViewNode("newCardLottery.ccbi", "cardLottery", CardLotteryViewLoader::loader());
  // A null node and a node of another class both give null, which init tests for.
  return dynamic_cast<CardLotteryContent*>(node);
}

void CreateCardLotteryView::goToCardLotteryScene() {
  CardLottery* screen = CardLottery::create();
  addPlayerFrame(10);
  addCardDetail(10);
  addWaitingOverlay(99, Overlay::Hidden);
  addScreen(screen, 0);
  show();
}
