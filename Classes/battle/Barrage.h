#pragma once
// The shout panel inside the battle's shout frame: thirty preset phrases on five pages of six and a
// sixth page with a free-text box. A tap on a phrase shouts it; a swipe turns the page. Built in code.
// It tells the battle scene (found by a typed check of the current view) which page shows.

#include <string>
#include <vector>

#include "engine/EditBox.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/RefContainers.h"
#include "engine/Sprite.h"

class Barrage : public stage::Layer {
 public:
  static constexpr int kPhrases = 30;
  static constexpr int kEditBoxTag = 12;

  static Barrage* create();
  const char* kind() const override { return "Barrage"; }

  // The phrase labels and buttons (missing phrases are empty), the edit box and its send button.
  void initLabel(const std::vector<std::string>& phrases);
  // A step of 1 shows the previous page, -1 the next.
  void moveDisplayArea(int step);
  void setDisplayArea(int page);
  // 1: touches again at priority -1, not swallowed; 0: no touches.
  void removeTouch(int on);
  void resetEditbox();
  void sendInfo(stage::Ref* sender);

  bool onTouchBegan(stage::Touch* touch) override;
  void onTouchMoved(stage::Touch* touch) override;
  void onTouchEnded(stage::Touch* touch) override;
  void onExit() override;

  int getPage() const { return m_page; }
  const stage::RefVector<stage::LabelTTF>& getLabels() const { return m_labels; }
  const stage::RefVector<stage::Sprite>& getButtons() const { return m_buttons; }
  stage::EditBox* getEditBox() const { return m_editBox.get(); }

 private:
  Barrage() = default;
  void shout(const std::string& text);

  stage::RefVector<stage::LabelTTF> m_labels;
  stage::RefVector<stage::Sprite> m_buttons;
  std::vector<std::string> m_phrases;
  stage::RefPtr<stage::EditBox> m_editBox;
  int m_page = 1;
  stage::Point m_touchBegin;
  bool m_moved = false;
};
