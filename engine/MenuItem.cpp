/*
 * Gives a menu its pressable items. The menu drives an item through selected, unselected and
 * activate; the base class keeps the flags and calls the handler, and subclasses override these
 * steps to change what is shown. The sprite kind holds up to three images but has only the one
 * that fits its flags as a child, so a change of image or flag ends in updateShown. The toggle
 * likewise has only the chosen sub-item as a child.
 */
#include "engine/MenuItem.h"

#include "engine/Sprite.h"

namespace stage {
namespace {

constexpr int kImageTag = 0x4d49;  // the shown image's tag inside an item

}  // namespace

// --- MenuItem

MenuItem* MenuItem::create(Ref* target, SelNotify selector) {
  MenuItem* item = autoreleased(new MenuItem());
  item->setTarget(target, selector);
  return item;
}

MenuItem* MenuItem::create(std::function<void(MenuItem*)> callback) {
  MenuItem* item = autoreleased(new MenuItem());
  item->setCallback(std::move(callback));
  return item;
}

MenuItem::MenuItem() {
  setAnchorPoint(Point(0.5f, 0.5f));
  setCascadeOpacityEnabled(true);
  setCascadeColorEnabled(true);
}

void MenuItem::setTarget(Ref* target, SelNotify selector) {
  target_ = target;
  selector_ = selector;
}

void MenuItem::setCallback(std::function<void(MenuItem*)> callback) {
  callback_ = std::move(callback);
}

void MenuItem::activate() {
  if (!enabled_) return;
  // The handler may drop the last other reference to the item, so the item holds itself until the
  // call returns.
  RefPtr<MenuItem> self(this);
  if (callback_) {
    // Called through a copy, because the handler may call setCallback on this item and replace the
    // function that is running. A callback wins over a target when both are set.
    std::function<void(MenuItem*)> callback = callback_;
    callback(this);
  } else if (target_ != nullptr && selector_ != nullptr) {
    RefPtr<Ref> keep(target_);
    (target_->*selector_)(this);
  }
}

Rect MenuItem::rectInWorld() const {
  return nodeToWorldTransform().applyToRect(Rect(0, 0, getContentSize().width, getContentSize().height));
}

// --- MenuItemSprite

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                       SelNotify selector) {
  MenuItemSprite* item = autoreleased(new MenuItemSprite());
  item->setTarget(target, selector);
  item->setNormalImage(normal);
  item->setSelectedImage(selected);
  item->setDisabledImage(disabled);
  return item;
}

void MenuItemSprite::replaceImage(RefPtr<Node>* slot, Node* image) {
  if (slot->get() == image) return;
  // The replaced image is done with, so its actions and timers are stopped too; updateShown only
  // hides images and removes them without cleanup.
  if (*slot && (*slot)->getParent() == this) removeChild(slot->get(), true);
  *slot = image;
  if (image != nullptr) {
    // The slot already holds a reference, so leaving the old parent cannot free the image. An
    // image shared with another slot is taken out here too, and updateShown puts it back if it is
    // to be shown.
    image->removeFromParentAndCleanup(false);
    image->setAnchorPoint(Point(0, 0));
    image->setPosition(0, 0);
  }
  updateShown();
}

void MenuItemSprite::setNormalImage(Node* image) {
  replaceImage(&normal_, image);
  // The hit area follows the normal image alone; a null image leaves the former size.
  if (normal_) setContentSize(normal_->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) {
  replaceImage(&selectedImage_, image);
}

void MenuItemSprite::setDisabledImage(Node* image) {
  replaceImage(&disabled_, image);
}

Node* MenuItemSprite::shownImage() const {
  // A disabled item without a disabled image still shows the selected image while pressed,
  // otherwise the normal one, which may be null.
  if (!isEnabled() && disabled_) return disabled_.get();
  if (isSelected() && selectedImage_) return selectedImage_.get();
  return normal_.get();
}

void MenuItemSprite::updateShown() {
  Node* shown = shownImage();
  for (Node* image : {normal_.get(), selectedImage_.get(), disabled_.get()}) {
    if (image == nullptr) continue;
    if (image == shown && image->getParent() != this) addChild(image, 0, kImageTag);
    if (image != shown && image->getParent() == this) removeChild(image, false);
  }
}

void MenuItemSprite::selected() {
  MenuItem::selected();
  updateShown();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  updateShown();
}

void MenuItemSprite::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  updateShown();
}

std::string MenuItemSprite::describeContent() const {
  Node* shown = shownImage();
  return shown == nullptr ? std::string() : shown->describeContent();
}

// --- MenuItemImage

MenuItemImage* MenuItemImage::create() {
  return autoreleased(new MenuItemImage());
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Ref* target, SelNotify selector) {
  MenuItemImage* item = create();
  item->setTarget(target, selector);
  if (!normalFile.empty()) item->setNormalImage(Sprite::create(normalFile));
  if (!selectedFile.empty()) item->setSelectedImage(Sprite::create(selectedFile));
  if (!disabledFile.empty()) item->setDisabledImage(Sprite::create(disabledFile));
  return item;
}

void MenuItemImage::setNormalSpriteFrameName(const std::string& frameName) {
  setNormalImage(Sprite::createWithSpriteFrameName(frameName));
}

void MenuItemImage::setSelectedSpriteFrameName(const std::string& frameName) {
  setSelectedImage(Sprite::createWithSpriteFrameName(frameName));
}

void MenuItemImage::setDisabledSpriteFrameName(const std::string& frameName) {
  setDisabledImage(Sprite::createWithSpriteFrameName(frameName));
}

// --- MenuItemToggle

MenuItemToggle* MenuItemToggle::create(const std::vector<MenuItem*>& items, Ref* target, SelNotify selector) {
  MenuItemToggle* toggle = autoreleased(new MenuItemToggle());
  toggle->setTarget(target, selector);
  for (MenuItem* item : items) toggle->addSubItem(item);
  return toggle;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
  if (item == nullptr) return;
  items_.pushBack(item);
  if (items_.size() == 1) setSelectedIndex(0);
}

void MenuItemToggle::setSelectedIndex(unsigned index) {
  if (index >= items_.size()) return;
  // index_ still names the old item here. Choosing the current index again takes the item out
  // first, so addChild does not refuse it for having a parent.
  if (MenuItem* old = items_.at(index_); old != nullptr && old->getParent() == this) removeChild(old, false);
  index_ = index;
  MenuItem* item = items_.at(index_);
  item->setAnchorPoint(Point(0, 0));
  item->setPosition(0, 0);
  addChild(item, 0, kImageTag);
  setContentSize(item->getContentSize());
}

void MenuItemToggle::activate() {
  if (!isEnabled()) return;
  // Wraps round: with three items, index 2 gives (2 + 1) % 3 = 0. The selection moves first, so
  // the handler reads the new index.
  if (!items_.empty()) setSelectedIndex((index_ + 1) % static_cast<unsigned>(items_.size()));
  MenuItem::activate();
}

void MenuItemToggle::selected() {
  MenuItem::selected();
  if (MenuItem* item = selectedItem()) item->selected();
}

// The menu calls this before activate, so the sub-item that was pressed is released before the
// index moves on.
void MenuItemToggle::unselected() {
  MenuItem::unselected();
  if (MenuItem* item = selectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  for (MenuItem* item : items_) item->setEnabled(enabled);
}

std::string MenuItemToggle::describeContent() const {
  MenuItem* item = selectedItem();
  return "index=" + std::to_string(index_) + (item ? " " + item->describeContent() : std::string());
}

}  // namespace stage
