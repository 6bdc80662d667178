/*
 * Turns touches on a layer into presses of its child items. A claimed touch sets tracking_, and
 * until that touch ends, is cancelled or the menu leaves the stage, the menu refuses further
 * touches; moves only change which item is selected. The selection may be null while tracking_ is
 * set, as when the finger slides off every item.
 */
#include "engine/Menu.h"

namespace stage {

Menu* Menu::create() {
  return autoreleased(new Menu());
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
  return createWithItems(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
  Menu* menu = create();
  for (MenuItem* item : items)
    if (item != nullptr) menu->addChild(item);
  return menu;
}

Menu::Menu() {
  setTouchPriority(kDefaultMenuPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  setCascadeOpacityEnabled(true);
  setCascadeColorEnabled(true);
}

MenuItem* Menu::itemAt(const Point& world) const {
  const RefVector<Node>& children = getChildren();
  // Last child first, since that one lies on top.
  for (size_t i = children.size(); i-- > 0;) {
    auto* item = dynamic_cast<MenuItem*>(children.at(i));
    if (item == nullptr || !item->isVisible() || !item->isEnabled()) continue;
    if (item->containsWorldPoint(world)) return item;
  }
  return nullptr;
}

void Menu::onExit() {
  // Without this the item would stay selected, and tracking_ would refuse touches after the next
  // entry.
  if (tracking_) {
    if (selected_) selected_->unselected();
    selected_.reset();
    tracking_ = false;
  }
  Layer::onExit();
}

bool Menu::onTouchBegan(Touch* touch) {
  if (tracking_ || !enabled_ || !isVisibleOnStage()) return false;
  MenuItem* item = itemAt(touch->getLocation());
  if (item == nullptr) return false;
  selected_ = item;
  tracking_ = true;
  item->selected();
  return true;
}

void Menu::onTouchMoved(Touch* touch) {
  if (!tracking_) return;
  MenuItem* item = itemAt(touch->getLocation());
  if (item == selected_.get()) return;
  if (selected_) selected_->unselected();
  selected_ = item;
  if (selected_) selected_->selected();
}

void Menu::onTouchEnded(Touch* touch) {
  if (!tracking_) return;
  // The press is closed before the handler runs, so a handler that takes the menu off stage leaves
  // onExit nothing to unselect; the local reference keeps the item alive.
  tracking_ = false;
  RefPtr<MenuItem> item = selected_;
  selected_.reset();
  if (!item) return;
  item->unselected();
  // The finger must still be on the item when it comes up.
  if (item->containsWorldPoint(touch->getLocation())) item->activate();
}

void Menu::onTouchCancelled(Touch*) {
  if (!tracking_) return;
  tracking_ = false;
  if (selected_) selected_->unselected();
  selected_.reset();
}

}  // namespace stage
