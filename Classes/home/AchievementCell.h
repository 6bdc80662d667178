#pragma once
// One page of the achievements carousel, read from "achieveNode.ccbi" (loader "achieveNode"): the
// layout of an uncompleted achievement ("achieveFail" with its picture) or of a completed one
// ("achieveComplete" with its picture and the claim button), the three gift icons, their buttons
// (tags 1 to 3) and the page number. Named "achievement<achieve id>" while it shows that entry, its
// claim button "claim<achieve id>".
//
// The record shown belongs to the achievement table; an id the table lacks shows no picture and no
// gift icons, and its claim still names the entry's id.

#include "core/ConfigRecords.h"
#include "core/GameScreen.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

class AchieveCompleted;
class AchieveUnCompleted;

class AchievementCell : public GameScreen {
 public:
  static AchievementCell* create() { return createScreen(new AchievementCell()); }
  const char* kind() const override { return "AchievementCell"; }

  // Fills the page with entry n of a list of `count`; the claim button is enabled exactly when the
  // reward is still to be taken.
  void changeAchieveInfo(const AchieveCompleted& entry, int n, int count);
  // The gift icons shown are those whose gift id is among the entry's conditions.
  void changeAchieveInfo(const AchieveUnCompleted& entry, int n, int count);
  // Which layout shows (completed or uncompleted).
  void showLayout(bool completed);

  // --- buttons (each plays "ui_button.mp3")
  void getAcievementGift(stage::Ref* sender);     // "buttonAchieve": asks for the reward
  void showAcievementDetail(stage::Ref* sender);  // "buttonGift": the gift popup for the button's tag

  int getAchieveId() const { return m_achieveId; }
  AchievementModel* getRecord() const { return m_record; }
  stage::MenuItem* getClaimButton() const { return m_buttonAchieve.get(); }
  stage::Sprite* getGiftIcon(int tag) const;
  stage::Sprite* getPicture(bool completed) const;
  stage::LabelTTF* getNumberLabel() const { return m_achieveNumber.get(); }

 protected:
  bool init() override;

 private:
  AchievementCell() = default;
  // The entry's record (null when the table lacks it), the names and the page number.
  void takeEntry(int achieveId, int n, int count);
  void hideGifts();

  int m_achieveId = -1;
  AchievementModel* m_record = nullptr;  // the table's; not retained
  stage::RefPtr<stage::Layer> m_achieveFail;
  stage::RefPtr<stage::Sprite> m_achieveFailImage;
  stage::RefPtr<stage::Layer> m_achieveComplete;
  stage::RefPtr<stage::Sprite> m_achieveImage;
  stage::RefPtr<stage::MenuItem> m_buttonAchieve;
  stage::RefPtr<stage::Sprite> m_gift1;
  stage::RefPtr<stage::Sprite> m_gift2;
  stage::RefPtr<stage::Sprite> m_gift3;
  stage::RefPtr<stage::LabelTTF> m_achieveNumber;
};

using AchievementCellLoader = ScreenLoader<AchievementCell>;
