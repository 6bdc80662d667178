/*
 * Creates the notice from its scene file and handles its button.
 */
#include "home/GotoRecruit.h"

#include "core/ClassFactory.h"
#include "core/ScreenHelpers.h"
#include "home/CallOnYourFriend.h"

GotoRecruit* goToRecruitInput::goToNewScene() {
  return dynamic_cast<GotoRecruit*>(
      ClassFactory::produceViewNode("recruit.ccbi", "recruitNotice", GotoRecruitLoader::loader()));
}

bool GotoRecruit::init() {
  bindMenuHandler("gotoRecruitInput", STAGE_SEL_NOTIFY(GotoRecruit::gotoRecruit));
  setBecomesCurrentView(false);
  return true;
}

void GotoRecruit::gotoRecruit(stage::Ref*) {
  // Removal may drop the last other reference, so this one keeps the object alive until the method
  // returns.
  stage::RefPtr<GotoRecruit> keep(this);
  playButtonSound();
  // The parent must be read before removal detaches the notice.
  if (auto* screen = dynamic_cast<CallOnYourFriend*>(getParent())) screen->unlockCodeBox();
  setVisible(false);
  removeFromParent();
}
