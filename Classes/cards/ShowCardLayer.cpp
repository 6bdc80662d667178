/*
 * Turns GameManager's bag list into cells and keeps two lists of them: the full list is the
 * source, and the shown list is what filtering, sorting, taps and layout work on. Changing a list
 * does not redraw the grid; addCards does that, and initLayerHeight tells the scroll track the new
 * count. Shades follow the bag mode held by GameManager. The selection also lives there, with its
 * badges on the card nodes, so the selection methods go through cards and not through cells.
 */
#include "cards/ShowCardLayer.h"

#include "cards/BagDetailView.h"
#include "cards/BagRules.h"
#include "cards/CardSort.h"
#include "cards/CardViewHelpers.h"
#include "core/GameManager.h"
#include "engine/Log.h"

// The cells must exist before initLayerHeight, which counts the shown list. Nothing is attached
// yet: the grid stays blank until addCards or refresh is called.
ShowCardLayer* ShowCardLayer::create() {
  auto* layer = stage::autoreleased(new ShowCardLayer());
  layer->initfresh();
  layer->m_track.setOffsets(0, 0);
  layer->setAnchorPoint(stage::Point(0, 0));
  layer->initLayerHeight();
  return layer;
}

ShowCardLayer::ShowCardLayer()
    : ScrollingCardLayer(ScrollSettings::grid(tallLayoutOffset() > 0)),
      m_gameManager(GameManager::getInstance()),
      m_heightOffset(tallLayoutOffset()) {
  setTouchMode(stage::TouchMode::OneByOne);
}

ShowCardCell* ShowCardLayer::newCell(int index) {
  ShowCardCell* cell = ShowCardCell::create(this);
  cell->initData(index);
  return cell;
}

// Starts from the bag list alone, so an earlier filter or sort is dropped and both lists end up
// equal. No layout follows; the caller has to ask for it.
void ShowCardLayer::initfresh() {
  // The base cells' cards, so that the darkened-cell list can hold their new cells.
  std::vector<stage::RefPtr<GameCard>> darkCards;
  for (stage::Node* node : m_gameManager->m_darkenedCellList)
    if (auto* cell = dynamic_cast<ShowCardCell*>(node); cell != nullptr && cell->getCard() != nullptr)
      darkCards.emplace_back(cell->getCard());

  removeAllChildrenWithCleanup(false);
  for (auto& cell : m_fullList) cell->removecell();
  m_fullList.clear();
  m_shownList.clear();
  const int count = static_cast<int>(m_gameManager->m_bagCardList.size());
  for (int i = 0; i < count; ++i) {
    stage::RefPtr<ShowCardCell> cell(newCell(i));
    m_fullList.push_back(cell);
    m_shownList.push_back(cell);
  }

  // Runs after the new cells are built, because initData is what makes getGridCell answer with the
  // new cell.
  m_gameManager->m_darkenedCellList.clear();
  for (const auto& card : darkCards)
    if (stage::Node* cell = card->getGridCell()) m_gameManager->m_darkenedCellList.pushBack(cell);
}

// Expects the new card to be the last entry of the bag list already. The cell joins the shown list
// whatever the element filter, and appears at the next addCards.
void ShowCardLayer::createCell() {
  const int count = static_cast<int>(m_gameManager->m_bagCardList.size());
  if (count == 0) return;
  stage::RefPtr<ShowCardCell> cell(newCell(count - 1));
  m_fullList.push_back(cell);
  m_shownList.push_back(cell);
}

void ShowCardLayer::removeCell(stage::Node* node) {
  auto* cell = dynamic_cast<ShowCardCell*>(node);
  if (cell == nullptr) return;
  // The lists may hold the last references to the cell, so this one keeps it alive until
  // removecell has run.
  stage::RefPtr<ShowCardCell> keep(cell);
  auto drop = [cell](Cells& list) {
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->get() == cell) {
        // The erase invalidates the iterator, so the search ends here; a cell stands at most once
        // in each list.
        list.erase(it);
        return;
      }
  };
  drop(m_fullList);
  drop(m_shownList);
  // Repeats until nothing is erased, as the darkened list may name the same cell more than once.
  while (m_gameManager->m_darkenedCellList.eraseObject(cell)) {
  }
  if (cell->getParent() != nullptr) cell->removeFromParentAndCleanup(false);
  cell->removecell();
}

void ShowCardLayer::shadeForMode(ShowCardCell* cell, int mode) {
  switch (BagRules::layoutShade(mode, cell->inTeam())) {
    case CellShade::Darkened:
      cell->darken(ShowCardCell::kDarkened);
      break;
    case CellShade::Normal:
      cell->darken(ShowCardCell::kNormal);
      break;
    case CellShade::Unchanged:
      break;
  }
}

void ShowCardLayer::addCards() {
  // Detached cells stay alive through the two lists, so the same objects can be attached again
  // below.
  removeAllChildrenWithCleanup(false);
  const int count = static_cast<int>(m_shownList.size());
  const ScrollTrack::Window window = m_track.window(count);
  m_firstLaidOut = window.first;
  const int mode = m_gameManager->m_viewType;
  for (int i = window.first; i < window.last; ++i) {
    ShowCardCell* cell = m_shownList[static_cast<size_t>(i)].get();
    // Four cells to a row, rows going down. Index 5 is column 1 of row 1, which gives x = 170 and
    // y = -530. BagRules::gridCellAt has to match this layout, or taps pick the wrong cell.
    cell->setPosition(static_cast<float>((i % 4) * 150 + 20), static_cast<float>(-(i / 4) * 250 - 280));
    shadeForMode(cell, mode);
    addChild(cell);
  }
  // Comes after the loop so that the base cells' shades win over those shadeForMode has just set.
  if (mode == BagRules::kMaterialPicking) shuffleBaseCells();
}

// Moves the darkening on by one base cell per call. With A, B and C listed, A is made normal
// (unless it is in the team) and leaves the list, and B is darkened. A single entry stays listed
// and is darkened again. As each layout in material picking comes through here, an extra addCards
// also uses up an entry.
void ShowCardLayer::shuffleBaseCells() {
  stage::RefVector<stage::Node>& bases = m_gameManager->m_darkenedCellList;
  auto darkenNode = [](stage::Node* node, int shade) {
    if (auto* cell = dynamic_cast<ShowCardCell*>(node)) cell->darken(shade);
  };
  if (bases.size() == 1) {
    darkenNode(bases.front(), ShowCardCell::kDarkened);
  } else if (bases.size() > 1) {
    auto* first = dynamic_cast<ShowCardCell*>(bases.front());
    if (first != nullptr && !first->inTeam()) first->darken(ShowCardCell::kNormal);
    bases.erase(0);
    darkenNode(bases.front(), ShowCardCell::kDarkened);
  }
  if (GameCard* current = m_gameManager->m_currentCardList.front())
    darkenNode(current->getGridCell(), ShowCardCell::kDarkened);
}

// When two cells trade places their position keys are traded too, so each place in the list keeps
// the key it had while the cells move.
void ShowCardLayer::sortCard(int key) {
  exchangeSort(
      m_shownList, key, [](const stage::RefPtr<ShowCardCell>& cell, int k) { return cell->sortKey(k); },
      [](stage::RefPtr<ShowCardCell>& a, stage::RefPtr<ShowCardCell>& b) {
        const int position = a->sortKey(8);
        a->setPositionKey(b->sortKey(8));
        b->setPositionKey(position);
      });
  addCards();
  initLayerHeight();
}

// Filters the full list and not the shown one, so changing the element brings back cells hidden
// before, and an earlier sort is lost. Position keys are renumbered from 0. The caller still has
// to lay out, for example through sortCard.
void ShowCardLayer::setCardBreed(int breed) {
  m_shownList =
      filterByBreed(m_fullList, breed, [](const stage::RefPtr<ShowCardCell>& cell) { return cell->breed(); });
  for (size_t i = 0; i < m_shownList.size(); ++i) m_shownList[i]->setPositionKey(static_cast<int>(i));
}

void ShowCardLayer::initLayerHeight() {
  m_track.setShownCount(static_cast<int>(m_shownList.size()));
}

void ShowCardLayer::setSign(int sign, bool flag) {
  stage::RefVector<GameCard>& selection = m_gameManager->m_selectionList;
  if (sign == 0) {
    for (GameCard* card : selection)
      if (stage::Node* badge = card->getCardNode()->getChildByTag(ShowCardCell::kBadgeTag))
        badge->setVisible(flag);
  } else if (sign == 2) {
    // The badges are found through the selection list, so they come off before it is emptied.
    // Price tags stay, unlike in clearSelection.
    for (GameCard* card : selection) card->getCardNode()->removeChildByTag(ShowCardCell::kBadgeTag);
    selection.clear();
  }
}

// Works on the card nodes, so it also reaches picked cards whose cells are filtered out or not
// attached.
void ShowCardLayer::clearSelection() {
  stage::RefVector<GameCard>& selection = m_gameManager->m_selectionList;
  for (GameCard* card : selection) {
    stage::Sprite* node = card->getCardNode();
    node->removeChildByTag(ShowCardCell::kBadgeTag);
    node->removeChildByTag(ShowCardCell::kGoldIconTag);
    node->removeChildByTag(ShowCardCell::kPriceTag);
  }
  selection.clear();
}

void ShowCardLayer::cardAddNumber() {
  int number = 1;
  for (GameCard* card : m_gameManager->m_selectionList) {
    stage::Sprite* node = card->getCardNode();
    // The old badge goes first, so the method can be run again after a card is dropped from the
    // middle: the third of three cards then changes from icon_3.png to icon_2.png.
    node->removeChildByTag(ShowCardCell::kBadgeTag);
    stage::Sprite* badge = stage::Sprite::create("icon_" + std::to_string(number++) + ".png");
    badge->setPosition(104, 166);
    badge->setScale(2.0f);
    node->addChild(badge, 10, ShowCardCell::kBadgeTag);
  }
}

void ShowCardLayer::compareCost() {
  for (const auto& cell : m_shownList) {
    const GameCard* card = cell->getCard();
    const CardsProperties* t = card != nullptr ? card->getCardProperty() : nullptr;
    // Only darkens. With a budget of 10 a card of cost 10 is left as it is and one of cost 11 is
    // darkened; after the budget rises, initCard has to restore the cells first.
    if (t != nullptr && !cell->inTeam() && t->cost > m_budget) cell->darken(ShowCardCell::kDarkened);
  }
}

void ShowCardLayer::initCard() {
  for (const auto& cell : m_shownList) cell->darken(ShowCardCell::kNormal);
}

void ShowCardLayer::setButtonUse(bool on) {
  if (auto* bag = dynamic_cast<BagDetailView*>(getParent())) bag->isSelect(on);
}

void ShowCardLayer::resetPlace() {
  setPosition(0, m_track.homeY());
  m_track.setOffsets(0, 0);
}

void ShowCardLayer::moveIndicator(float step) {
  if (auto* bag = dynamic_cast<BagDetailView*>(getParent())) bag->moveLine(stage::Point(0, step));
}

void ShowCardLayer::tapped(const stage::Point& local) {
  const int index = BagRules::gridCellAt(local.x, local.y, static_cast<int>(m_shownList.size()));
  if (index < 0) return;
  // Holds its own reference, since the cell's action may change the shown list while setSelect is
  // still running.
  stage::RefPtr<ShowCardCell> cell = m_shownList[static_cast<size_t>(index)];
  cell->setSelect(index);
}

void ShowCardLayer::onEnter() {
  stage::Layer::onEnter();
  setTouchEnabled(true);
}

void ShowCardLayer::onExit() {
  setTouchEnabled(false);
  // Ends the inertia so that no glide goes on while the grid is off the stage.
  stopGliding();
  stage::Layer::onExit();
}
