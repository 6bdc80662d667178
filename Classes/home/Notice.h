#pragma once
// The bulletin board: read from "notice.ccbi" (loader "notice") over the home mask, it lists the
// server's standing bulletins (NoticeCell) in a scroll view of 640 x 790, top first, and claims
// every touch while it is open (priority -120; the scroll view at -128). Its close button hides it,
// gives the current view its touches back and hides the home mask. It binds no members.

#include <string>
#include <vector>

#include "core/GameScreen.h"
#include "engine/ScrollView.h"
#include "home/NoticeCell.h"

class Notice : public GameScreen, public stage::ScrollViewDelegate {
 public:
  struct Bulletin {
    std::string title;
    std::string content;
  };

  static constexpr int kTouchPriority = -120;
  static constexpr int kScrollPriority = BulletinScrollArea::kTouchPriority;
  static constexpr int kScrollZ = BulletinScrollArea::kZ;

  static Notice* create() { return createScreen(new Notice()); }
  const char* kind() const override { return "Notice"; }

  // The scroll area with one cell per bulletin, in order, and the board's touch handling on.
  void showBulletins(const std::vector<Bulletin>& bulletins);
  void closeCallBack(stage::Ref* sender);

  bool onTouchBegan(stage::Touch* touch) override;

  stage::ScrollView* getScrollView() const { return m_scrollView.get(); }
  stage::Node* getContainer() const { return m_container.get(); }

 protected:
  bool init() override;

 private:
  Notice() = default;

  stage::RefPtr<stage::ScrollView> m_scrollView;
  stage::RefPtr<stage::Layer> m_container;
};

using NoticeNodeLoader = ScreenLoader<Notice>;

class CreateNoticeNode {
 public:
  // A new board from its file (null, logged, when the file gives none).
  static Notice* createNoticeNode();
};
