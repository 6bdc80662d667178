/*
 * Lays the shout pages side by side on one wide layer and shows a page by sliding the whole layer
 * sideways. Touch handlers record the start point and whether the finger moved; on release
 * BattleRules::shoutGesture decides between a page turn and a tap. A tap is matched against the
 * current page's buttons and, like the send button, ends in shout. initLabel has to run before
 * touches arrive, because the tap code indexes the buttons and phrases it creates.
 */
#include "battle/Barrage.h"

#include "battle/BattleRules.h"
#include "battle/GameScene.h"
#include "core/EffectHelper.h"
#include "core/GameManager.h"
#include "engine/IntervalActions.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scale9Sprite.h"
#include "engine/Touch.h"
#include "net/MessageCenter.h"

namespace {

// Null when the current view is not the battle scene; the caller then skips the page notice.
GameScene* battle() {
  return dynamic_cast<GameScene*>(GameManager::getInstance()->getCurrentView());
}

}  // namespace

Barrage* Barrage::create() {
  auto* panel = stage::autoreleased(new Barrage());
  panel->setTouchMode(stage::TouchMode::OneByOne);
  panel->setTouchPriority(1);
  panel->setSwallowsTouches(true);
  panel->setTouchEnabled(true);
  return panel;
}

void Barrage::initLabel(const std::vector<std::string>& phrases) {
  using namespace stage;
  m_phrases = phrases;
  // Pads a short list with empty phrases and cuts a long one, so indexes 0 to 29 are valid from
  // here on.
  m_phrases.resize(kPhrases);
  for (int i = 0; i < kPhrases; ++i) {
    // Phrases fill columns of three, two columns to a page. Phrase index 7 gets c = 2 and r = 1,
    // so its label stands at x = 612, y = 85.
    const int c = i / 3;
    const int r = i % 3;
    LabelTTF* label = LabelTTF::create(m_phrases[static_cast<size_t>(i)], "TimesNewRomanPS-BoldItalicMT", 24);
    label->setFontSize(20);
    label->setAnchorPoint(Point(0, 0));
    label->setHorizontalAlignment(TextHAlignment::Center);
    label->setPosition(static_cast<float>(280 * c + 52), static_cast<float>(145 - 60 * r));
    addChild(label, 11);
    m_labels.pushBack(label);
    Sprite* button = Sprite::create("button_scene_green07.png");
    button->setName("shoutPhrase" + std::to_string(i + 1));  // for walks: the phrase's place on its page
    button->setPosition(static_cast<float>(280 * c + 180), static_cast<float>(152 - 60 * r));
    addChild(button);
    m_buttons.pushBack(button);
  }
  m_editBox = EditBox::create(Size(300, 50), Scale9Sprite::create("frame_scene_white.png"));
  m_editBox->setMaxLength(8);
  m_editBox->setPlaceHolder(".......");
  m_editBox->setPlaceholderFontColor(Color3B(255, 255, 255));
  m_editBox->setFontColor(Color3B(0, 0, 0));
  m_editBox->setFont("Arial-BoldMT", 20);
  m_editBox->setReturnType(KeyboardReturnType::Done);
  // The phrases take ten columns of 280, that is 2800 points; the box and the send button stand to
  // the right of them, on the sixth page.
  m_editBox->setPosition(3080, 90);
  addChild(m_editBox.get(), 2, kEditBoxTag);
  MenuItemImage* send = MenuItemImage::create("button_scene_send.png", "button_scene_send.png", this,
                                              STAGE_SEL_NOTIFY(Barrage::sendInfo));
  send->setPosition(3300, 90);
  Menu* menu = Menu::create({send});
  menu->setPosition(0, 0);
  addChild(menu);
}

void Barrage::moveDisplayArea(int step) {
  // Pages run from 1 to 6, and a step past either end is ignored. The step is the layer's
  // direction, opposite to the page number: -1 on page 2 slides left and gives page 3.
  if ((step == 1 && m_page == 1) || (step == -1 && m_page == 6)) return;
  runAction(
      stage::MoveBy::create(0.2f, stage::Point(BattleRules::kShoutPageWidth * static_cast<float>(step), 0)));
  m_page -= step;
  if (GameScene* scene = battle()) scene->setTalkPage(m_page);
}

void Barrage::setDisplayArea(int page) {
  // An absolute target, unlike the relative move above: page 1 is x = 0, page 3 is two page widths
  // to the left.
  runAction(stage::MoveTo::create(
      0.2f, stage::Point(
                BattleRules::kShoutPageWidth - BattleRules::kShoutPageWidth * static_cast<float>(page), 0)));
  m_page = page;
}

void Barrage::removeTouch(int on) {
  if (on != 0) {
    // Priority and swallowing change while touches are off, so both are in place when touches come
    // on again.
    setTouchEnabled(false);
    setTouchPriority(-1);
    setSwallowsTouches(false);
    setTouchEnabled(true);
  } else {
    setTouchEnabled(false);
  }
}

void Barrage::resetEditbox() {
  if (m_editBox) m_editBox->setText("");
}

void Barrage::shout(const std::string& text) {
  // The local seat shows the text straight away, without waiting for the server.
  EffectHelper::playBarrageAction(BattleRules::kLocalSeat, text, stage::Color3B(255, 255, 255));
  GameManager* gm = GameManager::getInstance();
  if (MessageCenter* centre = gm->getMessageCenter(); centre != nullptr && !gm->isCourseMode())
    centre->sendBarrage(gm->m_playerInfo.uid, text);  // online only
}

void Barrage::sendInfo(stage::Ref*) {
  shout(m_editBox ? m_editBox->getText() : std::string());
}

bool Barrage::onTouchBegan(stage::Touch* touch) {
  m_touchBegin = touch->getLocation();
  m_moved = false;
  return true;
}

void Barrage::onTouchMoved(stage::Touch*) {
  m_moved = true;
}

void Barrage::onTouchEnded(stage::Touch* touch) {
  const stage::Point end = touch->getLocation();
  switch (BattleRules::shoutGesture(m_moved, m_touchBegin, end)) {
    case BattleRules::Gesture::PreviousPage:
      moveDisplayArea(1);
      break;
    case BattleRules::Gesture::NextPage:
      moveDisplayArea(-1);
      break;
    case BattleRules::Gesture::Tap: {
      // The sixth page has no phrase buttons. The check also keeps the index in range: page 2
      // looks at buttons 6 to 11.
      if (m_page < 1 || m_page > 5) break;
      // The layer itself has been slid sideways, so the point is converted to its own space, where
      // the buttons' boxes are measured.
      const stage::Point local = convertToNodeSpace(end);
      for (int i = 6 * (m_page - 1); i < 6 * m_page; ++i) {
        stage::Sprite* button = m_buttons.at(static_cast<size_t>(i));
        if (button == nullptr || !button->getBoundingBox().containsPoint(local)) continue;
        shout(m_phrases[static_cast<size_t>(i)]);
        break;
      }
      break;
    }
    case BattleRules::Gesture::Nothing:
      break;
  }
  m_moved = false;
}

void Barrage::onExit() {
  removeAllChildren();
  setTouchEnabled(false);
  stage::Layer::onExit();
}
