/*
 * Creates shout records, and takes a record's sprites and animation off the screen when it is
 * destroyed, since their parents could otherwise keep showing them.
 */
#include "battle/BattleRecords.h"

BarrageElement* BarrageElement::create(int seat, const std::string& text) {
  auto* element = stage::makeAutoreleased<BarrageElement>();
  element->seat = seat;
  element->text = text;
  return element;
}

BuffObject::~BuffObject() {
  if (icon1) icon1->removeFromParent();
  if (icon2) icon2->removeFromParent();
}

DebuffElement::~DebuffElement() {
  for (stage::Sprite* icon : icons) icon->removeFromParent();
  if (effect) {
    effect->stopAnimationEffect();
    effect->removeSelf();
  }
}
