/*
 * Turns the book's entries into grid cells and answers scrolling, tab changes and taps on them.
 * initCards sorts the owned cells, matches them against the card table and derives the lists;
 * showTab then picks the shown list, and addCards attaches just the cells in the track's window.
 * Owned cells are shared between the lists, so a tapped cell can be found in the owned list by
 * identity. The book is held as a raw pointer that onExit clears.
 */
#include "cards/CardBookLayer.h"

#include "cards/CardBook.h"
#include "cards/CardBookRules.h"
#include "cards/CardSort.h"
#include "cards/CardViewHelpers.h"
#include "core/GameManager.h"
#include "engine/Log.h"

CardBookLayer* CardBookLayer::create(CardBook* book) {
  auto* layer = stage::autoreleased(new CardBookLayer(book));
  layer->setUserData(book);
  layer->setAnchorPoint(stage::Point(0, 0));
  layer->setTouchMode(stage::TouchMode::OneByOne);
  layer->setTouchEnabled(true);
  return layer;
}

CardBookLayer::CardBookLayer(CardBook* book)
    : ScrollingCardLayer(ScrollSettings::book(tallLayoutOffset() > 0)),
      m_book(book),
      m_heightOffset(tallLayoutOffset()) {}

void CardBookLayer::initCards(const std::vector<stage::RefPtr<CardBookElement>>& elements) {
  Cells owned;
  for (const auto& element : elements) {
    stage::RefPtr<CardBookCell> cell(CardBookCell::createOwned(element->cardId, element->cardTime));
    // A null cell, for an id without a template, is dropped here and does not reach the sort.
    if (cell) owned.push_back(cell);
  }
  // Sorting comes first because the duplicate test below compares only neighbours and match walks
  // the codes in ascending order.
  exchangeSort(owned, 1, [](const stage::RefPtr<CardBookCell>& cell, int) { return cell->getCode(); });
  m_ownedList.clear();
  for (const auto& cell : owned) {
    stage::log(" new  index    %d", cell->getCode());
    // Codes 3, 5, 5, 8 keep one 5. A second one would stop match at that entry, since no later
    // template has code 5, and the card of code 8 would show as a back.
    if (!m_ownedList.empty() && m_ownedList.back()->getCode() == cell->getCode()) {
      stage::log("card book: code %d is owned twice; card %d is left out", cell->getCode(),
                 cell->getTemplateId());
      continue;
    }
    m_ownedList.push_back(cell);
  }

  // templates and templateCodes are filled in step, so place i in the match result also names the
  // template whose back is to be drawn.
  std::vector<int> ownedCodes;
  for (const auto& cell : m_ownedList) ownedCodes.push_back(cell->getCode());
  std::vector<int> templateCodes;
  std::vector<CardsProperties*> templates;
  const stage::RefIntMap<CardsProperties>& table = GameManager::getInstance()->m_cardTemplateTable;
  for (int id : table.keys()) {
    templates.push_back(table.get(id));
    templateCodes.push_back(table.get(id)->code);
  }
  const std::vector<int> shown = CardBookRules::match(ownedCodes, templateCodes);
  m_fullList.clear();
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] >= 0) {
      m_fullList.push_back(m_ownedList[static_cast<size_t>(shown[i])]);
    } else {
      m_fullList.emplace_back(CardBookCell::createBack(*templates[i]));
    }
  }
  m_shownList = m_fullList;
  initLayerHeight();
  addCards();
  auto breedOf = [](const auto& cell) { return cell->getBreed(); };
  // Filtering the sorted owned list keeps its order, which is the order in which the detail arrows
  // go through an element's cards.
  m_waterList = filterByBreed(m_ownedList, 0, breedOf);
  m_fireList = filterByBreed(m_ownedList, 1, breedOf);
  m_woodList = filterByBreed(m_ownedList, 2, breedOf);
}

void CardBookLayer::addCards() {
  // The lists still hold the cells, so removing them from the layer does not destroy them, and
  // they can be attached again when the window moves.
  removeAllChildrenWithCleanup(false);
  const int count = static_cast<int>(m_shownList.size());
  const ScrollTrack::Window window = m_track.window(count);
  for (int i = window.first; i < window.last; ++i) {
    CardBookCell* cell = m_shownList[static_cast<size_t>(i)].get();
    // Cell 7 is in column 2 and row 1, which gives x = 2 * 120 + 70 = 310 and y = -(1 + 1) * 180 =
    // -360. CardBookRules::bookCellAt relies on the same spacing.
    cell->setPosition(static_cast<float>((i % 5) * 120 + 70), static_cast<float>(-(i / 5 + 1) * 180));
    addChild(cell);
  }
}

void CardBookLayer::initLayerHeight() {
  m_track.setShownCount(static_cast<int>(m_shownList.size()));
}

void CardBookLayer::resetPlace() {
  setPosition(0, m_track.homeY());
  m_track.setOffsets(-m_heightOffset, 0);
}

void CardBookLayer::showTab(int tab) {
  // Filters the full list rather than the shown one; otherwise going from one element straight to
  // another would find no cells.
  m_shownList = filterByBreed(m_fullList, tab,
                              [](const stage::RefPtr<CardBookCell>& cell) { return cell->getBreed(); });
  if (tab >= -1 && tab <= 2) m_currentTab = tab;
  initLayerHeight();
  addCards();
}

const CardBookLayer::Cells* CardBookLayer::ownedListOf(int tab) const {
  switch (tab) {
    case -1:
      return &m_ownedList;
    case 0:
      return &m_waterList;
    case 1:
      return &m_fireList;
    case 2:
      return &m_woodList;
    default:
      return nullptr;
  }
}

void CardBookLayer::moveIndicator(float step) {
  if (m_book != nullptr) m_book->moveLine(stage::Point(0, step));
}

bool CardBookLayer::onTouchBegan(stage::Touch* touch) {
  stage::log(" yes  touch");
  return ScrollingCardLayer::onTouchBegan(touch);
}

void CardBookLayer::tapped(const stage::Point& local) {
  // The index counts shown cells, backs included. The loop below turns it into a place in the
  // tab's owned list, because that is what the detail arrows step through.
  const int index = CardBookRules::bookCellAt(local.x, local.y, static_cast<int>(m_shownList.size()));
  if (index < 0) return;
  stage::RefPtr<CardBookCell> cell = m_shownList[static_cast<size_t>(index)];
  if (!cell->isOwned()) return;
  const Cells* owned = ownedListOf(m_currentTab);
  if (owned == nullptr) return;
  for (size_t i = 0; i < owned->size(); ++i)
    if ((*owned)[i] == cell) m_detailIndex = static_cast<int>(i);
  if (m_book != nullptr) m_book->setCardInfo(cell.get());
}

// Touch and gliding stop before the lists are emptied, so no scroll step works on cells that are
// being released.
void CardBookLayer::onExit() {
  setTouchEnabled(false);
  stopGliding();
  stage::Layer::onExit();
  removeAllChildrenWithCleanup(true);
  for (auto& cell : m_fullList) cell->releaseCard();
  // An owned cell that match did not place is missing from the full list, so the owned list is
  // walked as well.
  for (auto& cell : m_ownedList) cell->releaseCard();
  m_fullList.clear();
  m_shownList.clear();
  m_ownedList.clear();
  m_waterList.clear();
  m_fireList.clear();
  m_woodList.clear();
  // From here on moveIndicator and tapped find null and do not call into a book that may be gone.
  m_book = nullptr;
}
