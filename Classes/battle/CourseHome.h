#pragma once
// The first-time course's home step ("guidehome.ccbi", loader "guidehome"): the guide's step 4, the
// picture of the chosen starting card, the player's name twice (`playerName`, `playerName2`) and the
// guide hand over "guide_quest", which opens quest selection for the course's battle. Coming on stage
// it starts the 15-second connection tick (the screen has no reply pump of its own); leaving, the
// guide and its hand go. Main thread only.

#include "core/GameScreen.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"

class CourseHome : public GameScreen {
 public:
  static CourseHome* create() { return createScreen(new CourseHome()); }
  const char* kind() const override { return "CourseHome"; }

  // "guide_quest" (plays "ui_button.mp3"): room type 1, quest selection.
  void putOnClick(stage::Ref* sender);
  void onExit() override;

  // The two offsets of the tall layout (94 and 176; 0 and 0 otherwise).
  float getPictureOffset() const { return m_pictureOffset; }
  float getGuideOffset() const { return m_guideOffset; }
  // The starting card's picture (null for a main card that is no starting card).
  stage::Sprite* getCardPicture() const { return m_cardPicture.get(); }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  CourseHome() = default;

  stage::RefPtr<stage::LabelTTF> m_playerName;
  stage::RefPtr<stage::LabelTTF> m_playerName2;
  stage::RefPtr<stage::Sprite> m_cardPicture;
  float m_pictureOffset = 0;
  float m_guideOffset = 0;
};

using CourseHomeViewLoader = ScreenLoader<CourseHome>;

// The home step's scene: the screen alone (no shared views), replacing the running scene.
class CreateCourseHomeSence : public SceneFactory {
 public:
  void GotoCourseHomeSence();
};
