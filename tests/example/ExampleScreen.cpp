/*
 * Fetches the missions from the game server and shows how many there are. Opening the registered
 * scene name runs the factory, which reads the screen from its scene file, stacks the player frame
 * and the hidden waiting overlay on it and shows the scene. Entering the stage then sends the
 * request and raises the overlay; update() pumps the replies, and the typed handler lowers the
 * overlay and writes the count.
 */
#include "ExampleScreen.h"

#include <string>

#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "core/ScreenLinks.h"
#include "engine/SoundEngine.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

bool ExampleScreen::init() {
  GH_BIND_MEMBER("missionCount", m_missionCount);
  GH_BIND_MEMBER("exampleMenu", m_exampleMenu);
  bindMenuHandler("closeClicked", STAGE_SEL_NOTIFY(ExampleScreen::closeClicked));
  observe(&ExampleScreen::missionCallBack);
  setStageSettings(kNoSceneResource, kNoScreenCode, kKeepViewType);
  // Without the scheduled update, pumpReplies() would not run from here.
  scheduleUpdate();
  return true;
}

void ExampleScreen::onStageEntered() {
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->getMission(m_gameManager->m_playerInfo.uid);
  if (NewWorkConnection* overlay = m_gameManager->getConnectWaitingView()) overlay->setNetWorkConnection(1);
}

void ExampleScreen::update(float) {
  pumpReplies();
}

void ExampleScreen::missionCallBack(const GH::GetMission_res& reply) {
  // Lowered before the ret check, so that a failed reply does not leave the overlay up.
  if (NewWorkConnection* overlay = m_gameManager->getConnectWaitingView()) overlay->setNetWorkConnection(0);
  if (reply.ret() < 0) return;
  if (m_missionCount) m_missionCount->setString(std::to_string(reply.maininfo_size()) + " missions");
}

void ExampleScreen::closeClicked(stage::Ref*) {
  stage::SoundEngine::getInstance()->playEffect("ui_button.mp3");
  ScreenLinks::openScene(ScreenLinks::kHomeScene);
}

void GotoExampleView::createExampleScene() {
  stage::Node* screen = readScreen("exampleScreen.ccbi", "exampleScreen", ExampleScreenLoader::loader());
  if (screen == nullptr) return;  // logged; the running scene stays
  addScreen(screen, 0);
  addPlayerFrame(10);
  addWaitingOverlay(99, Overlay::Hidden);
  show();
}

void registerExampleScreens() {
  ScreenLinks::setSceneOpener(kExampleScene,
                              [] { SceneFactory::make<GotoExampleView>()->createExampleScene(); });
}
