#pragma once
// The event bulletin popup: read from "notice.ccbi" with a loader of its own ("notice"), it asks for
// the event's notice when it is made and shows it (NoticeCell) in a scroll view of 640 x 790 whose
// content is as high as the text plus 195. A reply with a ret below 0 leaves it empty. While open it
// claims every touch (priority -120; the scroll view at -128). Its close button rebuilds the special
// events. It binds no members.

#include "core/GameScreen.h"
#include "engine/Layer.h"
#include "engine/ScrollView.h"
#include "home/NoticeCell.h"

namespace GH {
class getEventBulletin_res;
}

class NewNotice : public GameScreen, public stage::ScrollViewDelegate {
 public:
  static constexpr float kBaseHeight = 195;
  static constexpr int kTouchPriority = -120;

  static NewNotice* create() { return createScreen(new NewNotice()); }
  const char* kind() const override { return "NewNotice"; }

  void getContentCallBack(const GH::getEventBulletin_res& reply);
  void closeCallBack(stage::Ref* sender);  // "buttonClose"

  bool onTouchBegan(stage::Touch* touch) override;

  float getContentHeight() const { return m_contentHeight; }
  stage::Layer* getContainer() const { return m_container.get(); }
  stage::ScrollView* getScrollView() const { return m_scrollView.get(); }
  NoticeCell* getEntry() const { return m_entry.get(); }

 protected:
  bool init() override;

 private:
  NewNotice() = default;

  float m_contentHeight = kBaseHeight;
  stage::RefPtr<stage::Layer> m_container;
  stage::RefPtr<stage::ScrollView> m_scrollView;
  stage::RefPtr<NoticeCell> m_entry;
};

using NewNoticeNodeLoader = ScreenLoader<NewNotice>;

class CreateNewNoticeNode {
 public:
  // A new popup from its file (null, logged, when the file gives none).
  static NewNotice* createNewNoticeNode();
};
