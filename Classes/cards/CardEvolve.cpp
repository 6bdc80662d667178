/*
 * Drives the evolution screen around one rebuild step, cardEvolveChanged, which draws the base,
 * the target and the material placeholders from GameManager's current card and decides whether
 * confirm is on. That step leaves its material counts in m_required, and both the request and the
 * later removal of materials read them again through spareMaterials. A good reply starts a timed
 * sequence: burst, then evolveCardChange, which alters the bag, then the rebuild. The cards on
 * screen are made from copied or made-up cells, so moving and hiding them leaves the bag's cards
 * alone.
 */
#include "cards/CardEvolve.h"

#include <algorithm>

#include "cards/BagRules.h"
#include "cards/CardUpgrade.h"
#include "cards/CardViewHelpers.h"
#include "cards/CardWorkHelpers.h"
#include "cards/EvolveRules.h"
#include "core/ClassFactory.h"
#include "core/ConfigTables.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Log.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

namespace {

constexpr int kScreenCode = 9;
constexpr int kViewType = 8;
constexpr int kCardZ = 99;
constexpr int kTargetZ = 100;
constexpr int kNewsZ = 120;
constexpr int kEvolvingTouchPriority = -128;  // while the evolution plays nothing behind it reacts
constexpr float kCardScale = 0.85f;
constexpr float kPlaceholderScale = 0.47f;
const stage::Color3B kGrey(80, 80, 80);

void makeCardGrayed(GameCard* card) {
  card->getCardNode()->setColor(kGrey);
  card->getPicture()->setColor(kGrey);
  card->getStar()->setColor(kGrey);
}

// A copy of the card's cell, showing the template given.
stage::RefPtr<CardBagCell> cellOf(int cardId, const CardBagCell& from) {
  // The new template goes into the copy, so the cell passed in keeps its own cardId and the copy
  // keeps its bag index and team position.
  stage::RefPtr<CardBagCell> cell = copyOfCell(from, from.bagIndex, from.teamPosition);
  cell->cardId = cardId;
  return cell;
}

}  // namespace

bool CardEvolve::init() {
  GH_BIND_MEMBER("revolutionMenu", m_revolutionMenu);
  GH_BIND_MEMBER("cardImproveMenu", m_cardImproveMenu);
  GH_BIND_MEMBER("buttonSure", m_buttonSure);
  GH_BIND_MEMBER("type_sure", m_typeSure);
  GH_BIND_MEMBER("type_sure_disable", m_typeSureDisable);
  GH_BIND_MEMBER("revolution_cost", m_revolutionCost);
  GH_BIND_MEMBER("backgroundNews", m_backgroundNews);
  GH_BIND_MEMBER("typeAfterImprove", m_typeAfterImprove);
  GH_BIND_MEMBER("blackCard", m_blackCard);
  bindMenuHandler("gotoCardRevolution", STAGE_SEL_NOTIFY(CardEvolve::cardUpgradeCallback));
  bindMenuHandler("gotoCardBag", STAGE_SEL_NOTIFY(CardEvolve::cardChangeCallback));
  bindMenuHandler("cardView", STAGE_SEL_NOTIFY(CardEvolve::nextLevelCallback));
  bindMenuHandler("sure", STAGE_SEL_NOTIFY(CardEvolve::cardEvolvelCallback));
  observe(&CardEvolve::GetCardEvolveBack);
  setStageSettings(GAME_SCENE_EVOLUTION, kScreenCode, kKeepViewType);

  m_heightOffset = tallLayoutOffset();
  m_gameManager->m_viewType = kViewType;
  // Provisional value: onStageEntered calls cardEvolveChanged, which works out the real one.
  m_possible = true;
  m_newBagIndex = -1;
  scheduleUpdate();
  // Touch handling itself is switched on by GetCardEvolveBack and off again by evolveCardChange.
  setTouchMode(stage::TouchMode::OneByOne);
  return true;
}

void CardEvolve::onStageEntered() {
  if (m_backgroundNews) m_backgroundNews->setZOrder(kNewsZ);
  if (ShowCardLayer* grid = bagGrid()) grid->setTouchEnabled(false);
  if (m_revolutionMenu) m_revolutionMenu->setTouchPriority(kMenuPriority);
  if (m_cardImproveMenu) m_cardImproveMenu->setTouchPriority(kMenuPriority);
  cardEvolveChanged();
}

void CardEvolve::onEnterTransitionDidFinish() {
  GameScreen::onEnterTransitionDidFinish();
  if (ShowCardLayer* grid = bagGrid()) grid->setTouchEnabled(false);
}

// Stopping the actions first keeps the pending steps of the evolution from running on cards that
// are cleared below.
void CardEvolve::onExit() {
  stopAllActions();
  if (m_glow) {
    m_glow->removeSelf();
    m_glow.reset();
  }
  GameScreen::onExit();
  clearShownCards();
}

void CardEvolve::update(float) {
  pumpReplies();
}

// Claims each touch while the evolution plays: at priority -128 this screen answers before its own
// menus at 49.
bool CardEvolve::onTouchBegan(stage::Touch*) {
  return true;
}

// --- building the screen

GameCard* CardEvolve::showCard(CardBagCell* cell, int z, int tag, const stage::Point& place, float scale) {
  // No member here keeps the card, so callers store the result at once in a RefPtr or in
  // m_placeholders; null means no card could be made.
  stage::RefPtr<GameCard> card = ClassFactory::produceCard(cell);
  if (!card) return nullptr;
  stage::Sprite* node = card->getCardNode();
  node->setPosition(place);
  node->setScale(scale);
  addChild(node, z, tag);
  return card.get();
}

void CardEvolve::clearShownCards() {
  for (GameCard* card : m_placeholders) card->detachCard();
  m_placeholders.clear();
  destroyCard(m_targetCard);
  destroyCard(m_baseCard);
}

// Gives -1 when there is no base card or no template for it. Without a base m_required is all
// zeros, so no material is picked for that value.
int CardEvolve::baseBreed() const {
  const CardsProperties* t = m_baseCard ? m_baseCard->getCardProperty() : nullptr;
  return t != nullptr ? t->breed : -1;
}

void CardEvolve::cardEvolveChanged() {
  clearShownCards();
  // Reset before the early return below, so a screen without a base card asks for no materials.
  m_required = {0, 0, 0, 0};
  m_possible = false;
  const float y = isTallLayout() ? 760 : 585;

  GameCard* current = m_gameManager->m_currentCardList.front();
  if (current != nullptr && current->getCardBagCell() != nullptr) {
    const CardBagCell& from = *current->getCardBagCell();
    m_baseCard =
        showCard(cellOf(from.cardId, from).get(), kCardZ, kBaseTag, stage::Point(125, y), kCardScale);
  }
  if (!m_baseCard) {
    stage::log("evolution: no card to evolve");
    if (m_revolutionCost) m_revolutionCost->setString("0");
    setConfirmState(false);
    return;
  }

  const CardsProperties* t = m_baseCard->getCardProperty();
  const CardQualityProperties* quality = m_baseCard->getQualityProperty();
  const CardBagCell& cell = *m_baseCard->getCardBagCell();
  EvolveRules::Base rules;
  rules.evolutionMaterial = t->isMaterial == 1;
  rules.level = cell.level;
  // Without a quality row the maximum is set one above the level: a level 30 card reads as 30 of
  // 31 and so never counts as fully levelled.
  rules.maxLevel = quality != nullptr ? quality->max_level : cell.level + 1;
  rules.hasTarget = t->preview_id != -1;
  rules.gold = m_gameManager->m_playerInfo.goldNum;
  rules.quality = t->quality_id;
  // Starts true and is cleared by a quality that falls short, so a card that needs no materials
  // passes this condition.
  rules.materialsComplete = true;

  if (m_revolutionCost) {
    // Red marks a base that is itself an evolution material (shown with cost 0) or too little
    // gold. Gold equal to the price is enough: 5000 against 5000 stays white.
    const bool short_ = rules.evolutionMaterial || rules.gold < EvolveRules::price(rules.quality);
    m_revolutionCost->setString(rules.evolutionMaterial ? "0"
                                                        : std::to_string(EvolveRules::price(rules.quality)));
    m_revolutionCost->setColor(short_ ? stage::Color3B(255, 0, 0) : stage::Color3B(255, 255, 255));
  }

  if (rules.hasTarget) {
    m_targetCard =
        showCard(cellOf(t->preview_id, cell).get(), kTargetZ, kTargetTag, stage::Point(515, y), kCardScale);
    if (const EvolveConfig* config = m_gameManager->getCardEvoleConfig().get(t->quality_id)) {
      // Paired by index with kMaterialQualities and m_required, so the order must match in all
      // three and there can be at most four qualities.
      const int needs[4] = {config->mq_0, config->mq_2, config->mq_4, config->mq_6};
      for (size_t i = 0; i < EvolveRules::kMaterialQualities.size(); ++i) {
        if (needs[i] <= 0) continue;
        m_required[i] = needs[i];
        // Called for each needed quality even after one has failed, because the call also draws
        // that quality's placeholders.
        if (!initEvolvedMertials(EvolveRules::kMaterialQualities[i], needs[i], t->breed))
          rules.materialsComplete = false;
      }
    }
  }
  m_possible = EvolveRules::possible(rules);
  setConfirmState(m_possible);
}

std::vector<GameCard*> CardEvolve::spareMaterials(int quality, int breed, int count) const {
  std::vector<GameCard*> out;
  // Quality and breed are packed into one key: quality 4 of breed 3 gives 34. Keys stay distinct
  // only while qualities are below 10.
  stage::RefVector<GameCard>* list = m_gameManager->evolutionMaterials(quality + breed * 10);
  if (list == nullptr) return out;
  for (GameCard* card : *list) {
    // Tested before adding, so a count of 0 gives an empty result. Cards are taken in list order,
    // so repeated calls pick the same ones as long as the list and the team do not change.
    if (static_cast<int>(out.size()) >= count) break;
    const CardBagCell* cell = card->getCardBagCell();
    if (cell != nullptr && cell->teamPosition >= 0) continue;  // a team card is never consumed
    out.push_back(card);
  }
  return out;
}

bool CardEvolve::initEvolvedMertials(int quality, int need, int breed) {
  // spareMaterials stops at need, so owned never exceeds it.
  const int owned = static_cast<int>(spareMaterials(quality, breed, need).size());
  const float y = isTallLayout() ? 400 : 225;
  for (int k = 0; k < need; ++k) {
    // Slots run on across qualities: if the first quality takes slots 0 and 1 (tags 101 and 102),
    // the next starts at slot 2 with tag 103. A card that could not be made uses up no slot.
    const int slot = static_cast<int>(m_placeholders.size());
    auto cell = stage::RefPtr<CardBagCell>::adopt(new CardBagCell());
    cell->cardId = EvolveRules::placeholderTemplate(breed, quality);
    cell->level = 1;
    cell->cardIndex = 0;
    cell->exp = 0;
    cell->skillLevel = 1;
    cell->bagIndex = 0;
    cell->teamPosition = -1;
    GameCard* placeholder = showCard(cell.get(), kCardZ, kPlaceholderTag + slot,
                                     stage::Point(EvolveRules::placeholderX(slot), y), kPlaceholderScale);
    if (placeholder == nullptr) continue;
    placeholder->getCardNode()->setName("evolveMaterial" + std::to_string(slot));
    // With need 3 and owned 1, the first placeholder keeps its colours and the other two are
    // greyed.
    if (k >= owned) makeCardGrayed(placeholder);
    m_placeholders.pushBack(placeholder);
  }
  return owned >= need;
}

void CardEvolve::setConfirmState(bool on) {
  setUsable(m_buttonSure, on);
  setShown(m_typeSure, on);
  setShown(m_typeSureDisable, !on);
  setShown(m_backgroundNews, !on);
}

// --- buttons

void CardEvolve::cardUpgradeCallback(stage::Ref*) {
  playButtonSound();
  SceneFactory::make<GotoCardUpgradeView>()->gotoCardUpgradeView();
}

void CardEvolve::cardChangeCallback(stage::Ref*) {
  playButtonSound();
  GameManager* gm = m_gameManager;
  // Emptied first, so the list holds at most the current card when the bag opens for picking.
  gm->m_materialBackupList.clear();
  if (GameCard* current = gm->m_currentCardList.front()) gm->m_materialBackupList.pushBack(current);
  openBagForPicking(BagRules::kEvolutionBasePicking, false, false);
}

void CardEvolve::nextLevelCallback(stage::Ref*) {
  playButtonSound();
  if (!m_targetCard) return;
  showInCardDetail(m_targetCard.get());
}

void CardEvolve::cardEvolvelCallback(stage::Ref*) {
  playButtonSound();
  if (!m_baseCard) return;
  const int breed = baseBreed();
  stage::RefVector<GameCard> requested;
  for (size_t i = 0; i < EvolveRules::kMaterialQualities.size(); ++i)
    for (GameCard* material : spareMaterials(EvolveRules::kMaterialQualities[i], breed, m_required[i]))
      requested.pushBack(material);
  std::vector<int> materials;
  // Cards are named to the server by bag index. The base on screen is a copy, but its cell still
  // carries the index of the real card.
  for (GameCard* material : requested) materials.push_back(material->getCardBagCell()->bagIndex);
  // The evolution is paid: one request until its reply.
  setUsable(m_buttonSure, false);
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->cardEvolve(m_gameManager->m_playerInfo.uid, materials, m_baseCard->getCardBagCell()->bagIndex);
}

// --- the reply and the evolution

void CardEvolve::GetCardEvolveBack(const GH::CardEvolve_res& reply) {
  // On failure nothing else has changed, so the button simply returns to the state the last
  // rebuild worked out.
  if (reply.ret() < 0) {
    setUsable(m_buttonSure, m_possible);
    return;
  }
  GameManager* gm = m_gameManager;
  setGold(reply.playgold());
  changeBagUse(-reply.bagindex_size());
  // Despite the field's name this value is used as a bag index; evolveCardChange writes it into
  // the evolved card's cell.
  m_newBagIndex = reply.cardid();

  setTouchPriority(kEvolvingTouchPriority);
  setTouchEnabled(true);
  setShown(m_typeAfterImprove, false);
  setShown(m_blackCard, false);
  if (PlayerFrameLink* frame = playerFrame()) frame->setPlayerInfor(&gm->m_playerInfo);
  const stage::Point centre(320, m_heightOffset + 600);
  if (m_targetCard) {
    // The target waits hidden at the centre, where the base is heading, so evolveCardChange can
    // swap them in place by visibility alone.
    m_targetCard->getCardNode()->setVisible(false);
    m_targetCard->getCardNode()->setPosition(centre);
  }
  stage::Point from = centre;
  if (m_baseCard) {
    from = m_baseCard->getCardNode()->getPosition();
    m_baseCard->getCardNode()->runAction(stage::MoveTo::create(0.5f, centre));
  }
  if (!m_glow) {
    m_glow = stage::RefPtr<PlayingGameEffect>::adopt(new PlayingGameEffect(kGlowEffect));
    if (stage::Node* root = m_glow->getRoot()) {
      m_glow->playAnimationEffectWithoutCallBack();
      root->setTag(kGlowTag);
      // The glow starts where the base stands and moves for the same 0.5 s, so the two travel
      // together.
      root->setPosition(from);
      root->runAction(stage::MoveTo::create(0.5f, centre));
    }
  }
  // The first delay equals the length of the moves, so the burst comes as the base arrives. The
  // rebuild must stay last: it clears the target card and m_required, which evolveCardChange still
  // needs.
  runAction(stage::Sequence::create(
      {stage::DelayTime::create(0.5f), stage::CallFunc::create(this, STAGE_SEL_CALL(CardEvolve::burst)),
       stage::DelayTime::create(2.0f),
       stage::CallFunc::create(this, STAGE_SEL_CALL(CardEvolve::evolveCardChange)),
       stage::DelayTime::create(1.0f),
       stage::CallFunc::create(this, STAGE_SEL_CALL(CardEvolve::cardEvolveChanged))}));
}

void CardEvolve::burst() {
  auto effect = stage::RefPtr<PlayingGameEffect>::adopt(new PlayingGameEffect(kBurstEffect));
  effect->playAnimationEffect();
  if (stage::Node* root = effect->getRoot()) root->setPosition(320, m_heightOffset + 600);
  // The reference is dropped as well, because GetCardEvolveBack makes a new glow only when m_glow
  // is null.
  if (m_glow) {
    m_glow->stopAnimationEffect();
    m_glow->removeSelf();
    m_glow.reset();
  }
}

void CardEvolve::evolveCardChange() {
  GameManager* gm = m_gameManager;
  setTouchEnabled(false);
  if (m_baseCard) {
    m_baseCard->getCardNode()->setTag(kTargetTag);
    m_baseCard->getCardNode()->setVisible(false);
  }
  if (m_targetCard) m_targetCard->getCardNode()->setVisible(true);
  const int breed = baseBreed();
  for (size_t i = 0; i < EvolveRules::kMaterialQualities.size(); ++i) {
    // The loop runs over a separate vector, so removing cards from the manager's lists does not
    // disturb it, and keep holds each card alive until destoryCards has returned.
    for (GameCard* material : spareMaterials(EvolveRules::kMaterialQualities[i], breed, m_required[i])) {
      stage::RefPtr<GameCard> keep(material);
      gm->destoryCards(material);
    }
  }
  m_required = {0, 0, 0, 0};
  // Holds the old card past its removal from the list, since gameCardRefreshed still needs it.
  stage::RefPtr<GameCard> old(gm->m_currentCardList.front());
  if (old) gm->m_currentCardList.eraseObject(old.get());
  if (m_targetCard && old) {
    CardBagCell* cell = m_targetCard->getCardBagCell();
    // Until now the cell carried the base's index; the new one must be in place before
    // gameCardRefreshed receives the card.
    cell->bagIndex = m_newBagIndex;
    cell->cardIndex = m_newBagIndex;
    gm->gameCardRefreshed(m_targetCard.get(), old.get());
  }
  m_newBagIndex = -1;
  gm->m_darkenedCellList.clear();
  if (ShowCardLayer* grid = bagGrid()) grid->refresh();
  // The evolved card takes over the base tag, which the old base gave up above.
  if (m_targetCard) m_targetCard->getCardNode()->setTag(kBaseTag);
}

// --- the scene

stage::Node* GotoCardEvolveView::createCardEvolveView() {
  return readScreen("cardimprove.ccbi", "CardImprove", CardEvolveViewLoader::loader());
}

void GotoCardEvolveView::createCardEvolveScene() {
  stage::Node* screen = createCardEvolveView();
  // Tested before any layer is added, so a failed read ends here without calling show.
  if (screen == nullptr) return;
  addBlackCover(10, false);
  addCardBag(10, false);
  addPlayerFrame(10);
  addCardDetail(10);
  addScreen(screen, 0);
  show();
}
