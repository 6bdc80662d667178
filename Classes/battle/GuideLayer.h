#pragma once
// The first-time course's guide: a dark backdrop with the guide figure and a speech bubble that shows
// one numbered step of "config_guide_log.json" page by page. A tap shows the next page; the tap after
// the last page hands control back to the screen that shows the step (below), and the layer takes no
// touches again until the next step is shown. Built in code; made anew (GameManager::addGuideLayer)
// for each screen of the course.
//
// The layer covers the window and is a control that is enabled exactly while it takes taps, so that
// a walk (the rig, the desktop host) sees it reachable only while it waits for the player to read on.
// While it takes taps it is asked first (priority -128, registered after the screen's menus) and
// swallows every touch, so that nothing below reacts.
//
// The end of a step, by step: 1 to 3 the course's step end; 4, 7 and 14 the layer slides out; 8 the
// battle script's step end; 9 to 13 the layer slides out and the battle script's step end; any other
// step nothing. The step end goes to the layer's parent when it is a GuideStepListener (the course),
// or to the course of the battle scene it lies on (GameScene::getCourse()); a parent with neither
// gets a log line.
//
// A step the file lacks (or a missing file) shows one empty page; a step's page count is held to 1..3.
// Showing the step already shown does nothing, except step 3 after a new starting card was chosen,
// which starts again from page 1 with that card's text. Main thread only.

#include <string>

#include "core/ConfigRecords.h"
#include "core/ScreenLinks.h"
#include "engine/Control.h"
#include "engine/LabelTTF.h"
#include "engine/RefContainers.h"
#include "engine/Sprite.h"

// What a screen of the course does when the player has read the last page of its guide step.
class GuideStepListener {
 public:
  virtual ~GuideStepListener() = default;
  virtual void setNextStep(int step) = 0;
};

class GuideLayer : public stage::Control, public GuideLayerLink {
 public:
  static constexpr const char* kName = "guideLayer";
  static constexpr const char* kStepFile = "config_guide_log.json";
  static constexpr int kTouchPriority = -128;
  static constexpr float kSlideDistance = 640;
  static constexpr float kSlideSeconds = 0.3f;

  static GuideLayer* create();
  // GameManager's current guide layer, when it is of this kind; null otherwise.
  static GuideLayer* current();
  const char* kind() const override { return "GuideLayer"; }

  // --- GuideLayerLink
  // Page 1 of the step, and the layer takes taps.
  void initData(int step) override;
  // The backdrop's position.
  void setContentPosition(const stage::Point& point) override;
  // The entrance: the backdrop scales to 1, the figure walks in, then the bubble pops up.
  void beginGuide() override;

  // The backdrop slides out to the right, or back in from there (moves relative to where it is).
  void endGuide();
  void moveBack();
  // The element of the starting card the course chose (0 water, 1 fire, 2 wood): step 3's text.
  void setSelectCard(int element);

  bool onTouchBegan(stage::Touch* touch) override;
  void onExit() override;

  // --- what it shows
  int getStep() const { return m_step; }
  int getPage() const { return m_page; }
  int getPageCount() const { return m_pageCount; }
  const std::string& getText() const { return m_text; }
  int getSelectedCard() const { return m_selectedCard; }
  // Whether it takes taps now.
  bool isTouchOn() const { return isEnabled(); }
  stage::Sprite* getBackdrop() const { return m_backdrop.get(); }
  stage::Sprite* getBubble() const { return m_bubble.get(); }
  stage::Sprite* getFigure() const { return m_figure.get(); }
  stage::LabelTTF* getTextLabel() const { return m_textLabel.get(); }

 private:
  GuideLayer() = default;
  bool init();
  void setTouchOn(bool on);
  void showText(const std::string& text);
  // Step 3's text: the chosen card's text of the text table.
  std::string startingCardText() const;
  // Where the step end goes (null, with a log line, when the parent takes none).
  GuideStepListener* stepListener() const;

  stage::RefPtr<stage::Sprite> m_backdrop;
  stage::RefPtr<stage::Sprite> m_bubble;
  stage::RefPtr<stage::Sprite> m_figure;
  stage::RefPtr<stage::LabelTTF> m_textLabel;
  stage::RefIntMap<GuideNpcElement> m_elements;
  int m_step = 0;
  int m_page = 0;
  int m_pageCount = 0;
  std::string m_text;
  int m_selectedCard = 0;
  bool m_cardChosen = false;  // a starting card was chosen since step 3 was last shown
};
