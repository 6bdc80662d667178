#pragma once
// One bulletin of the bulletin board, made in code: the blue title frame and the title (font size 24)
// at (0, 150), and the content wrapped at 500 points (font size 20, left-aligned), hanging from
// (0, 80). The cell is as high as its content.

#include <string>

#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

class NoticeCell : public stage::Node {
 public:
  static constexpr float kContentWidth = 500;
  static constexpr float kContentFontSize = 20;
  static constexpr float kTitleFontSize = 24;
  static constexpr const char* kFrameName = "background_function_blue01.png";

  static NoticeCell* create(const std::string& title, const std::string& content);
  const char* kind() const override { return "NoticeCell"; }

  // The height of the content label.
  float getCellHeight() const;
  // The height a content text takes in a cell.
  static float contentHeight(const std::string& content);

  stage::LabelTTF* getTitleLabel() const { return m_title.get(); }
  stage::LabelTTF* getContentLabel() const { return m_content.get(); }

 private:
  NoticeCell() = default;
  void init(const std::string& title, const std::string& content);
  static stage::LabelTTF* makeContentLabel(const std::string& content);

  stage::RefPtr<stage::LabelTTF> m_title;
  stage::RefPtr<stage::LabelTTF> m_content;
};

// The scroll area of a bulletin popup (the bulletin board, the event bulletin): a container of
// 640 x height, hung from the top of a vertical scroll view of 640 x 790 placed at (-320, -420) in the
// popup, at depth 10 with touch priority -128. The scroll view given (when there is one) leaves the
// popup first.
struct BulletinScrollArea {
  static constexpr int kTouchPriority = -128;
  static constexpr int kZ = 10;

  stage::RefPtr<stage::Layer> container;
  stage::RefPtr<stage::ScrollView> view;
};
BulletinScrollArea addBulletinScrollArea(stage::Node* popup, stage::ScrollViewDelegate* delegate,
                                         float height, stage::ScrollView* old);
