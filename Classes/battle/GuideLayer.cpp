/*
 * Walks the player through one guide step at a time. init builds the nodes and loads the step
 * records with touch off; initData then picks a record, shows its first message and turns touch
 * on. From there onTouchBegan drives everything: it turns pages by m_page and m_pageCount and,
 * past the last one, turns touch off before it tells the listener or slides the backdrop away.
 */
#include "battle/GuideLayer.h"

#include <algorithm>

#include "battle/GameScene.h"
#include "core/ConfigTables.h"
#include "core/GameManager.h"
#include "engine/Director.h"
#include "engine/IntervalActions.h"
#include "engine/Log.h"
#include "engine/Touch.h"

namespace {

// A record carries message1 to message3. onTouchBegan shows message3 for pages past 2, so a higher
// cap would repeat it.
constexpr int kMaxPages = 3;

}  // namespace

GuideLayer* GuideLayer::create() {
  auto* layer = new GuideLayer();
  if (!layer->init()) {
    layer->release();
    return nullptr;
  }
  return stage::autoreleased(layer);
}

GuideLayer* GuideLayer::current() {
  return dynamic_cast<GuideLayer*>(GameManager::getInstance()->getGuideLayer());
}

bool GuideLayer::init() {
  using namespace stage;
  setName(kName);
  ignoreAnchorPointForPosition(true);
  setAnchorPoint(Point(0, 0));
  setContentSize(Director::getInstance()->getWinSize());
  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setSwallowsTouches(true);
  setTouchOn(false);

  m_backdrop = Sprite::create("heidi.png");
  addChild(m_backdrop.get());
  m_bubble = Sprite::create("duihuaqipao.png");
  m_bubble->setAnchorPoint(Point(0, 0));
  m_bubble->setPosition(75, 150);
  m_backdrop->addChild(m_bubble.get());
  m_figure = Sprite::create("GuideSprite.png");
  m_figure->setAnchorPoint(Point(0, 0));
  m_figure->setPosition(500, 30);
  m_backdrop->addChild(m_figure.get());
  m_textLabel = LabelTTF::create("", "Arial", 24, Size(260, 150), TextHAlignment::Left);
  m_textLabel->setColor(Color3B(0, 0, 0));
  // Anchored at its top left corner, the 150 high text box spans y 0 to 150 of the bubble.
  m_textLabel->setAnchorPoint(Point(0, 1));
  m_textLabel->setPosition(10, 150);
  m_bubble->addChild(m_textLabel.get());

  loadTable(kStepFile, m_elements);
  return true;
}

void GuideLayer::setTouchOn(bool on) {
  setEnabled(on);
  setTouchEnabled(on);
}

void GuideLayer::showText(const std::string& text) {
  m_text = text;
  m_textLabel->stopAllActions();
  m_textLabel->setString(text);
}

// Cards other than 1 and 2, the default 0 included, get the blue text; without a text table the
// result is empty.
std::string GuideLayer::startingCardText() const {
  const GameConfig* texts = GameManager::getInstance()->m_textTable.get();
  if (texts == nullptr) return std::string();
  if (m_selectedCard == 1) return texts->selectRed;
  if (m_selectedCard == 2) return texts->selectGreen;
  return texts->selectBlue;
}

void GuideLayer::initData(int step) {
  // After setSelectCard(1), initData(3) passes this test and restarts with selectRed; a second
  // initData(3) returns here, before touch is turned on, so a step already read stays closed.
  if (step == m_step && !(step == 3 && m_cardChosen)) return;
  if (step == 3) m_cardChosen = false;
  const GuideNpcElement* element = m_elements.get(step);
  if (element == nullptr) stage::log("guide step %d is not in %s: it shows one empty page", step, kStepFile);
  m_step = step;
  // An acount of 0 becomes 1 and 5 becomes 3.
  m_pageCount = element != nullptr ? std::clamp(element->acount, 1, kMaxPages) : 1;
  m_page = 1;
  std::string text = element != nullptr ? element->message1 : std::string();
  if (step == 3) text = startingCardText();
  setTouchOn(true);
  showText(text);
}

void GuideLayer::setContentPosition(const stage::Point& point) {
  m_backdrop->setPosition(point);
}

// The bubble waits out the figure's 0.5 s walk from x 500 to 400. The walk is relative, so a
// second call would carry the figure on to 300.
void GuideLayer::beginGuide() {
  using namespace stage;
  m_bubble->setScale(0);
  m_backdrop->runAction(ScaleTo::create(0.1f, 1.0f));
  m_figure->runAction(MoveBy::create(0.5f, Point(-100, 0)));
  m_bubble->runAction(Sequence::create({DelayTime::create(0.5f), ScaleTo::create(0.1f, 1.0f)}));
}

void GuideLayer::endGuide() {
  m_backdrop->runAction(stage::MoveBy::create(kSlideSeconds, stage::Point(kSlideDistance, 0)));
}

void GuideLayer::moveBack() {
  m_backdrop->runAction(stage::MoveBy::create(kSlideSeconds, stage::Point(-kSlideDistance, 0)));
}

void GuideLayer::setSelectCard(int element) {
  m_selectedCard = element;
  m_cardChosen = true;
}

// The parent itself is asked before its course. A layer without a parent fails both casts and ends
// at the log line.
GuideStepListener* GuideLayer::stepListener() const {
  stage::Node* parent = getParent();
  if (auto* listener = dynamic_cast<GuideStepListener*>(parent)) return listener;
  if (auto* battle = dynamic_cast<GameScene*>(parent))
    if (auto* listener = dynamic_cast<GuideStepListener*>(battle->getCourse())) return listener;
  stage::log("guide step %d ended, but the screen below takes no step end", m_step);
  return nullptr;
}

// With three pages, taps one and two show message2 and message3, and the third ends the step.
// Returning false leaves the touch to others.
bool GuideLayer::onTouchBegan(stage::Touch*) {
  if (!isTouchOn() || !isVisibleOnStage()) return false;
  if (m_page < m_pageCount) {
    ++m_page;
    const GuideNpcElement* element = m_elements.get(m_step);
    if (element != nullptr) showText(m_page == 2 ? element->message2 : element->message3);
    return true;
  }
  // Off first: a step end that shows the next step turns the touch on again.
  setTouchOn(false);
  const int step = m_step;
  if (step >= 1 && step <= 3) {
    if (GuideStepListener* listener = stepListener()) listener->setNextStep(step);
  } else if (step == 4 || step == 7 || step == 14) {
    endGuide();
  } else if (step == 8) {
    if (GuideStepListener* listener = stepListener()) listener->setNextStep(step);
  } else if (step >= 9 && step <= 13) {
    endGuide();
    if (GuideStepListener* listener = stepListener()) listener->setNextStep(step);
  }
  return true;
}

// Only create runs init, so a layer put back on stage would have no backdrop and no step records.
void GuideLayer::onExit() {
  stopAllActions();
  stage::Control::onExit();
  removeAllChildren();
  m_elements.clear();
}
