/*
 * Sets the screen up in two stages: init binds the labels and the button and works out the
 * tall-layout offsets, and onStageEntered places the guide, picture and hand with them. onExit
 * takes the guide and hand away again. The button handler leaves for quest selection.
 */
#include "battle/CourseHome.h"

#include "battle/BattleQuest.h"
#include "battle/CourseRules.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "net/ManagerHelper.h"

bool CourseHome::init() {
  GH_BIND_MEMBER("playerName", m_playerName);
  GH_BIND_MEMBER("playerName2", m_playerName2);
  bindMenuHandler("guide_quest", STAGE_SEL_NOTIFY(CourseHome::putOnClick));
  setStageSettings(kNoSceneResource, kNoScreenCode, kKeepViewType);
  const bool tall = isTallLayout();
  m_pictureOffset = tall ? 94.0f : 0.0f;
  m_guideOffset = tallLayoutOffset();
  return true;
}

void CourseHome::onStageEntered() {
  // On the tall layout the guide sits at y = 176 + 694 = 870, otherwise at 694.
  m_gameManager->enterGuideLayer(this, stage::Point(320, m_guideOffset + 694), 4);
  const std::string picture = CourseRules::homePicture(m_gameManager->m_playerInfo.mainCardId);
  // An id that is no starting card gives an empty name; no sprite is made then, and m_cardPicture
  // stays null.
  if (!picture.empty()) {
    m_cardPicture = stage::Sprite::create(picture);
    m_cardPicture->setPosition(320, m_pictureOffset + 640);
    addChild(m_cardPicture.get());
  }
  m_gameManager->addGuideHand(this, stage::Point(130, m_pictureOffset + 160), 0);
  ManagerHelper::getInstance()->startOrOffConnect(true);
  const std::string& name = m_gameManager->m_playerInfo.name;
  if (m_playerName) m_playerName->setString(name);
  if (m_playerName2) m_playerName2->setString(name);
}

void CourseHome::putOnClick(stage::Ref*) {
  playButtonSound();
  // The room type is set before the next scene is made, so quest selection finds it in place.
  m_gameManager->m_roomType = 1;
  SceneFactory::make<GotoBattleQuestView>()->gotoBattleQuestScene();
}

void CourseHome::onExit() {
  m_gameManager->removeGuideLayer();
  m_gameManager->removeGuideHand();
  GameScreen::onExit();
  m_cardPicture.reset();
}

void CreateCourseHomeSence::GotoCourseHomeSence() {
  stage::Node* screen = readScreen("guidehome.ccbi", "guidehome", CourseHomeViewLoader::loader());
  if (screen == nullptr) return;  // logged; the running scene stays
  addScreen(screen, 0);
  show();
}
