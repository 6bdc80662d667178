/*
 * Runs the SP skill menu of the battle: lists the owned skills once, slides in and out, and
 * reports a chosen skill to the scene and the server. Stage entry fills m_skills and m_icons in
 * step, and the same index k then serves labels, buttons and icons. moveLayer(-1, sp) opens the
 * menu and refreshes what is affordable; using a skill or going back closes it with moveLayer(1,
 * 0). The battle scene is looked up as the current view each time, so it may be null.
 */
#include "battle/SpMenuLayer.h"

#include <string>

#include "battle/BattleRules.h"
#include "battle/GameScene.h"
#include "core/ClassFactory.h"
#include "core/EffectHelper.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Log.h"
#include "net/MessageCenter.h"

bool SpMenuLayer::init() {
  for (int k = 0; k < 4; ++k) {
    // Labels are numbered from 1 and buttons from 0 in the scene file, so spCost1 belongs with
    // buttonSp0.
    bindMember("spCost" + std::to_string(k + 1), &m_spCost[k], __FILE__, __LINE__);
    bindMember("buttonSp" + std::to_string(k), &m_buttonSp[k], __FILE__, __LINE__);
  }
  GH_BIND_MEMBER("menuSp", m_menuSp);
  bindMenuHandler("buttonSp", STAGE_SEL_NOTIFY(SpMenuLayer::useSPCallBack));
  bindMenuHandler("buttonClose", STAGE_SEL_NOTIFY(SpMenuLayer::goBackCallBack));
  setBecomesCurrentView(false);
  return true;
}

GameScene* SpMenuLayer::battle() const {
  return dynamic_cast<GameScene*>(m_gameManager->getCurrentView());
}

void SpMenuLayer::onStageEntered() {
  // Entering the stage again must not list the skills twice: the rows would be appended again and
  // travel() would grow.
  if (m_listed) return;
  m_listed = true;
  if (m_menuSp) m_menuSp->setTouchPriority(0);
  int k = 0;
  for (SpSkill* slot : m_gameManager->m_ownSpSlots) {
    // An id of -1 marks an empty slot. It does not advance k, so the rows close up: slots -1, 7,
    // -1, 9 put skill 7 at y 10 and skill 9 at y 82.
    if (slot->id == -1) continue;
    // Tested before k indexes the four-element label array. The loop goes on instead of stopping,
    // so each skill left out gets its own log line.
    if (k >= BattleRules::kMaxSpSkills) {
      stage::log("SP skill %d: the menu lists four skills; the rest are left out", slot->id);
      continue;
    }
    m_skills.pushBack(slot);
    const std::string whose = "SP skill " + std::to_string(slot->id);
    const stage::Point place(0, static_cast<float>(10 + 72 * k));
    stage::Sprite* back = namedPicture(slot->icon2, whose + "'s icon");
    stage::Sprite* front = namedPicture(slot->icon1, whose + "'s cast icon");
    for (stage::Sprite* icon : {back, front}) {
      if (icon == nullptr) continue;
      icon->setPosition(place);
      addChild(icon);
    }
    // Stored even when the picture is null, since skipping it would shift later icons against
    // m_skills; moveLayer tests for null instead.
    m_icons.emplace_back(front);
    if (m_spCost[k]) m_spCost[k]->setString(std::to_string(slot->consume));
    ++k;
  }
}

// Grows with the number of listed skills: three give 3 * 72 + 250 = 466. The list is fixed after
// stage entry, so opening and closing move by the same distance and cancel out.
float SpMenuLayer::travel() const {
  return static_cast<float>(m_skills.size() * 72 + 250);
}

void SpMenuLayer::moveLayer(int direction, int sp) {
  if (direction == -1) {
    runAction(stage::MoveBy::create(0.3f, stage::Point(0, -travel())));
    if (m_menuSp) m_menuSp->setEnabled(true);
    for (size_t k = 0; k < m_skills.size(); ++k) {
      // Worked out on each opening, because the half-price minutes can change between openings; it
      // replaces the full cost shown at listing. Having exactly the cost is enough.
      const int cost = BattleRules::spCost(m_skills.at(k)->consume, m_gameManager->m_halfSpMinutes);
      if (m_spCost[k]) m_spCost[k]->setString(std::to_string(cost));
      const bool enough = sp >= cost;
      if (m_buttonSp[k]) m_buttonSp[k]->setEnabled(enough);
      // Hiding the cast icon leaves the other icon, at the same place, to mark a skill that costs
      // too much.
      if (m_icons[k]) m_icons[k]->setVisible(enough);
    }
    return;
  }
  runAction(stage::MoveBy::create(0.3f, stage::Point(0, travel())));
  if (m_menuSp) m_menuSp->setEnabled(false);
}

void SpMenuLayer::useSPCallBack(stage::Ref* sender) {
  playButtonSound();
  auto* button = dynamic_cast<stage::Node*>(sender);
  // The button's tag is the index into m_skills, so a button without a listed skill is ignored.
  if (button == nullptr || button->getTag() < 0 || static_cast<size_t>(button->getTag()) >= m_skills.size())
    return;
  SpSkill* skill = m_skills.at(static_cast<size_t>(button->getTag()));
  if (GameScene* scene = battle()) {
    // Drops the icon of an earlier cast that may still be within its five seconds, so that only
    // one is shown.
    scene->removeChildByTag(GameScene::kSpIconTag);
    if (stage::Sprite* icon =
            namedPicture(skill->icon1, "SP skill " + std::to_string(skill->id) + "'s cast icon")) {
      icon->setPosition(scene->getSpPosition());
      scene->addChild(icon, 110, GameScene::kSpIconTag);
      icon->runAction(stage::Sequence::create({stage::DelayTime::create(5.0f), stage::RemoveSelf::create()}));
    }
    scene->setSPState(false);
    scene->setSpUseful(false);
    scene->setSpIdAndPower(skill->id, skill->consume);
  }
  if (MessageCenter* centre = m_gameManager->getMessageCenter();
      centre != nullptr && !m_gameManager->isCourseMode())
    centre->sendUseSpSkill(m_gameManager->m_playerInfo.uid, skill->id);  // online only
  EffectHelper::playBarrageAction(BattleRules::kLocalSeat, skill->name, stage::Color3B(255, 255, 255));
  moveLayer(1, 0);
}

void SpMenuLayer::goBackCallBack(stage::Ref*) {
  playButtonSound();
  moveLayer(1, 0);
  if (GameScene* scene = battle()) {
    // Going back uses no skill, so both flags are set to true, where using one sets them to false.
    scene->setSPState(true);
    scene->setSpUseful(true);
  }
}

SpMenuLayer* CreateSPMenuNode::createSpNemuNode() {
  return dynamic_cast<SpMenuLayer*>(
      ClassFactory::produceViewNode("menuSp.ccbi", "menuSp", SpMenuNodeLoader::loader()));
}
