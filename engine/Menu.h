#pragma once
// A menu: a layer that holds menu items and turns taps on them into their handlers.
//
// Touches: a menu takes touches one at a time at priority kDefaultMenuPriority (-128) and swallows
// the touches it claims. It claims a touch that begins on an enabled, visible item while the menu is
// enabled and visible on stage (it and every ancestor visible); a touch that begins elsewhere is
// refused and goes on to the next handler. Where items overlap, the one on top (last in child order)
// is hit. The touched item is selected while the finger stays on it (moving onto another item selects
// that one instead); lifting the finger unselects it and activates the item under the finger, if any;
// a cancelled touch only unselects. The priority may be read and changed at any time (on stage the
// registration changes in place). A menu made in code is at (0, 0) and covers the window.

#include <initializer_list>
#include <vector>

#include "engine/Layer.h"
#include "engine/MenuItem.h"

namespace stage {

class Menu : public Layer {
 public:
  static constexpr int kDefaultMenuPriority = -128;

  static Menu* create();
  static Menu* create(std::initializer_list<MenuItem*> items);
  static Menu* createWithItems(const std::vector<MenuItem*>& items);
  Menu();
  const char* kind() const override { return "Menu"; }

  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  // The item being pressed, or null.
  MenuItem* getSelectedItem() const { return selected_.get(); }

  // The topmost enabled, visible item under a world point.
  MenuItem* itemAt(const Point& world) const;

  void onExit() override;
  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;

 private:
  bool enabled_ = true;
  RefPtr<MenuItem> selected_;
  bool tracking_ = false;
};

}  // namespace stage
