/*
 * Runs the card-book screen: it asks for the player's book on coming on stage, turns the reply
 * into a clipped scrolling grid and switches between that grid and a detail panel. The request
 * goes out in onStageEntered, update pumps the replies and initData builds the grid, so code that
 * works on the grid tests m_layer first. m_currentTab picks the owned list that the arrows page
 * through, while the layer keeps the index of the card on show. Leaving the stage drops the
 * references to the grid, and the next entry asks for the book again.
 */
#include "cards/CardBook.h"

#include "cards/CardBookRules.h"
#include "cards/CardViewHelpers.h"
#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "core/ScreenHelpers.h"
#include "core/ServerList.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

namespace {

constexpr int kScreenCode = 7;
// The book holds one entry a card template (a few hundred): the reply is read up to this many.
constexpr int kMaxBookCards = 2000;
constexpr float kIndicatorX = 615;

}  // namespace

bool CardBook::init() {
  GH_BIND_MEMBER("cardbook", m_cardbook);
  GH_BIND_MEMBER("cardView", m_cardView);
  GH_BIND_MEMBER("cardbookNumber", m_cardbookNumber);
  GH_BIND_MEMBER("card_name", m_cardName);
  GH_BIND_MEMBER("cardskill", m_cardskill);
  GH_BIND_MEMBER("skill_describtion", m_skillDescribtion);
  GH_BIND_MEMBER("getTime", m_getTime);
  GH_BIND_MEMBER("cardImage", m_cardImage);
  GH_BIND_MEMBER("cardStar", m_cardStar);
  GH_BIND_MEMBER("lightpoint", m_lightpoint);
  GH_BIND_MEMBER("teamAll", m_teamAll);
  GH_BIND_MEMBER("teamBlue", m_teamBlue);
  GH_BIND_MEMBER("teamRed", m_teamRed);
  GH_BIND_MEMBER("teamGreen", m_teamGreen);
  GH_BIND_MEMBER("teamYellow", m_teamYellow);
  bindMenuHandler("teamAll", STAGE_SEL_NOTIFY(CardBook::teamAllClicked));
  bindMenuHandler("teamBlue", STAGE_SEL_NOTIFY(CardBook::teamBlueClicked));
  bindMenuHandler("teamRed", STAGE_SEL_NOTIFY(CardBook::teamRedClicked));
  bindMenuHandler("teamGreen", STAGE_SEL_NOTIFY(CardBook::teamGreenClicked));
  bindMenuHandler("teamYellow", STAGE_SEL_NOTIFY(CardBook::teamYellowClicked));
  bindMenuHandler("buttonLeft", STAGE_SEL_NOTIFY(CardBook::leftButtonClicked));
  bindMenuHandler("buttonRight", STAGE_SEL_NOTIFY(CardBook::rightButtonClicked));
  bindMenuHandler("buttonReturn", STAGE_SEL_NOTIFY(CardBook::cancelButtonClicked));
  // Only registers the reply handler; the request itself waits for onStageEntered.
  observe(&CardBook::getCardBookCallBack);
  setStageSettings(GAME_SCENE_CARD_BOOK, kScreenCode, kKeepViewType);

  m_heightOffset = tallLayoutOffset();
  m_currentTab = -1;
  m_gameManager->setCurrentView(this);
  // The overlay sits at z-order 99, below the grid's 101, and getCardBookCallBack takes it down
  // before the grid is built.
  if (NewWorkConnection* overlay = m_gameManager->getConnectWaitingViewInit()) {
    addChild(overlay, 99);
    overlay->setNetWorkConnection(1);
  }
  // Without the per-frame update pumpReplies would not run and the grid would stay unbuilt.
  scheduleUpdate();
  return true;
}

// The screen opens on the "all" tab. It is disabled like any selected tab, and selectTeam enables
// it again once another tab is picked.
void CardBook::onStageEntered() {
  m_selectedTab = m_teamAll;
  setUsable(m_teamAll, false);
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->getCardBook(m_gameManager->m_playerInfo.uid);
}

// With m_layer null the tab and arrow handlers return early until a new reply has rebuilt the
// grid.
void CardBook::onExit() {
  GameScreen::onExit();
  m_layer.reset();
  m_clip.reset();
  m_selectedTab.reset();
}

void CardBook::update(float) {
  pumpReplies();
}

// The overlay comes down on success and failure alike; a negative ret then leaves the screen as it
// was.
void CardBook::getCardBookCallBack(const GH::getCardBook_res& reply) {
  showWaitingOverlay(false);
  if (reply.ret() < 0) return;
  initData(reply);
}

void CardBook::initData(const GH::getCardBook_res& reply) {
  // A second reply while the screen is up takes the former grid off first, so the two do not lie
  // on top of each other.
  if (m_clip) m_clip->removeFromParent();
  m_clip = stage::ClippingNode::create(stage::Rect(0, 0, 640, m_heightOffset + 560));
  m_clip->setContentSize(stage::Size(640, m_heightOffset + 560));
  m_clip->setAnchorPoint(stage::Point(0, 0));
  m_clip->setPosition(0, 80);
  m_layer = CardBookLayer::create(this);
  // The position is in the clip's coordinates, 90 points above its top edge. With offset 0 the
  // first row's centre lies at 650 - 180 = 470, inside the 560-point window.
  m_layer->setPosition(0, m_heightOffset + 650);
  m_clip->addChild(m_layer.get(), 0, kLayerTag);
  addChild(m_clip.get(), 101, kClipTag);

  // The first number is the reply's own entry count, taken before initCards leaves any entry out.
  if (m_cardbookNumber) m_cardbookNumber->setString(pairText(reply.card_size(), reply.allcardcount()));
  // Each element is adopted, so this vector is its only owner; initCards just reads the id and
  // time, and the elements go when this method returns.
  std::vector<stage::RefPtr<CardBookElement>> elements;
  for (const auto& entry : readUpTo(reply.card(), kMaxBookCards, "card book")) {
    stage::log(" card book  id   %d", entry.cardid());
    elements.push_back(
        stage::RefPtr<CardBookElement>::adopt(new CardBookElement(entry.cardid(), entry.cardtime())));
  }
  m_layer->initCards(elements);
}

// --- tabs

void CardBook::initPlace() {
  m_layer->resetPlace();
  if (m_lightpoint) m_lightpoint->setPosition(kIndicatorX, 625);
}

// Until the grid exists a click changes nothing, not even which tab is enabled. After that exactly
// the selected tab is disabled, and m_selectedTab remembers which one to enable next time.
void CardBook::selectTeam(stage::MenuItem* tab, int value) {
  if (!m_layer) return;
  m_currentTab = value;
  if (tab != nullptr) tab->setEnabled(false);
  // The comparison keeps a repeated selection of the same tab from enabling it again.
  if (m_selectedTab && m_selectedTab.get() != tab) m_selectedTab->setEnabled(true);
  m_selectedTab = tab;
  // The offsets are reset before the list changes, because showTab asks the track for the window
  // of cells to build.
  initPlace();
  m_layer->showTab(value);
}

void CardBook::teamAllClicked(stage::Ref*) {
  playButtonSound();
  stage::log("all");
  selectTeam(m_teamAll.get(), -1);
}

void CardBook::teamBlueClicked(stage::Ref*) {
  playButtonSound();
  selectTeam(m_teamBlue.get(), 0);
}

void CardBook::teamRedClicked(stage::Ref*) {
  playButtonSound();
  selectTeam(m_teamRed.get(), 1);
}

void CardBook::teamGreenClicked(stage::Ref*) {
  playButtonSound();
  selectTeam(m_teamGreen.get(), 2);
}

void CardBook::teamYellowClicked(stage::Ref*) {
  playButtonSound();
  // ownedListOf has no list for 4, so on this tab nextCard returns without paging.
  selectTeam(m_teamYellow.get(), 4);
}

// --- the detail panel

void CardBook::setCardInfo(CardBookCell* cell) {
  // A card back holds no card, so passing one leaves the panel and the grid as they are.
  GameCard* card = cell != nullptr ? cell->getCard() : nullptr;
  if (card == nullptr || card->getCardProperty() == nullptr) return;
  const CardsProperties& t = *card->getCardProperty();
  if (m_cardImage) {
    stage::Sprite* picture = card->getPicture();
    m_cardImage->setTexture(picture->getTexture());
    // The picture may be one region of a larger texture, so its rectangle is copied along with the
    // texture; the texture alone would not say which part to draw.
    m_cardImage->setTextureRect(picture->getTextureRect());
    m_cardImage->setScale(1.3f, 1.56f);
  }
  if (m_cardStar) {
    // A template without a star image shows none (logged once).
    m_cardStar->setVisible(!t.star.empty());
    if (t.star.empty()) {
      logMissingPicture("card " + std::to_string(t.id) + "'s star");
    } else {
      m_cardStar->setTexture(stage::TextureCache::getInstance()->addImage(t.star));
    }
    m_cardStar->setScale(1.5f);
  }
  if (m_cardName) m_cardName->setString(t.name);
  const CardSkill* skill = shownSkill(card);
  // A card without a skill shows this text in both skill labels, or an empty string while there is
  // no text table.
  const std::string none = m_gameManager->m_textTable ? m_gameManager->m_textTable->jineng : std::string();
  if (m_cardskill) m_cardskill->setString(skill != nullptr ? skill->name : none);
  if (m_skillDescribtion) m_skillDescribtion->setString(skill != nullptr ? skill->discribe : none);
  if (m_getTime) m_getTime->setString(cell->getTime());
  setShown(m_cardView, true);
  setShown(m_cardbook, false);
  if (m_layer) {
    m_layer->setVisible(false);
    // Touch goes off together with visibility, so that the hidden grid does not take drags and
    // taps meant for the panel.
    m_layer->setTouchEnabled(false);
  }
}

// Undoes the switch made by setCardInfo; the scroll position and the detail index stay, so the
// player returns to the same place in the grid.
void CardBook::showList() {
  setShown(m_cardView, false);
  setShown(m_cardbook, true);
  if (m_layer) {
    m_layer->setVisible(true);
    m_layer->setTouchEnabled(true);
  }
}

void CardBook::nextCard(int step) {
  if (!m_layer) return;
  const CardBookLayer::Cells* owned = m_layer->ownedListOf(m_currentTab);
  if (owned == nullptr) return;
  // The index counts owned cards of the tab, not grid places, so card backs are skipped. With
  // three owned cards, a step of -1 from 0 gives 2 and a step of +1 from 2 gives 0.
  const int index = CardBookRules::page(m_layer->getDetailIndex(), step, static_cast<int>(owned->size()));
  if (index < 0) return;
  m_layer->setDetailIndex(index);
  setCardInfo((*owned)[static_cast<size_t>(index)].get());
}

void CardBook::leftButtonClicked(stage::Ref*) {
  playButtonSound();
  stage::log("left");
  nextCard(-1);
}

void CardBook::rightButtonClicked(stage::Ref*) {
  playButtonSound();
  stage::log("right");
  nextCard(1);
}

void CardBook::cancelButtonClicked(stage::Ref*) {
  playButtonSound();
  stage::log("back");
  showList();
}

// --- the indicator

void CardBook::moveLine(const stage::Point& delta) {
  // The correction is the last step of the sequence because the indicator's final height is known
  // only once the slide has ended.
  if (!m_lightpoint) return;
  m_lightpoint->runAction(
      stage::Sequence::create({ScrollMoveBy::create(0.3f, delta),
                               stage::CallFunc::create(this, STAGE_SEL_CALL(CardBook::moveBack))}));
}

void CardBook::moveBack() {
  if (!m_lightpoint || !m_layer) return;
  const float y = m_lightpoint->getPositionY();
  const float rest = m_layer->track().indicatorRest(y);
  if (rest != y) m_lightpoint->setPosition(kIndicatorX, rest);
}

// --- the scene

void GotoCardBookView::runGotoCardBookView() {
  stage::Node* screen = readScreen("cardbook.ccbi", "CardBook", CardBookViewLoader::loader(), nullptr);
  // If the layout yields no screen, nothing is added and show() is not reached.
  if (screen == nullptr) return;
  screen->setVisible(true);
  addScreen(screen, 0);
  addCardDetail(10);
  addPlayerFrame(20);
  show();
}
