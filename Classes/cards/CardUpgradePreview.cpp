/*
 * Shows a base card beside what the chosen materials would make of it, asks the server for the
 * strengthening and plays the outcome. The owning screen keeps the materials and is reached
 * through the parent node, so the two recompute and reset each other. A forecast card built from
 * the base supplies both the previewed stats and the level at which the animation stops. A reply
 * is taken while the state is Confirming; it writes the result to the bag's card, then the base
 * catches up step by step through bar actions that call back into the next step, until the closing
 * method restores the menus.
 */
#include "cards/CardUpgradePreview.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "cards/BagRules.h"
#include "cards/CardUpgrade.h"
#include "cards/CardViewHelpers.h"
#include "cards/CardWorkHelpers.h"
#include "cards/UpgradeRules.h"
#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "core/ScreenHelpers.h"
#include "engine/Director.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

namespace {

constexpr float kCardScale = 0.85f;
constexpr int kLevelUpSignZ = 100;
constexpr int kReadySignZ = 103;
constexpr int kExpBarZ = 30;
constexpr int kGetExpZ = 50;

// The place depends on the layout: the tall one puts the card 125 higher. The strengthening effect
// is placed here too, so card and effect stay together.
stage::Point baseCardPlace() {
  return isTallLayout() ? stage::Point(125, 710) : stage::Point(125, 585);
}

// A card without a skill gives an empty text, which blanks the label instead of leaving the
// previous card's skill on it.
std::string skillText(const CardSkill* skill, int level) {
  return skill != nullptr ? skill->name + " Lv" + std::to_string(level) : std::string();
}

}  // namespace

bool CardUpgradePreview::init() {
  GH_BIND_MEMBER("card_name", m_cardName);
  GH_BIND_MEMBER("number_level", m_numberLevel);
  GH_BIND_MEMBER("number_HP", m_numberHP);
  GH_BIND_MEMBER("number_attack", m_numberAttack);
  GH_BIND_MEMBER("number_defense", m_numberDefense);
  GH_BIND_MEMBER("nextLevel", m_nextLevel);
  GH_BIND_MEMBER("nextHP", m_nextHP);
  GH_BIND_MEMBER("nextAttack", m_nextAttack);
  GH_BIND_MEMBER("nextDefense", m_nextDefense);
  GH_BIND_MEMBER("getExp", m_getExp);
  GH_BIND_MEMBER("typeNeedExp", m_typeNeedExp);
  GH_BIND_MEMBER("cardskill", m_cardskill);
  GH_BIND_MEMBER("skillUpRate_text", m_skillUpRateText);
  GH_BIND_MEMBER("skillUpNumber", m_skillUpNumber);
  GH_BIND_MEMBER("icon_triangle_dark1", m_triangleDark[0]);
  GH_BIND_MEMBER("icon_triangle_dark2", m_triangleDark[1]);
  GH_BIND_MEMBER("icon_triangle_dark3", m_triangleDark[2]);
  GH_BIND_MEMBER("icon_triangle_dark4", m_triangleDark[3]);
  GH_BIND_MEMBER("icon_triangle_light1", m_triangleLight[0]);
  GH_BIND_MEMBER("icon_triangle_light2", m_triangleLight[1]);
  GH_BIND_MEMBER("icon_triangle_light3", m_triangleLight[2]);
  GH_BIND_MEMBER("icon_triangle_light4", m_triangleLight[3]);
  GH_BIND_MEMBER("exp_casting", m_expCasting);
  GH_BIND_MEMBER("cardview", m_cardview);
  GH_BIND_MEMBER("baseCardChangeMenu", m_baseCardChangeMenu);
  bindMenuHandler("gotoCardBag", STAGE_SEL_NOTIFY(CardUpgradePreview::baseCardChangeCallback));
  setBecomesCurrentView(false);
  scheduleUpdate();
  // Registers the reply handler; update() pumps the replies that reach it, so both this and
  // scheduleUpdate() are needed for a result to be played.
  observe(&CardUpgradePreview::confirmUpgradeCallback);
  return true;
}

void CardUpgradePreview::onStageEntered() {
  stage::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("CardIcon.plist", "CardIcon.png");
  if (m_baseCardChangeMenu) m_baseCardChangeMenu->setTouchPriority(kMenuPriority);
  // onExit drops the bar, so a new one is built on each return to the stage. It has to exist
  // before loadBaseCard below, because updateBaseCardPreviewData sets its percentage directly.
  if (!m_expBar) {
    m_expBar = leftFillingBar(stage::Sprite::create("frame_exp_darkgreen1.png"));
    m_expBar->setMidpoint(stage::Point(0, 1));
    m_expBar->setAnchorPoint(stage::Point(0, 0.5f));
    // The bar is anchored at its left middle, so its x is the left edge: with the casing at x 200
    // it starts at 90. Without a casing the offset is taken from the origin.
    const stage::Point casting = m_expCasting ? m_expCasting->getPosition() : stage::Point();
    m_expBar->setPosition(casting.x - 110, casting.y + 1);
    m_expBar->setPercentage(0);
    if (m_cardview) {
      m_cardview->addChild(m_expBar.get(), kExpBarZ);
    } else {
      addChild(m_expBar.get(), kExpBarZ);
    }
  }
  loadBaseCard();
  if (m_getExp) m_getExp->setZOrder(kGetExpZ);
  if (m_gameManager->isCourseMode() && m_baseCardChangeMenu) m_baseCardChangeMenu->setEnabled(false);
}

void CardUpgradePreview::onExit() {
  // Actions and timers end before the cards and the bar are released, because their callbacks work
  // on exactly those members.
  stopAllActions();
  unscheduleAllSelectors();
  if (m_strengthenEffect) {
    m_strengthenEffect->removeSelf();
    m_strengthenEffect.reset();
  }
  GameScreen::onExit();
  destroyCard(m_baseCard);
  destroyCard(m_previewCard);
  m_animatedCard.reset();
  m_expBar.reset();
}

void CardUpgradePreview::update(float) {
  pumpReplies();
}

// Null while the preview hangs under no strengthen screen, which is why callers test the result
// before using it.
CardUpgrade* CardUpgradePreview::screen() const {
  return dynamic_cast<CardUpgrade*>(getParent());
}

// A missing card or quality gives 1, so a card without quality data counts as being at its maximum
// and gets no level forecast.
int CardUpgradePreview::maxLevelOf(const GameCard* card) const {
  const CardQualityProperties* quality = card != nullptr ? card->getQualityProperty() : nullptr;
  return quality != nullptr ? quality->max_level : 1;
}

// The count-down keeps its running values in the labels themselves and reads them back here.
// Leading signs and spaces are skipped: "+120" gives 120 and " 35" gives 35, while an empty label
// or "(MAX)" gives 0.
float CardUpgradePreview::numberIn(const stage::RefPtr<stage::LabelTTF>& label) {
  if (!label) return 0;
  const std::string& text = label->getString();
  const size_t at = text.find_first_of("-0123456789");
  return at == std::string::npos ? 0 : std::strtof(text.c_str() + at, nullptr);
}

// --- the base card

void CardUpgradePreview::loadBaseCard() {
  GameManager* gm = m_gameManager;
  if (gm->m_currentCardList.empty() && !gm->m_teamList.empty())
    gm->m_currentCardList.pushBack(gm->m_teamList.front());
  GameCard* current = gm->m_currentCardList.front();
  CardUpgrade* owner = screen();

  stage::RefPtr<GameCard> fresh;
  // The base is a card of its own, built from the current card's cell, so the steps can raise its
  // level bit by bit while the bag's card already holds the final values. The bag index is passed
  // on because confirmUpgrade sends it.
  if (current != nullptr && current->getCardBagCell() != nullptr) {
    const CardBagCell& cell = *current->getCardBagCell();
    fresh = ClassFactory::produceCard(copyOfCell(cell, cell.bagIndex, cell.teamPosition).get());
  } else {
    stage::log("strengthen: no card to strengthen (no current card, no team)");
  }
  if (fresh) {
    fresh->getCardNode()->setPosition(baseCardPlace());
    fresh->getCardNode()->setScale(kCardScale);
  }
  destroyCard(m_baseCard);
  if (owner != nullptr) owner->initMaterialCard();
  m_baseCard = fresh;
  if (m_baseCard) addChild(m_baseCard->getCardNode(), kBaseCardZ, kBaseCardTag);
  if (owner != nullptr) {
    stage::RefVector<GameCard>& materials = owner->getMaterialCardArray();
    while (!materials.empty()) {
      // The local reference keeps the material alive after erase() has dropped the list's hold, so
      // that detachCard() still has a card to work on.
      stage::RefPtr<GameCard> material = materials.front();
      materials.erase(0);
      material->detachCard();
      stage::log("remove  the  mertial cards;");
    }
  }
  // Outside browsing the selection list is left as it is, since the bag is then in a picking mode
  // and the list may hold picks in progress.
  if (gm->m_viewType == BagRules::kBrowse) gm->m_selectionList.clear();
  // The preview, a child, can load its base before the screen has finished coming on stage; the
  // cost is then left to the screen's own steps.
  if (owner != nullptr && owner->isOnStage()) owner->updateUpgradeCost();
  updateBaseCardPreviewData();
}

// Takes the card as a parameter because the level-up step shows the animated card through it as
// well. The card must have a bag cell, as the level is read from it unchecked.
void CardUpgradePreview::showBaseNumbers(GameCard* card) {
  const CardsProperties* t = card->getCardProperty();
  setLabelText(m_cardName, t != nullptr ? t->name : std::string());
  setLabelText(m_numberLevel, std::to_string(card->getCardBagCell()->level));
  setLabelText(m_numberHP, std::to_string(card->getHp()));
  setLabelText(m_numberAttack, std::to_string(card->getAttack()));
  setLabelText(m_numberDefense, std::to_string(card->getArmor()));
}

void CardUpgradePreview::updateBaseCardPreviewData() {
  if (!m_baseCard) return;
  CardUpgrade* owner = screen();
  showBaseNumbers(m_baseCard.get());
  const CardBagCell& cell = *m_baseCard->getCardBagCell();
  setLabelText(m_cardskill, skillText(shownSkill(m_baseCard.get()), cell.skillLevel));
  const CardsProperties* t = m_baseCard->getCardProperty();
  // A base that is itself a material kind takes no materials: the forecast shows the maximum, the
  // slot hints go and the screen stops accepting picks. The flag is set back to true below for an
  // ordinary base, so changing the base reopens the slots.
  if (t != nullptr && t->isMaterial != UpgradeRules::kOrdinary) {
    setMaxLevelStatus(true);
    if (owner != nullptr) {
      owner->setVisibleAllHintArray(false);
      owner->setAcceptsMaterials(false);
    }
    return;
  }
  if (owner != nullptr) owner->setAcceptsMaterials(true);
  if (cell.level < maxLevelOf(m_baseCard.get())) {
    setMaxLevelStatus(false);
    // The label shows what is still missing and the bar what is already there. If the level needs
    // 100 and the card has 30, the label reads 70 and the bar is set from 30 of 100.
    const int need = UpgradeRules::levelExp(cell.level);
    m_expBar->setPercentage(static_cast<float>(barPercent(cell.exp, need)));
    setLabelText(m_typeNeedExp, std::to_string(need - cell.exp));
    updateUpgradePreviewData();
  } else {
    setMaxLevelStatus(true);
  }
}

// The two directions are not symmetrical: true overwrites the labels and hides the bar, while
// false merely shows the bar again and leaves the labels to updateUpgradePreviewData.
void CardUpgradePreview::setMaxLevelStatus(bool atMaximum) {
  if (atMaximum) {
    for (auto* label : {&m_nextLevel, &m_nextHP, &m_nextAttack, &m_nextDefense})
      setLabelText(*label, "(MAX)");
    setLabelText(m_getExp, "");
    setLabelText(m_typeNeedExp, "");
    setTriangelHintEnable(false);
    setShown(m_skillUpRateText, false);
    setShown(m_skillUpNumber, false);
    if (m_expBar) m_expBar->setVisible(false);
  } else if (m_expBar) {
    m_expBar->setVisible(true);
  }
}

void CardUpgradePreview::setTriangelHintEnable(bool on) {
  if (on) {
    // Turning the lights on is ignored for a base at its maximum, so callers may ask for it
    // without checking the level; turning them off has no condition.
    if (!m_baseCard || m_baseCard->getCardBagCell()->level >= maxLevelOf(m_baseCard.get())) return;
    for (auto& light : m_triangleLight) setShown(light, true);
  } else {
    for (auto& light : m_triangleLight) setShown(light, false);
  }
}

void CardUpgradePreview::updateUpgradePreviewData() {
  if (!m_baseCard) return;
  CardUpgrade* owner = screen();
  const CardBagCell& base = *m_baseCard->getCardBagCell();
  destroyCard(m_previewCard);
  // A forecast at the base's own level comes first, so one exists even when the method returns
  // early. It is replaced further down once the reachable level is known.
  m_previewCard = ClassFactory::produceCard(copyOfCell(base, -1, -1).get());
  const CardsProperties* bt = m_baseCard->getCardProperty();
  const int maxLevel = maxLevelOf(m_baseCard.get());
  const bool atMaximum = base.level >= maxLevel;
  if (bt != nullptr && bt->isMaterial != UpgradeRules::kOrdinary && atMaximum) {
    setMaxLevelStatus(true);
    if (owner != nullptr) owner->setVisibleAllHintArray(false);
    return;
  }
  // An empty list that outlives the call, so the reference below has something to bind to when
  // there is no screen.
  static const stage::RefVector<GameCard> kNone;
  const stage::RefVector<GameCard>& materials = owner != nullptr ? owner->getMaterialCardArray() : kNone;
  // Without materials a base below its maximum has nothing to forecast. A base at its maximum goes
  // on, because materials can still raise its skill.
  if (materials.empty() && !atMaximum) {
    m_previewGain = 0;
    for (auto* label : {&m_nextLevel, &m_nextHP, &m_nextAttack, &m_nextDefense, &m_getExp})
      setLabelText(*label, "");
    setTriangelHintEnable(false);
    setShown(m_skillUpRateText, false);
    setShown(m_skillUpNumber, false);
    return;
  }

  setTriangelHintEnable(true);
  int gain = 0;
  int chance = 0;
  const CardSkill* baseSkill = m_baseCard->getSkillProperty();
  for (GameCard* material : materials) {
    const CardsProperties* mt = material->getCardProperty();
    const CardBagCell* mc = material->getCardBagCell();
    if (mt == nullptr || mc == nullptr || bt == nullptr) continue;
    UpgradeRules::Material m;
    m.kind = mt->isMaterial;
    m.quality = mt->quality_id;
    m.cost = mt->cost;
    m.level = mc->level;
    m.breed = mt->breed;
    m.templateId = mt->id;
    gain += UpgradeRules::materialExp(m, bt->breed, bt->id);
    const CardSkill* skill = material->getSkillProperty();
    // A skill id of -1 means no skill, so two cards without skills do not count as sharing a
    // class.
    const bool sameClass = bt->skill_id != -1 && mt->skill_id != -1 && baseSkill != nullptr &&
                           skill != nullptr && baseSkill->class_ == skill->class_;
    // The chances of the materials are added up and shown as one percentage: 10 and 15 give "25%".
    chance += UpgradeRules::skillUpChance(mt->isMaterial, mt->quality_id, sameClass);
  }
  m_previewGain = gain;
  if (chance > 0) {
    setShown(m_skillUpRateText, true);
    setShown(m_skillUpNumber, true);
    setLabelText(m_skillUpNumber, std::to_string(chance) + "%");
  } else {
    setShown(m_skillUpRateText, false);
    setShown(m_skillUpNumber, false);
  }
  // At the maximum level the skill chance is the whole forecast; the "(MAX)" labels set earlier
  // stay.
  if (atMaximum) return;

  // The walk turns the summed experience into the level reached and returns the gain to show,
  // which replaces the plain sum. playExpUpAction later spends this same m_previewGain level by
  // level.
  const UpgradeRules::Walk walk = UpgradeRules::walk(base.level, maxLevel, base.exp, gain);
  m_previewGain = walk.gain;
  setLabelText(m_getExp, "+" + std::to_string(m_previewGain));
  // The stats are not computed here: a card is built at the reached level and asked for them. Its
  // level is also the target at which playExpUpAction stops levelling.
  auto cell = copyOfCell(base, -1, -1);
  cell->level = walk.level;
  destroyCard(m_previewCard);
  m_previewCard = ClassFactory::produceCard(cell.get());
  if (!m_previewCard) return;
  setLabelText(m_nextLevel, std::to_string(walk.level));
  setLabelText(m_nextHP, std::to_string(m_previewCard->getHp()));
  setLabelText(m_nextAttack, std::to_string(m_previewCard->getAttack()));
  setLabelText(m_nextDefense, std::to_string(m_previewCard->getArmor()));
}

// --- picking another base

void CardUpgradePreview::baseCardChangeCallback(stage::Ref*) {
  playButtonSound();
  GameManager* gm = m_gameManager;
  gm->m_materialBackupList.clear();
  gm->m_darkenedCellList.clear();
  // The current base's cell goes on the list of darkened cells, which is emptied first so that an
  // earlier base does not stay on it.
  if (GameCard* current = gm->m_currentCardList.front())
    if (stage::Node* cell = current->getGridCell()) gm->m_darkenedCellList.pushBack(cell);
  gm->m_viewType = BagRules::kBasePicking;
  if (CardUpgrade* owner = screen()) owner->buttonStatusChange(false);
  openBagForPicking(BagRules::kBasePicking, false, false);
  destroyCard(m_previewCard);
}

// --- the request and the reply

void CardUpgradePreview::setConfirming(bool confirming) {
  // confirmUpgradeCallback drops a reply that finds any state but Confirming, so this has to be
  // set before the reply to a request is pumped.
  m_state = confirming ? ResultState::Confirming : ResultState::Idle;
}

// Materials and base are named by bag index. The state is left alone here, and nothing is sent
// when the screen, the base or the message centre is missing.
void CardUpgradePreview::confirmUpgrade() {
  CardUpgrade* owner = screen();
  MessageCenter* centre = m_gameManager->getMessageCenter();
  if (owner == nullptr || !m_baseCard || centre == nullptr) return;
  std::vector<int> materials;
  for (GameCard* material : owner->getMaterialCardArray())
    materials.push_back(material->getCardBagCell()->bagIndex);
  centre->cardStrength(m_gameManager->m_playerInfo.uid, materials, m_baseCard->getCardBagCell()->bagIndex);
}

void CardUpgradePreview::confirmUpgradeCallback(const GH::CardStrength_res& reply) {
  // The state leaves Confirming during the first accepted reply, so a second one cannot start the
  // animation again on top of a running one.
  if (m_state != ResultState::Confirming) {
    stage::log("strengthen: a reply came while no strengthening was asked for; it is ignored");
    return;
  }
  GameManager* gm = m_gameManager;
  CardUpgrade* owner = screen();
  showWaitingOverlay(false);
  if (owner != nullptr) {
    if (stage::Menu* menu = owner->getReturnMenu()) menu->setEnabled(false);
    if (stage::Node* frame = owner->getChildByTag(CardUpgrade::kFrameTag)) frame->removeFromParent();
  }
  if (reply.ret() < 0) {
    stage::log("Error ..................upgradeRes->ret() < 0");
    m_state = ResultState::Idle;
    return;
  }
  m_state = ResultState::Reply;

  // The bag's card takes the server's final values at once, and its stats are recomputed after the
  // level is written. The base keeps its old level and experience, from which the animation
  // starts.
  if (GameCard* stored = gm->m_bagCardTable.get(reply.cardindex())) {
    CardBagCell* cell = stored->getCardBagCell();
    cell->level = reply.cardlv();
    cell->exp = reply.exp();
    cell->skillLevel = reply.skill_lv();
    stored->cardPopertyInit();
    stored->addSkillLevel(reply.skill_lv());
  } else {
    stage::log("strengthen: bag index %d names no card of the bag; the bag is not updated",
               reply.cardindex());
  }
  // The skill level is compared before it is overwritten, as the difference is the sole sign of a
  // skill-up. The flag holds the news back until skillUpAction plays it.
  if (m_baseCard && reply.skill_lv() > m_baseCard->getCardBagCell()->skillLevel) {
    m_skillUpPending = true;
    m_baseCard->getCardBagCell()->skillLevel = reply.skill_lv();
  }
  // This is the same card, not a copy: raising the animated card's level raises the base's, which
  // clearUpgradePreviewData later checks against the maximum.
  m_animatedCard = m_baseCard;

  std::vector<stage::Node*> views;
  if (owner != nullptr) {
    owner->setAllMenuEnabled(false);
    owner->setTouchEnabled(false);
    owner->setVisibleAllHintArray(false);
    for (int i = 0; i < owner->getPlacedCount(); ++i)
      if (stage::Node* view = owner->getChildByTag(CardUpgrade::materialTag(i))) views.push_back(view);
  }
  // All views fly for the same 0.3 seconds, but the last one alone reports its arrival. With three
  // materials two simply hide and the third starts the first step, so the steps are started once.
  for (size_t i = 0; i < views.size(); ++i) {
    const bool last = i + 1 == views.size();
    stage::FiniteTimeAction* arrival = last ? static_cast<stage::FiniteTimeAction*>(stage::CallFuncN::create(
                                                  this, STAGE_SEL_CALLN(CardUpgradePreview::materialArrived)))
                                            : stage::Hide::create();
    views[i]->runAction(
        stage::Sequence::create({stage::MoveTo::create(0.3f, stage::Point(125, 585)), arrival}));
  }
  if (!m_strengthenEffect) {
    m_strengthenEffect = stage::RefPtr<PlayingGameEffect>::adopt(new PlayingGameEffect(kStrengthenEffect));
    m_strengthenEffect->playAnimationEffectWithoutCallBack();
    if (stage::Node* root = m_strengthenEffect->getRoot()) root->setPosition(baseCardPlace());
  }

  // The used-up cards go before the bag size is counted and the frame, grid and bag are refreshed,
  // so these show the state after the strengthening.
  gm->destoryCards(gm->m_selectionList);
  playInfo& info = gm->m_playerInfo;
  info.goldNum = reply.playgold();
  info.bagUsedSize = static_cast<int>(gm->m_bagCardList.size());
  if (PlayerFrameLink* frame = playerFrame()) frame->setPlayerInfor(&info);
  if (ShowCardLayer* grid = bagGrid()) grid->initfresh();
  if (BagDetailView* bag = bagView()) bag->playerInfoInit();

  // The first step counts down from the need already on the label, which allows for the experience
  // the card had. m_firstStep keeps playExpUpAction from overwriting that label.
  m_needStart = static_cast<int>(numberIn(m_typeNeedExp));
  m_firstStep = true;
  if (PlayerFrameLink* frame = playerFrame())
    if (stage::Menu* menuMain = frame->getMenuMain()) menuMain->setEnabled(false);
  // With no view in flight there is no arrival to wait for, so the steps start from here.
  if (views.empty()) startFirstStep();
}

void CardUpgradePreview::materialArrived(stage::Node* node) {
  startFirstStep();
  if (node != nullptr) node->setVisible(false);
}

void CardUpgradePreview::startFirstStep() {
  // The state is set before the step runs because a base at its maximum finishes inside that call;
  // set afterwards, Steps would overwrite End.
  m_state = ResultState::Steps;
  playExpUpAction(nullptr);
}

// --- the steps

void CardUpgradePreview::runBarTo(float percent, float seconds, stage::FiniteTimeAction* then) {
  if (!m_expBar) return;
  // A bar left full by the previous level starts again from empty; otherwise it goes on from where
  // it stands.
  const float from = m_expBar->getPercentage() >= 100 ? 0 : m_expBar->getPercentage();
  m_expBar->setPercentage(from);
  m_expBar->runAction(stage::Sequence::create({stage::ProgressFromTo::create(seconds, from, percent), then}));
}

// Plays one step and picks its kind: finish at the maximum, fill the last part of the bar, or fill
// up and gain a level. After a level-up the bar's callback leads through levelUpAction back here,
// until the level meets the forecast's.
void CardUpgradePreview::playExpUpAction(stage::Node* arriving) {
  if (arriving != nullptr) arriving->setVisible(false);
  GameCard* a = m_animatedCard.get();
  if (a == nullptr || !m_previewCard) {
    clearUpgradePreviewData();
    return;
  }
  CardBagCell& cell = *a->getCardBagCell();
  const int maxLevel = maxLevelOf(a);
  // A level above the maximum counts as the maximum.
  const int level = std::min(cell.level, maxLevel);
  const int target = std::min(m_previewCard->getCardBagCell()->level, maxLevel);
  if (level >= target && level == maxLevel) {
    clearUpgradePreviewData();
    const CardsProperties* pt = m_previewCard ? m_previewCard->getCardProperty() : nullptr;
    if (pt != nullptr && pt->preview_id >= 0) {
      revolutionReadyAction();
    } else {
      skillUpAction();
    }
    return;
  }
  const int need = UpgradeRules::levelExp(level);
  if (level >= target) {
    // The last step stays within the level. With need 100, experience 20 and gain 30 the bar runs
    // to the percentage of 50, the need label falls by 30 from 80, and m_finalNeed is 50. The
    // closing call waits until the bar has filled and 0.2 seconds have passed.
    runBarTo(
        static_cast<float>(barPercent(cell.exp + m_previewGain, need)), 0.6f,
        stage::Sequence::create(
            {stage::DelayTime::create(0.2f),
             stage::CallFunc::create(this, STAGE_SEL_CALL(CardUpgradePreview::clearUpgradePreviewData))}));
    startTicker();
    m_stepAmount = m_previewGain;
    m_needStart = m_previewGain;
    m_finalNeed = need - m_previewGain - cell.exp;
    cell.exp += m_previewGain;
    m_finalStep = true;
  } else {
    runBarTo(100, 1.0f, stage::CallFunc::create(this, STAGE_SEL_CALL(CardUpgradePreview::levelUpAction)));
    startTicker();
    // The level takes what it lacks and the remainder goes to the next step: with need 100,
    // experience 20 and gain 130, 80 is used and 50 is left. The card is raised now, but its
    // labels wait for levelUpAction when the bar is full.
    const int rest = need - cell.exp;
    m_previewGain -= rest;
    m_stepAmount = rest;
    cell.level = level + 1;
    cell.exp = 0;
    a->cardPopertyInit();
    m_finalStep = false;
  }
  // Later steps find the label at 0 from the previous count-down, so it needs a new starting
  // value; the first step's label is still right.
  if (!m_firstStep) {
    const int levelNeed = UpgradeRules::levelExp(cell.level);
    setLabelText(m_typeNeedExp, std::to_string(levelNeed));
    if (!m_finalStep) m_needStart = levelNeed;
  }
}

// The counters are reset since the ticker is reused for each step. The 20 repeats exceed the 17
// ticks needed, and the callback stops the timer itself after about 0.34 seconds, before the bar's
// 0.6 or 1 second is over.
void CardUpgradePreview::startTicker() {
  m_labelTick = 0;
  m_smallStepCount = 0;
  schedule(STAGE_SEL_SCHEDULE(CardUpgradePreview::expLabelCallback), kTickerInterval, 20, 0);
}

void CardUpgradePreview::stopTicker() {
  // Every timer of the preview goes, its reply pump too: the player frame pumps from now on.
  unscheduleAllSelectors();
}

void CardUpgradePreview::expLabelCallback(float) {
  const float gained = numberIn(m_getExp);
  const float needed = numberIn(m_typeNeedExp);
  ++m_labelTick;
  char text[64];
  // Small needs go down by whole points spread over the ticks, because the labels hold rounded
  // numbers: taking 5/17 from 5 would round back to 5 and stand still. With 5 the spacing is 3.4,
  // so points fall on ticks 4, 7, 11, 14 and 17. A need of 0 skips the division.
  if (m_needStart < kTickerTicks) {
    if (m_needStart > 0 && static_cast<float>(m_labelTick) >= static_cast<float>(kTickerTicks) /
                                                                  static_cast<float>(m_needStart) *
                                                                  static_cast<float>(m_smallStepCount + 1)) {
      setLabelText(m_typeNeedExp, std::to_string(std::max(static_cast<int>(needed) - 1, 0)));
      setLabelText(m_getExp, std::to_string(static_cast<int>(gained) - 1));
      ++m_smallStepCount;
    }
    if (m_labelTick < kTickerTicks) return;
    m_labelTick = 0;
    m_smallStepCount = 0;
    // The last tick writes exact values whatever the count-down reached. Between levels the gain
    // label gets the remainder, from which the next step counts on.
    if (m_finalStep) {
      setLabelText(m_getExp, "0");
      setLabelText(m_typeNeedExp, std::to_string(m_finalNeed));
      skillUpAction();
    } else {
      setLabelText(m_getExp, std::to_string(m_previewGain));
      setLabelText(m_typeNeedExp, "0");
    }
    stopTicker();
    return;
  }
  // Larger amounts lose a seventeenth per tick, 10 at a time for 170. Each tick starts from the
  // rounded label, so small errors add up; the exact values written on the last tick remove them.
  std::snprintf(
      text, sizeof text, " %.0f",
      static_cast<double>(std::max(gained - static_cast<float>(m_stepAmount) / kTickerTicks, 0.0f)));
  setLabelText(m_getExp, text);
  std::snprintf(text, sizeof text, "%.0f",
                static_cast<double>(std::max(needed - static_cast<float>(m_needStart) / kTickerTicks, 0.0f)));
  setLabelText(m_typeNeedExp, text);
  if (m_labelTick < kTickerTicks) return;
  setLabelText(m_getExp, m_finalStep ? std::string("0") : std::to_string(m_previewGain));
  if (m_finalStep) {
    setLabelText(m_typeNeedExp, std::to_string(m_finalNeed));
    skillUpAction();
  } else {
    setLabelText(m_typeNeedExp, "0");
  }
  m_labelTick = 0;
  stopTicker();
}

// With the anchor at the left middle, x is the sign's left edge: in a window 640 wide, a sign of
// 300 goes from 640 to 0, waits, then leaves to -300. Each of the three parts takes the given
// seconds, and the sign removes itself after the optional callback.
void CardUpgradePreview::slideSign(const std::string& frame, int z, float seconds,
                                   stage::FiniteTimeAction* then) {
  const stage::Size window = stage::Director::getInstance()->getWinSize();
  stage::Sprite* sign = stage::Sprite::createWithSpriteFrameName(frame);
  sign->setAnchorPoint(stage::Point(0, 0.5f));
  sign->setPosition(window.width, window.height / 2);
  addChild(sign, z);
  std::vector<stage::FiniteTimeAction*> steps = {
      stage::MoveTo::create(seconds, stage::Point(0, window.height / 2)), stage::DelayTime::create(seconds),
      stage::MoveTo::create(seconds, stage::Point(-sign->getContentSize().width, window.height / 2))};
  if (then != nullptr) steps.push_back(then);
  steps.push_back(stage::RemoveSelf::create());
  sign->runAction(stage::Sequence::create(steps));
}

// Runs when the bar is full. playExpUpAction has already raised the card, so its new level and
// stats can be shown before the next step is chosen.
void CardUpgradePreview::levelUpAction() {
  if (GameCard* a = m_animatedCard.get()) showBaseNumbers(a);
  slideSign("icon_level up.png", kLevelUpSignZ, 0.2f, nullptr);
  // The steps after the first level-up show the need of the level reached.
  m_firstStep = false;
  playExpUpAction(nullptr);
}

void CardUpgradePreview::revolutionReadyAction() {
  slideSign("icon_readyforrevolution.png", kReadySignZ, 0.3f,
            stage::CallFunc::create(this, STAGE_SEL_CALL(CardUpgradePreview::skillUpAction)));
  // The base is a separate card from the one in the current list, so both get the sign.
  if (m_baseCard) m_baseCard->addEvolutionSign();
  if (GameCard* current = m_gameManager->m_currentCardList.front()) current->addEvolutionSign();
}

void CardUpgradePreview::skillUpAction() {
  // Several paths end here, such as the ticker's last tick and the ready sign. The pending flag
  // lets the first of them play the pulse and makes the others do nothing.
  if (!m_skillUpPending || !m_baseCard) return;
  setLabelText(m_cardskill,
               skillText(shownSkill(m_baseCard.get()), m_baseCard->getCardBagCell()->skillLevel));
  if (m_cardskill)
    m_cardskill->runAction(
        stage::Sequence::create({stage::Spawn::create({stage::ScaleTo::create(0.15f, 1.2f),
                                                       stage::TintTo::create(0.15f, 255, 255, 0)}),
                                 stage::Spawn::create({stage::ScaleTo::create(0.15f, 1.0f),
                                                       stage::TintTo::create(0.15f, 255, 255, 255)})}));
  m_skillUpPending = false;
}

// Closes the result on every path of playExpUpAction, including the early exit without a card or
// forecast. It undoes what the reply handler switched off, so a menu disabled there needs its
// counterpart here.
void CardUpgradePreview::clearUpgradePreviewData() {
  if (m_strengthenEffect) {
    m_strengthenEffect->stopAnimationEffect();
    m_strengthenEffect->removeSelf();
    m_strengthenEffect.reset();
  }
  if (PlayerFrameLink* frame = playerFrame())
    if (stage::Menu* menuMain = frame->getMenuMain()) menuMain->setEnabled(true);
  setTriangelHintEnable(false);
  CardUpgrade* owner = screen();
  if (owner != nullptr) {
    owner->initMaterialCard();
    if (stage::Menu* menu = owner->getReturnMenu()) menu->setEnabled(true);
    owner->updateUpgradeCost();
    owner->setAllMenuEnabled(true);
  }
  // The level is checked after the steps have raised the base, so a card that has just reached its
  // maximum switches to "(MAX)". Hiding the hints has to follow initMaterialCard, which shows the
  // first slot again.
  if (m_baseCard && m_baseCard->getCardBagCell()->level >= maxLevelOf(m_baseCard.get())) {
    setMaxLevelStatus(true);
    const CardsProperties* t = m_baseCard->getCardProperty();
    if (owner != nullptr && t != nullptr && t->isMaterial != UpgradeRules::kOrdinary)
      owner->setVisibleAllHintArray(false);
  } else {
    for (auto* label : {&m_nextLevel, &m_nextHP, &m_nextAttack, &m_nextDefense, &m_getExp})
      setLabelText(*label, "");
    setShown(m_skillUpRateText, false);
    setShown(m_skillUpNumber, false);
  }
  // From End a late reply is still ignored; the next setConfirming(true) opens the way for another
  // result.
  m_state = ResultState::End;
}

// --- the factory

CardUpgradePreview* CreateCardUpgradePreview::createCardUpgradePreview() {
  return dynamic_cast<CardUpgradePreview*>(ClassFactory::produceViewNode(
      "cardviewRevolution.ccbi", "revolutionPreview", CardUpgradePreviewLoader::loader()));
}
