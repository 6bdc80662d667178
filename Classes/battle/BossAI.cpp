/*
 * Shows one enemy and plays its reactions in a fight. init builds the node, bar and picture from
 * the model; after that the caller stores a hit with setHurtNum, sets the dead flag if needed and
 * starts hurt or attact. Death is driven by timeline ends: animationCallBack uses m_hp, m_dying
 * and m_deadFlag to choose the next step.
 */
#include "battle/BossAI.h"

#include "core/ClassFactory.h"
#include "core/EffectHelper.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"

namespace {

const char* elementIcon(int breed) {
  switch (breed) {
    case 0:
      return "icon_scene_water01.png";
    case 1:
      return "icon_scene_fire01.png";
    case 2:
      return "icon_scene_wood01.png";
    case 3:
      return "icon_scene_earth01.png";
    default:
      return nullptr;
  }
}

}  // namespace

BossAI* BossAI::create(FightElementModel* model) {
  auto* view = new BossAI();
  if (!view->init(model)) {
    view->release();
    return nullptr;
  }
  return stage::autoreleased(view);
}

BossAI::~BossAI() {
  if (m_timeline) m_timeline->clearCompletedCallback();
}

bool BossAI::init(FightElementModel* model) {
  if (model == nullptr) return false;
  m_cardId = model->id;
  m_index = model->index;
  m_node = ClassFactory::produceViewNode(model->isBoss != 0 ? "dungeonBoss.ccbi" : "dungeonMonster.ccbi");
  if (!m_node) return false;
  m_timeline = stage::AnimationManager::forRoot(m_node.get());
  if (m_timeline) m_timeline->setCompletedCallback(this, STAGE_SEL_CALL(BossAI::animationCallBack));

  m_hpBar = leftFillingBar(stage::Sprite::createWithSpriteFrameName("background_scene_blue06.png"));
  if (stage::Node* place = m_node->getChildByTag(3)) m_hpBar->setPosition(place->getPosition());
  m_hpBar->setPercentage(static_cast<float>(model->curHpPrecent));
  m_node->addChild(m_hpBar.get());
  // This runs after the bar has been added, so an enemy that starts at 0 percent hides its bar
  // too; the node itself stays visible.
  if (model->curHpPrecent == 0)
    for (stage::Node* child : m_node->getChildren()) child->setVisible(false);

  m_picture = m_node->getChildByTag(1);
  CardsProperties* card = GameManager::getInstance()->getCardProperty(model->id);
  if (card == nullptr) {
    stage::log("enemy %d at %d has no card template; its picture, name and element are left out", model->id,
               model->index);
    return true;
  }
  const std::string image = card->image_src.empty() ? "card_530.png" : card->image_src;
  if (auto* picture = dynamic_cast<stage::Sprite*>(m_picture.get())) showPicture(picture, image);
  if (auto* name = dynamic_cast<stage::LabelTTF*>(m_node->getChildByTag(4))) name->setString(card->name);
  if (auto* element = dynamic_cast<stage::Sprite*>(m_node->getChildByTag(2)))
    if (const char* icon = elementIcon(card->breed)) element->setDisplayFrameName(icon);
  return true;
}

// hurt reads both values, so this must come first. hpLeft goes to the bar as a percentage.
void BossAI::setHurtNum(int damage, int hpLeft) {
  m_damage = damage;
  m_hp = hpLeft;
}

void BossAI::hurt() {
  if (m_timeline) m_timeline->runTimeline("actionHurt");
  EffectHelper::playDemageNumber(m_damage, m_node->getPosition(), 0, 0);
  m_hpBar->setPercentage(static_cast<float>(m_hp));
}

void BossAI::attact() {
  if (m_timeline) m_timeline->runTimeline("actionAttack");
}

// m_dying starts at 1 and drops to 0 once the death timeline starts. With hpLeft 0 and the dead
// flag set, the end of actionHurt starts actionDead, and the end of actionDead finds m_dying at 0
// and hides the node.
void BossAI::animationCallBack() {
  if (m_deadFlag == 0) return;
  if (m_hp < 1 && m_dying == 1) {
    m_dying = 0;
    if (m_timeline) m_timeline->runTimeline("actionDead");
    return;
  }
  if (m_dying == 0) m_node->setVisible(false);
}

void BossAI::detach() {
  // Cleared first, so no timeline can call this view once its node is gone.
  if (m_timeline) m_timeline->clearCompletedCallback();
  removeAllAnimations();
  m_node->removeFromParent();
}

stage::Point BossAI::getBarragePos() {
  return m_hpBar->getPosition();
}

stage::Point BossAI::getPicturePosition() const {
  return m_picture ? m_picture->getPosition() : stage::Point();
}
