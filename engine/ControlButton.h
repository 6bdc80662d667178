#pragma once
// A push button: a nine-slice background with a title label on it. It takes touches (priority 0,
// swallowing) that begin on it while it is enabled and visible on stage, is highlighted while the
// finger is on it, and sends TouchUpInside when the finger comes up on it.
//
// Its size is the preferred size (the background follows it); without one it is the background's
// size. The title is centred.

#include <string>

#include "engine/Control.h"
#include "engine/LabelTTF.h"
#include "engine/Scale9Sprite.h"

namespace stage {

class ControlButton : public Control {
 public:
  static ControlButton* create(Scale9Sprite* background);
  static ControlButton* create(const std::string& title, const std::string& fontName, float fontSize,
                               Scale9Sprite* background);
  const char* kind() const override { return "ControlButton"; }

  const std::string& getTitle() const { return title_->getString(); }
  void setTitle(const std::string& title) { title_->setString(title); }
  LabelTTF* getTitleLabel() const { return title_.get(); }
  Scale9Sprite* getBackground() const { return background_.get(); }

  void setPreferredSize(const Size& size) { setContentSize(size); }
  void setContentSize(const Size& size) override;
  bool isHighlighted() const { return highlighted_; }

  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;
  void onExit() override;
  std::string describeContent() const override;

 protected:
  ControlButton();

 private:
  RefPtr<Scale9Sprite> background_;
  RefPtr<LabelTTF> title_;
  bool tracking_ = false;
  bool highlighted_ = false;
};

}  // namespace stage
