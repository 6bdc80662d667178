#pragma once
// The achievements screen: the player's achievements in two lists, uncompleted and completed, one
// achievement a page on a carousel of three pages (AchievementCell) turned by the arrow buttons or a
// swipe; a completed achievement whose reward is still to be taken has a claim button, and a gift
// icon's button opens the gift popup ("giftNode.ccbi"). Read from "achievement.ccbi" (loader
// "achievement"); scene() builds its scene, which the home opens.
//
// The page state lives in AchievementPages; the view runs the moves and asks it. With an empty list
// shown (no entries, a failed info reply, an empty tab) the pages stay hidden, the arrows and swipes
// turn nothing and there is nothing to claim. The claimable-achievements count of GameManager falls
// by one on every reward reply, failed or not, and never below 0; the badge hides at 0.

#include "core/GameScreen.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/RefContainers.h"
#include "engine/Sprite.h"
#include "home/AchieveCompleted.h"
#include "home/AchieveUnCompleted.h"
#include "home/AchievementCell.h"
#include "home/AchievementPages.h"

namespace GH {
class getAchieveInfo_res;
class getAchieveRewards_res;
}  // namespace GH

class AchievementView : public GameScreen {
 public:
  static constexpr int kPageZ = 1;
  static constexpr int kPopupZ = 2;
  static constexpr int kMenuZ = 2;
  static constexpr int kHighlightZ = 3;
  static constexpr int kFrameZ = 10;
  static constexpr int kBadgeZ = 99;
  static constexpr int kOverlayZ = 99;
  static constexpr int kPlayerFrameZ = 20;
  static constexpr float kTallPageY = 130;
  static constexpr float kNextCentreTime = 0.1f;
  static constexpr float kNextRightTime = 0.2f;

  static AchievementView* create() { return createScreen(new AchievementView()); }
  const char* kind() const override { return "AchievementView"; }

  // The scene: the view, the waiting overlay in it at z 99 (shown), the player frame at z 20. Null
  // (logged) when the file gives no view.
  static stage::Scene* scene();

  // --- replies
  void GetAchievementDetail(const GH::getAchieveInfo_res& reply);
  void getAchievementResponse(const GH::getAchieveRewards_res& reply);

  // --- buttons (each plays "ui_button.mp3" and hides the gift popup)
  void achievementUnCompletedCallback(stage::Ref* sender);  // "buttonFail"
  void achievementCompletedCallback(stage::Ref* sender);    // "buttonAchieve"
  void achievementMoveLeftCallback(stage::Ref* sender);     // "buttonLeft": the previous page
  void achievementMoveRightCallback(stage::Ref* sender);    // "buttonRight": the next page

  // The list of the state shown from page 1 (1 completed, 0 uncompleted), with its tabs.
  void changeCurrentShowState(int state);
  // The three pages laid out for page n.
  void setAchievementInit(int n);
  // The gift popup for the gift button of that tag (1 to 3) of the centre page.
  void showAchieveDetailInfo(int tag);

  // The ends of the turns: the roles rotate and the screen is idle again.
  void animationLeftCallBack();
  void animationRightCallBack();

  bool onTouchBegan(stage::Touch* touch) override;
  void onTouchMoved(stage::Touch* touch) override;
  void onTouchEnded(stage::Touch* touch) override;
  void update(float dt) override;
  void onExit() override;

  // --- for tests
  const AchievementPages& getPages() const { return m_pages; }
  AchievementCell* pageOf(AchievementPages::Role role) const;
  stage::Node* getGiftPopup() const { return m_giftPopup.get(); }
  const stage::RefVector<AchieveCompleted>& getCompletedList() const { return m_completedList; }
  const stage::RefVector<AchieveUnCompleted>& getUnCompletedList() const { return m_unCompletedList; }
  float pageY() const;

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  AchievementView() = default;

  // Fills the page with entry n of the shown list (nothing for an entry the list lacks).
  void fillPage(AchievementCell* page, int n);
  void placePages();
  void hidePopup();
  void turnNext();
  void turnPrevious();
  void showPages(bool shown);
  void applyReward(const GH::getAchieveRewards_res& reply);

  AchievementPages m_pages;
  stage::RefVector<AchieveCompleted> m_completedList;
  stage::RefVector<AchieveUnCompleted> m_unCompletedList;
  stage::RefVector<AchievementCell> m_pageNodes;  // the three pages; their roles come from m_pages
  stage::RefPtr<stage::Node> m_giftPopup;
  float m_width = 640;

  stage::RefPtr<stage::Menu> m_buttonMenu;
  stage::RefPtr<stage::MenuItem> m_buttonAchieve;
  stage::RefPtr<stage::MenuItem> m_buttonFail;
  stage::RefPtr<stage::Sprite> m_buttonFailOn;
  stage::RefPtr<stage::Sprite> m_buttonAchieveOn;
  stage::RefPtr<stage::Sprite> m_iconAchieveGet;
  stage::RefPtr<stage::Sprite> m_achieveFrame;
};

using AchievementViewLoader = ScreenLoader<AchievementView>;
