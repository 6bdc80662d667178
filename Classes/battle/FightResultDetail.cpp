/*
 * Shows the result breakdown as a popup that holds back touches until its button is pressed.
 * createView makes it for a scene, the two init methods write texts into labels found by tag, and
 * onStageEntered attaches the reward list. Only initLogicData creates that list, and only when
 * there are achievements, so it has to run before the popup comes on stage. Confirming hides the
 * popup and has the scene reveal its cards.
 */
#include "battle/FightResultDetail.h"

#include "battle/ActivityAchievementConfig.h"
#include "battle/FightResultScene.h"
#include "battle/QuestViewHelpers.h"
#include "core/ClassFactory.h"
#include "engine/LabelTTF.h"

bool FightResultDetail::init() {
  bindMenuHandler("buttonSure", STAGE_SEL_NOTIFY(FightResultDetail::buttonSure));
  setBecomesCurrentView(false);
  setTouchMode(stage::TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  return true;
}

void FightResultDetail::onStageEntered() {
  if (!m_rewardList) return;
  m_rewardList->reload();
  // A node that already has a parent must not be added again, so a later entry only reloads the
  // list and shows it.
  if (!m_rewardListAdded) {
    m_rewardList->setPosition(-320, -357);
    addChild(m_rewardList.get(), kRewardListZ);
    m_rewardListAdded = true;
  }
  m_rewardList->setVisible(true);
}

void FightResultDetail::setTagText(int tag, const std::string& text, int parentTag) {
  // A negative parentTag means the popup itself; otherwise the label is sought inside that child,
  // as tags 21 and 22 are inside the kCoinsTag node. A missing node, or one that is no label,
  // leaves the call without effect.
  stage::Node* parent = parentTag < 0 ? this : getChildByTag(parentTag);
  if (parent == nullptr) return;
  if (auto* label = dynamic_cast<stage::LabelTTF*>(parent->getChildByTag(tag))) label->setString(text);
}

// An empty result can mean a missing label as well as an empty one.
std::string FightResultDetail::textOfTag(int tag, int parentTag) const {
  const stage::Node* parent = parentTag < 0 ? this : getChildByTag(parentTag);
  if (parent == nullptr) return std::string();
  auto* label = dynamic_cast<stage::LabelTTF*>(parent->getChildByTag(tag));
  return label != nullptr ? label->getString() : std::string();
}

void FightResultDetail::initLogicData(const std::string& killBossNum, const std::string& bossPoints,
                                      const std::string& killCardNum, const std::string& cardPoints,
                                      const std::string& coinA, const std::string& coinB,
                                      const std::vector<int>& achievementIds,
                                      const std::string& historyMaxPoint) {
  setTagText(1, killBossNum);
  setTagText(2, bossPoints);
  setTagText(3, killCardNum);
  setTagText(4, cardPoints);
  setTagText(21, coinA, kCoinsTag);
  setTagText(22, coinB, kCoinsTag);
  if (achievementIds.empty()) {
    if (stage::Node* none = getChildByTag(kNoAchievementTag)) none->setVisible(true);
    setTagText(kBestScoreTag, historyMaxPoint, kNoAchievementTag);
    return;
  }
  if (!m_rewardList) m_rewardList = SuccessRewardList::create();
  stage::RefIntMap<ActivityAchievementConfig> table;
  // The table is read anew on each call and lives only as long as it, so the entry pointers must
  // not be kept.
  ActivityAchievementConfig::readTable(&table);
  for (int id : achievementIds) {
    const ActivityAchievementConfig* entry = table.get(id);
    if (entry == nullptr) continue;  // an achievement the file does not list gets no row
    SuccessCell* row = CreateSuccessRewardView::createSuccessRewardView();
    if (row == nullptr) continue;
    // The last argument is the number of rows already in the list, so skipped ids leave no gap: if
    // the second of three ids is unknown, the other two get 0 and 1.
    row->setData(entry->point, entry->coin_A, entry->coin_B,
                 static_cast<int>(m_rewardList->getRows().size()));
    m_rewardList->addRewardCell(row);
  }
}

void FightResultDetail::initLogicDataSe(const std::string& bossBout, const std::string& bossBoutPoint,
                                        const std::string& damage, const std::string& damagePoint,
                                        const std::string& combPoint, const std::string& total) {
  setTagText(5, bossBout);
  setTagText(6, bossBoutPoint);
  setTagText(7, damage);
  setTagText(8, damagePoint);
  setTagText(9, combPoint);
  setTagText(10, total);
}

bool FightResultDetail::onTouchBegan(stage::Touch*) {
  // Claiming the touch is what lets swallowing stop it here; a hidden popup claims none, so
  // touches reach the views below.
  return isVisibleOnStage();
}

void FightResultDetail::buttonSure(stage::Ref*) {
  playButtonSound();
  setVisible(false);
  // The popup is hidden but not removed, so its touch handling is switched off as well.
  setTouchEnabled(false);
  if (m_scene != nullptr) m_scene->revealCards();
}

void FightResultDetail::onExit() {
  if (m_rewardList) {
    m_rewardList->removeAllRows();
    m_rewardList->removeAllChildren();
  }
  GameScreen::onExit();
}

FightResultDetail* GotoDetailView::createView(FightResultScene* scene) {
  stage::Node* node = ClassFactory::produceViewNode("fightResultDetail.ccbi", "figthResultDetail",
                                                    FightResultDetailLoader::loader());
  auto* popup = dynamic_cast<FightResultDetail*>(node);
  // A node of another class gives null, which the caller has to check for.
  if (popup != nullptr) popup->initIsOK(scene);
  return popup;
}
