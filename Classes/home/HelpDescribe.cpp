/*
 * Builds the panel afresh on each initData call: the text is laid out first, and its wrapped
 * height then decides the panel height and the background's stretch.
 */
#include "home/HelpDescribe.h"

#include "core/GameManager.h"
#include "engine/Log.h"

HelpDescribe* HelpDescribe::create() {
  return stage::autoreleased(new HelpDescribe());
}

void HelpDescribe::initData(int questionId) {
  // Lets the same panel be filled again without stacking old nodes.
  removeAllChildren();
  const HelpFunctionElement* record = GameManager::getInstance()->m_helpFunctionTable.get(questionId);
  if (record == nullptr) stage::log("help: question %d has no record; its answer is empty", questionId);
  m_background = stage::Sprite::createWithSpriteFrameName(kBackgroundFrame);
  m_background->setAnchorPoint(stage::Point(0, 0));
  m_background->setPosition(30, -10);
  addChild(m_background.get());

  m_text = stage::LabelTTF::create(record != nullptr ? record->content : std::string(), "Arial", kFontSize,
                                   stage::Size(kTextWidth, 0), stage::TextHAlignment::Left);
  m_text->setAnchorPoint(stage::Point(0, 0));
  m_text->setPosition(40, 20);
  addChild(m_text.get());

  m_height = m_text->getContentSize().height + 40;
  const float own = m_background->getContentSize().height;
  // A text 100 high gives a panel of 140 and a background of 160; with a frame 80 high the scale
  // is 2.
  if (own > 0) m_background->setScaleY((m_height + 20) / own);  // a background without a size stays as it is
}
