/*
 * Runs the death popup: shows the stones owned and left, plays the countdown, and sends one
 * answer. Creation attaches the animation manager, stage entry counts the popup and sets the
 * labels and the yes button, and both buttons end in answer(), which latches. The popup does not
 * remove itself or change the stone count.
 */
#include "battle/Revive.h"

#include <string>

#include "core/ClassFactory.h"
#include "core/CreateCCBINode.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "net/MessageCenter.h"

bool Revive::init() {
  GH_BIND_MEMBER("buttonYes", m_buttonYes);
  GH_BIND_MEMBER("buttonNo", m_buttonNo);
  GH_BIND_MEMBER("stoneNumber", m_stoneNumber);
  GH_BIND_MEMBER("stoneNumber1", m_stoneNumber1);
  bindMenuHandler("buttonYes", STAGE_SEL_NOTIFY(Revive::reviveButtonCallBack));
  bindMenuHandler("buttonNo", STAGE_SEL_NOTIFY(Revive::cancelButtonCallBack));
  setBecomesCurrentView(false);
  return true;
}

void Revive::playAnimation() {
  if (stage::Node* count = CreateCCBINode::createCCBINode("actionNumberCount.ccbi")) {
    if (stage::AnimationManager* manager = stage::AnimationManager::forRoot(count))
      manager->runTimeline("actionNumberCount");
    count->setPosition(0, -165);
    addChild(count);
  }
  if (stage::AnimationManager* manager = getAnimationManager()) manager->runTimeline("actionCount");
}

void Revive::onStageEntered() {
  // createReviveNode normally sets the manager already; this takes it from the node's user data
  // when the popup was made another way.
  if (!getAnimationManager()) setAnimationManager(static_cast<stage::AnimationManager*>(getUserData()));
  // Counted on stage entry, whatever the player then answers. Counting from 0, the first two
  // popups see 1 and 2 and may offer yes; the third sees 3 and has it disabled, even with plenty
  // of stones.
  const int used = ++m_gameManager->m_revivesUsed;
  const int stones = m_gameManager->m_playerInfo.moneyNum;
  if (m_stoneNumber) m_stoneNumber->setString(std::to_string(stones));
  if (stones > kPrice) {
    if (m_stoneNumber1) m_stoneNumber1->setString(std::to_string(stones - kPrice));
    if (m_buttonYes && used > 2) m_buttonYes->setEnabled(false);
  } else {
    if (m_stoneNumber1) m_stoneNumber1->setString("0");
    if (m_buttonYes) m_buttonYes->setEnabled(false);
  }
}

// Sends 1 to revive and -1 to give up. The latch is set before anything else, so a second tap on
// either button does nothing, in course mode too, where no request goes out.
void Revive::answer(int ret) {
  if (m_answered) return;
  m_answered = true;
  if (m_buttonYes) m_buttonYes->setEnabled(false);
  if (m_buttonNo) m_buttonNo->setEnabled(false);
  if (MessageCenter* centre = m_gameManager->getMessageCenter();
      centre != nullptr && !m_gameManager->isCourseMode())
    centre->sendRevive(m_gameManager->m_playerInfo.uid, ret);  // online only
}

void Revive::reviveButtonCallBack(stage::Ref*) {
  playButtonSound();
  answer(1);
}

void Revive::cancelButtonCallBack(stage::Ref*) {
  playButtonSound();
  answer(-1);
}

Revive* CreateReviveNode::createReviveNode() {
  stage::Node* node =
      ClassFactory::produceViewNode("dungeonDeadQuest.ccbi", "deadQuest", ReviveNodeLoader::loader());
  auto* popup = dynamic_cast<Revive*>(node);
  // Set before the popup is returned, so playAnimation can run its timeline even if it is called
  // before the popup enters the stage.
  if (popup != nullptr) popup->setAnimationManager(stage::AnimationManager::forRoot(popup));
  return popup;
}
