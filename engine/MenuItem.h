#pragma once
// Menu items: the buttons of a Menu. An item is a node with a content size (the hit area), an enabled
// flag and a handler: a (target, member function) pair or a function, called with the item when the
// menu activates it. The target is not retained (it usually owns the menu); it is kept alive while
// it is called.
//
// MenuItemSprite shows one of three images (normal, selected while pressed, disabled while disabled;
// a missing one falls back to the normal image) and takes the normal image's size. MenuItemImage
// makes those images from file names. MenuItemToggle holds items and shows one; activating it
// selects the next before calling its handler.

#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace stage {

class MenuItem : public Node {
 public:
  static MenuItem* create(Ref* target, SelNotify selector);
  static MenuItem* create(std::function<void(MenuItem*)> callback);

  MenuItem();
  const char* kind() const override { return "MenuItem"; }

  void setTarget(Ref* target, SelNotify selector);
  void setCallback(std::function<void(MenuItem*)> callback);
  Ref* getTarget() const { return target_; }

  // Calls the handler (only while enabled).
  virtual void activate();
  virtual void selected() { selected_ = true; }
  virtual void unselected() { selected_ = false; }
  bool isSelected() const { return selected_; }
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  // The hit area in world space.
  Rect rectInWorld() const;

 private:
  Ref* target_ = nullptr;
  SelNotify selector_ = nullptr;
  std::function<void(MenuItem*)> callback_;
  bool enabled_ = true;
  bool selected_ = false;
};

class MenuItemSprite : public MenuItem {
 public:
  static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                SelNotify selector);
  static MenuItemSprite* create(Node* normal, Node* selected, Ref* target, SelNotify selector) {
    return create(normal, selected, nullptr, target, selector);
  }
  const char* kind() const override { return "MenuItemSprite"; }

  Node* getNormalImage() const { return normal_.get(); }
  Node* getSelectedImage() const { return selectedImage_.get(); }
  Node* getDisabledImage() const { return disabled_.get(); }
  void setNormalImage(Node* image);
  void setSelectedImage(Node* image);
  void setDisabledImage(Node* image);
  // The image now shown.
  Node* shownImage() const;

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;
  std::string describeContent() const override;

 protected:
  void replaceImage(RefPtr<Node>* slot, Node* image);
  void updateShown();

 private:
  RefPtr<Node> normal_, selectedImage_, disabled_;
};

class MenuItemImage : public MenuItemSprite {
 public:
  // Images from files; empty names give no image of that state.
  static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile, Ref* target,
                               SelNotify selector) {
    return create(normalFile, selectedFile, "", target, selector);
  }
  static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                               const std::string& disabledFile, Ref* target, SelNotify selector);
  static MenuItemImage* create();
  const char* kind() const override { return "MenuItemImage"; }

  // The images as frames of loaded sheets.
  void setNormalSpriteFrameName(const std::string& frameName);
  void setSelectedSpriteFrameName(const std::string& frameName);
  void setDisabledSpriteFrameName(const std::string& frameName);
};

class MenuItemToggle : public MenuItem {
 public:
  static MenuItemToggle* create(const std::vector<MenuItem*>& items, Ref* target, SelNotify selector);
  const char* kind() const override { return "MenuItemToggle"; }

  void addSubItem(MenuItem* item);
  const RefVector<MenuItem>& getSubItems() const { return items_; }
  unsigned getSelectedIndex() const { return index_; }
  void setSelectedIndex(unsigned index);
  MenuItem* selectedItem() const { return items_.at(index_); }

  void activate() override;
  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;
  std::string describeContent() const override;

 private:
  RefVector<MenuItem> items_;
  unsigned index_ = 0;
};

}  // namespace stage
