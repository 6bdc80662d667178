/*
 * Opens the event's destinations, either as new scenes or as popups hung under the scene's mask.
 * The mask is a sibling of this view, found by tag through the parent, and it is switched off when
 * the view comes on stage. Opening a popup switches it on again. Nothing here switches it off
 * afterwards: closing the popup builds a new scene, whose view starts with the mask off.
 */
#include "home/SpecialEvent.h"

#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "core/ScreenLinks.h"
#include "engine/Log.h"
#include "home/ExchangeShop.h"
#include "home/NewNotice.h"
#include "home/Rank.h"
#include "home/ScoreAchieve.h"
#include "home/eventTouch.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

void gotoSpecialEvent::createSpecialEventView() {
  stage::Node* screen =
      readScreen("specialEventLayer.ccbi", "specialEventLayer", SpecialEventLoader::loader());
  if (screen == nullptr) return;  // logged; the running scene stays
  addScreen(screen);
  addPlayerFrame(99);
  // The mask has to be in the scene before show, because onStageEntered looks for it there. Its
  // depth of 100 puts it just above the player frame at 99.
  addChild(eventTouch::create(), eventTouch::kDepth, eventTouch::kTag);
  show();
}

bool SpecialEvent::init() {
  bindMenuHandler("gotoBattleList", STAGE_SEL_NOTIFY(SpecialEvent::gotoBattleList));
  bindMenuHandler("gotoRankList", STAGE_SEL_NOTIFY(SpecialEvent::gotoRankList));
  bindMenuHandler("gotoExchangeShop", STAGE_SEL_NOTIFY(SpecialEvent::gotoExchangeShop));
  bindMenuHandler("openIntroNode", STAGE_SEL_NOTIFY(SpecialEvent::openIntroNode));
  bindMenuHandler("openScoreAchieve", STAGE_SEL_NOTIFY(SpecialEvent::gotoScoreAchieve));
  observe(&SpecialEvent::initdata);
  setBecomesCurrentView(false);
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->bigEvent(m_gameManager->m_playerInfo.uid);
  return true;
}

void SpecialEvent::onStageEntered() {
  if (auto* menu = dynamic_cast<stage::Layer*>(getChildByTag(kMenuTag))) menu->setTouchEnabled(true);
  // A new mask starts visible and claiming touches, so without this step it would block the
  // buttons from the start.
  if (stage::Node* scene = getParent()) {
    if (auto* mask = dynamic_cast<stage::Layer*>(scene->getChildByTag(eventTouch::kTag))) {
      mask->setVisible(false);
      mask->setTouchEnabled(false);
    }
  }
  // The rises are added to the positions the file gave, 55 for the menu and 80 for the title.
  if (isTallLayout()) {
    if (stage::Node* menu = getChildByTag(kMenuTag)) menu->setPositionY(menu->getPositionY() + kTallMenuRise);
    if (stage::Node* title = getChildByTag(kTitleTag))
      title->setPositionY(title->getPositionY() + kTallTitleRise);
  }
}

void SpecialEvent::initdata(const GH::getEventExchangeGoods_res& reply) {
  stage::log("@debug event goods ret %d", reply.ret());
  for (const auto* goods : {&reply.exgoods1(), &reply.exgoods2(), &reply.exgoods3(), &reply.exgoods4()})
    for (const auto& entry : *goods) stage::log("@debug event goods cardId %d", entry.cardid());
}

void SpecialEvent::gotoBattleList(stage::Ref*) {
  playButtonSound();
  stage::log("@debug event battles pressed at %d", getCurrentTime());
  // The guard stops only the scene change; the sound and the log line come with every press.
  if (!m_battleGuard.accept()) return;
  // Set before the quest scene is opened, so that it is already in place when that scene is built.
  m_gameManager->m_roomType = 3;
  ScreenLinks::openScene(ScreenLinks::kQuestScene);
}

void SpecialEvent::gotoRankList(stage::Ref*) {
  playButtonSound();
  SceneFactory::make<GoToRankScene>()->gotoRankScene();
}

void SpecialEvent::gotoExchangeShop(stage::Ref*) {
  playButtonSound();
  SceneFactory::make<GOTOExchangeShop>()->createExchangeShopView();
}

// Needs this view to be in a scene that holds the mask under eventTouch::kTag. On null the callers
// make no popup.
stage::Node* SpecialEvent::showMask() {
  stage::Node* scene = getParent();
  auto* mask =
      scene != nullptr ? dynamic_cast<stage::Layer*>(scene->getChildByTag(eventTouch::kTag)) : nullptr;
  if (mask == nullptr) {
    stage::log("special events: no mask for the popup");
    return nullptr;
  }
  mask->setVisible(true);
  mask->setTouchEnabled(true);
  return mask;
}

void SpecialEvent::openIntroNode(stage::Ref*) {
  playButtonSound();
  stage::Node* mask = showMask();
  NewNotice* popup = mask != nullptr ? CreateNewNoticeNode::createNewNoticeNode() : nullptr;
  if (popup == nullptr) return;
  // As a child of the mask the popup is drawn over the dimming, and its position counts from the
  // mask's origin.
  mask->addChild(popup, eventTouch::kPopupZ);
  popup->setPosition(320, isTallLayout() ? 550 : 480);
  m_popup = popup;
}

void SpecialEvent::gotoScoreAchieve(stage::Ref*) {
  playButtonSound();
  stage::Node* mask = showMask();
  ScoreAchieve* popup = mask != nullptr ? CreateScoreAchieve::createScoreAchieve() : nullptr;
  if (popup == nullptr) return;
  mask->addChild(popup, eventTouch::kPopupZ);
  popup->setPosition(320, isTallLayout() ? 600 : 480);
  m_popup = popup;
  // Beyond the mask, the button menu itself stops taking touches; onStageEntered of the rebuilt
  // scene turns its own menu on.
  if (auto* menu = dynamic_cast<stage::Layer*>(getChildByTag(kMenuTag))) menu->setTouchEnabled(false);
}
