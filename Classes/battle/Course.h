#pragma once
// The first-time course's first screen ("newPlayer.ccbi", loader "newPlayer"): the guide introduces
// the game (step 1), asks for the player's name (the name panel, step 2), offers the three starting
// cards, shows the chosen card (step 3) and its description, and sends the choice (Guide_req). The
// reply's cards are revealed with the card draw's reveal (ScreenLinks::makeLotteryResult), added to
// this screen's scene, whose OK leads to the course's home step; without a registered reveal the
// reply opens the home step at once (a log line).
//
// The screen does not replace the running scene: the start scene hides itself and adds it to its own
// scene (ScreenLinks::makeCourse). It pumps the replies itself.
//
// In "newPlayer.ccbi": `nameLayer` (the name panel; its child of tag 3, the menu of "buttonSure", is
// disabled once a card is chosen), `breedLayer` (the three cards, children of tags 0 water, 1 fire,
// 2 wood, named startCard<card id>), `cardLayer` (the chosen card at `cardImage`, "buttonYes",
// "buttonNo"), `showLayer` (the description at `chooseCard`, "buttonOk", "buttonCancel") and
// `playerName`. The name edit box (`nameEditBox`) is made in code.
//
// Only the first "buttonOk" sends; a reply is taken only while the request is out, and a reply with
// ret below 1 changes nothing (the request is not sent again). No waiting overlay. Reply cards whose
// template the tables lack are left out of the reveal (a log line). Main thread only.

#include <string>

#include "battle/GuideLayer.h"
#include "core/GameCard.h"
#include "core/GameScreen.h"
#include "engine/EditBox.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"

namespace GH {
class Guide_res;
}

class Course : public GameScreen, public GuideStepListener {
 public:
  static constexpr const char* kNameEditBoxName = "nameEditBox";
  static constexpr int kNameEditBoxTag = 12;
  static constexpr int kNameMenuTag = 3;
  static constexpr int kMaxNameLength = 8;
  static constexpr float kFadeSeconds = 3.0f;

  static Course* create() { return createScreen(new Course()); }
  const char* kind() const override { return "Course"; }

  // --- GuideStepListener: step 1 shows the name panel; step 2 the three cards (and the typed name).
  void setNextStep(int step) override;

  // --- buttons (each plays "ui_button.mp3")
  void nameOKClick(stage::Ref* sender);  // "buttonSure"
  void cardOKClick(stage::Ref* sender);  // "buttonYes"
  void cardNOClick(stage::Ref* sender);  // "buttonNo"
  void infoOKClick(stage::Ref* sender);  // "buttonOk"
  void infoNOClick(stage::Ref* sender);  // "buttonCancel"

  // --- the reply
  void guideCallBack(const GH::Guide_res& reply);

  // --- touch (one at a time): a card of the card layer is chosen when the touch ends on it
  bool onTouchBegan(stage::Touch* touch) override;
  void onTouchEnded(stage::Touch* touch) override;

  void update(float dt) override;
  void onExit() override;

  // --- state (tests)
  int getChosenCardId() const { return m_chosenCardId; }
  GameCard* getChosenCard() const { return m_chosenCard.get(); }
  bool isRequestSent() const { return m_requestSent; }
  float getHeightOffset() const { return m_heightOffset; }
  stage::EditBox* getNameEditBox() const { return m_nameEditBox.get(); }
  stage::Layer* getBreedLayer() const { return m_breedLayer.get(); }
  stage::Layer* getCardLayer() const { return m_cardLayer.get(); }
  stage::Layer* getShowLayer() const { return m_showLayer.get(); }
  stage::Layer* getNameLayer() const { return m_nameLayer.get(); }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  Course() = default;
  void startGuide();
  void chooseCard(int element);
  void dropChosenCard();

  stage::RefPtr<stage::Layer> m_showLayer;
  stage::RefPtr<stage::Layer> m_cardLayer;
  stage::RefPtr<stage::Layer> m_breedLayer;
  stage::RefPtr<stage::Layer> m_nameLayer;
  stage::RefPtr<stage::Sprite> m_cardImage;
  stage::RefPtr<stage::LabelTTF> m_playerName;
  stage::RefPtr<stage::Sprite> m_chooseCard;

  stage::RefPtr<stage::EditBox> m_nameEditBox;
  int m_chosenCardId = 0;
  stage::RefPtr<GameCard> m_chosenCard;
  stage::RefPtr<stage::Sprite> m_description;  // the latest description picture
  bool m_requestSent = false;
  bool m_revealed = false;
  float m_heightOffset = 0;
};

using CourseViewLoader = ScreenLoader<Course>;

// The course's first screen as a node for the start scene to place (the factory only reads it).
class CreateCourseSence : public SceneFactory {
 public:
  // Reads "newPlayer.ccbi" (its timeline manager kept as the node's user data); null, with a log
  // line, when the file gives no course.
  Course* GotoCourseSence();
};
