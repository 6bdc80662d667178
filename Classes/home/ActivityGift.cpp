/*
 * Reveals the marks of the login days reached and, on closing, leads to a new home scene.
 */
#include "home/ActivityGift.h"

#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "home/HomeLayer.h"

ActivityGift* CreateActivityGiftNode::createActivityGiftNode() {
  return dynamic_cast<ActivityGift*>(
      ClassFactory::produceViewNode("continueLoginNode.ccbi", "continueLogin", ActivityGiftLoader::loader()));
}

bool ActivityGift::init() {
  bindMenuHandler("buttonClose", STAGE_SEL_NOTIFY(ActivityGift::backCallBack));
  setBecomesCurrentView(false);
  return true;
}

void ActivityGift::initData(int days) {
  for (stage::Node* child : getChildren()) {
    const int tag = child->getTag();
    // With days at 3, tags 1 to 3 are shown; nothing is ever hidden.
    if (tag >= 1 && tag <= kMarks && tag <= days) child->setVisible(true);
  }
}

void ActivityGift::backCallBack(stage::Ref*) {
  playButtonSound();
  // Cleared first, so a home reading the flag while being built finds 0.
  m_gameManager->m_dailyGiftPending = 0;
  SceneFactory::make<GotoHomeView>()->createHomeScene();
}
