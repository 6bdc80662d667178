/*
 * Fills one achievement page and handles its buttons. init() ties members and handlers to the
 * layout's names; each changeAchieveInfo() then clears the gift icons, lets takeEntry() store the
 * id and look up the record, and shows what that record allows. The stored id is what a claim
 * sends later. Neither changeAchieveInfo() picks the layout, so showLayout() has to be called for
 * that as well.
 */
#include "home/AchievementCell.h"

#include <string>

#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "engine/Log.h"
#include "home/AchieveCompleted.h"
#include "home/AchieveUnCompleted.h"
#include "home/AchievementView.h"
#include "net/MessageCenter.h"

bool AchievementCell::init() {
  GH_BIND_MEMBER("achieveFail", m_achieveFail);
  GH_BIND_MEMBER("achieveFailImage", m_achieveFailImage);
  GH_BIND_MEMBER("achieveComplete", m_achieveComplete);
  GH_BIND_MEMBER("achieveImage", m_achieveImage);
  GH_BIND_MEMBER("buttonAchieve", m_buttonAchieve);
  GH_BIND_MEMBER("gift1", m_gift1);
  GH_BIND_MEMBER("gift2", m_gift2);
  GH_BIND_MEMBER("gift3", m_gift3);
  GH_BIND_MEMBER("achieveNumber", m_achieveNumber);
  bindMenuHandler("buttonAchieve", STAGE_SEL_NOTIFY(AchievementCell::getAcievementGift));
  bindMenuHandler("buttonGift", STAGE_SEL_NOTIFY(AchievementCell::showAcievementDetail));
  setBecomesCurrentView(false);
  return true;
}

stage::Sprite* AchievementCell::getGiftIcon(int tag) const {
  switch (tag) {
    case 1:
      return m_gift1.get();
    case 2:
      return m_gift2.get();
    case 3:
      return m_gift3.get();
    default:
      return nullptr;
  }
}

stage::Sprite* AchievementCell::getPicture(bool completed) const {
  return completed ? m_achieveImage.get() : m_achieveFailImage.get();
}

void AchievementCell::hideGifts() {
  setShown(m_gift1, false);
  setShown(m_gift2, false);
  setShown(m_gift3, false);
}

void AchievementCell::showLayout(bool completed) {
  setShown(m_achieveFail, !completed);
  setShown(m_achieveComplete, completed);
}

void AchievementCell::takeEntry(int achieveId, int n, int count) {
  m_achieveId = achieveId;
  m_record = GameManager::getInstance()->m_achievementTable.get(achieveId);
  if (m_record == nullptr) stage::log("achievements: no record of achievement %d", achieveId);
  setName("achievement" + std::to_string(achieveId));
  if (m_buttonAchieve) m_buttonAchieve->setName("claim" + std::to_string(achieveId));
  if (m_achieveNumber) m_achieveNumber->setString(pairText(n, count));
}

void AchievementCell::changeAchieveInfo(const AchieveCompleted& entry, int n, int count) {
  // A page can be filled again with another entry, so icons left from the previous one are hidden
  // first.
  hideGifts();
  takeEntry(entry.achieve_id, n, count);
  // A completed entry carries no gift ids to compare, so having a record is enough to show all
  // three icons.
  if (m_record != nullptr) {
    setShown(m_gift1, true);
    setShown(m_gift2, true);
    setShown(m_gift3, true);
    if (m_achieveImage) m_achieveImage->setDisplayFrameName(m_record->image);
  }
  setShown(m_achieveImage, m_record != nullptr);
  // Depends on the entry alone and not on the record: isAchieve 0 enables the button, 1 or another
  // value disables it.
  setUsable(m_buttonAchieve, entry.isAchieve == 0);
}

void AchievementCell::changeAchieveInfo(const AchieveUnCompleted& entry, int n, int count) {
  hideGifts();
  takeEntry(entry.achieve_id, n, count);
  setShown(m_achieveFailImage, m_record != nullptr);
  // The gift ids below are read from the record; without one the icons stay as hideGifts() left
  // them.
  if (m_record == nullptr) return;
  if (m_achieveFailImage) m_achieveFailImage->setDisplayFrameName(m_record->image);
  // With gift ids 11, 12 and 13 in the record, conditions {11, 13} show the first and third icons.
  // An id that matches none is ignored, and a repeated one changes nothing.
  for (int condition : entry.condition) {
    if (condition == m_record->gift1) {
      setShown(m_gift1, true);
    } else if (condition == m_record->gift2) {
      setShown(m_gift2, true);
    } else if (condition == m_record->gift3) {
      setShown(m_gift3, true);
    }
  }
}

void AchievementCell::getAcievementGift(stage::Ref*) {
  playButtonSound();
  GameManager* gm = GameManager::getInstance();
  if (MessageCenter* centre = gm->getMessageCenter())
    centre->getAchievementRewards(gm->m_playerInfo.uid, m_achieveId);
  showWaitingOverlay(true);
}

void AchievementCell::showAcievementDetail(stage::Ref* sender) {
  playButtonSound();
  auto* button = dynamic_cast<stage::Node*>(sender);
  // The popup belongs to the parent, so the cell must be a direct child of an AchievementView;
  // under another parent the cast gives null and the press only plays its sound.
  auto* view = dynamic_cast<AchievementView*>(getParent());
  if (button != nullptr && view != nullptr) view->showAchieveDetailInfo(button->getTag());
}
