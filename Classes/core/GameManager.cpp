/*
 * Holds the game's shared state in one object made on first use: the cards, the shared views, the
 * guide nodes and the routing of friend replies to the current view. A card enters through
 * cardsAdd and leaves through destoryCards, which takes it out of the lists, the grid, the team
 * and the bag table, so those places stay in step. gameCardRefreshed swaps an old card for a
 * freshly made one in the same places. init() must run before a message center exists; the first
 * contentserver() call then makes one, later calls reconnect, and restoreDefaults() drops it with
 * the cards and session values.
 */
#include "core/GameManager.h"

#include "core/ClassFactory.h"
#include "core/FriendHelpers.h"
#include "core/FriendLinks.h"
#include "core/JsonFileAnalysis.h"
#include "core/NewWorkConnection.h"
#include "core/ScreenLinks.h"
#include "core/ServerList.h"
#include "core/TipsLabel.h"
#include "engine/Director.h"
#include "engine/IntervalActions.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "net/ManagerHelper.h"
#include "net/MessageCenter.h"
#include "net/SocketAgent.h"
#include "proto/Glimmerhold.pb.h"

namespace {

GameManager* s_instance = nullptr;

constexpr int kHintDepth = 2000;
constexpr int kHintSeconds = 2;
constexpr int kGuideLayerDepth = 999;
constexpr int kGuideHandDepth = 100;

// Every occurrence of the object leaves the list.
template <typename T>
void eraseAll(stage::RefVector<T>& list, const T* object) {
  // Loops because one object can stand in a list more than once; the loop ends when a pass finds
  // nothing left to remove.
  while (list.eraseObject(object)) {
  }
}

// The key of a card's evolution material list: quality_id + breed x 10 of its template.
int materialKey(const CardsProperties& t) {
  // Breed is the tens digit and quality the units digit: breed 2 with quality_id 3 gives 23. Keys
  // stay distinct only while quality_id is below 10, since breed 0 with quality 10 would share key
  // 10 with breed 1, quality 0.
  return t.quality_id + t.breed * 10;
}

}  // namespace

GameManager* GameManager::getInstance() {
  if (s_instance == nullptr) {
    // The pointer is set before init() runs, so a getInstance() call from inside init() gets this
    // object instead of starting a second one.
    s_instance = new GameManager();
    s_instance->init();
  }
  return s_instance;
}

GameManager::~GameManager() = default;

bool GameManager::init() {
  // Installed before any MessageCenter is made, so that the first one already sends these values.
  MessageCenter::setGameState(this);
  MessageCenter::setFriendRoute(this);
  m_heartbeatNode = ManagerHelper::getInstance();
  m_configTables.loadAll();
  // Makes 28 empty lists, with keys 0-6, 10-16, 20-26 and 30-36. evolutionMaterials() looks keys
  // up without creating them, so a breed or quality outside these loops gets no material list.
  for (int breed = 0; breed <= 3; ++breed)
    for (int quality = 0; quality <= 6; ++quality) m_evolutionMaterialTable[quality + breed * 10];
  m_textTable = stage::RefPtr<GameConfig>::adopt(new GameConfig());
  m_textTable->loadFromFile("string.json");
  resourcesLoad();
  JsonFileAnalysis::purgeInstance();
  return true;
}

// The first call makes the message center, hands it to the helper and stops there. A later call
// leaves a live connection alone and otherwise reconnects the socket and has the helper start its
// connection work again.
void GameManager::contentserver() {
  if (!m_messageCenter) {
    m_messageCenter = stage::RefPtr<MessageCenter>::adopt(new MessageCenter());
    ManagerHelper::getInstance()->setMessageCenter(m_messageCenter.get());
    return;
  }
  SocketAgent* agent = SocketAgent::getInstance();
  if (agent->isConnected()) return;
  agent->Reconnect();
  ManagerHelper::getInstance()->startOrOffConnect(true);
}

void GameManager::restoreDefaults() {
  emptyCardLists();  // the cards go as the bag lets go of them, grid cells included
  removeGuideLayer();
  removeGuideHand();
  // Assigns through the base class, so the members inherited from GameSessionState return to their
  // defaults while those GameManager declares itself keep their values.
  static_cast<GameSessionState&>(*this) = GameSessionState();
  if (m_messageCenter) {
    // The helper is told to forget the message center before this reference goes, so that it is
    // not left pointing at a released object. The next contentserver() call makes a new one.
    ManagerHelper::getInstance()->setMessageCenter(nullptr);
    m_messageCenter.reset();
  }
}

// --- shared views

stage::Layer* GameManager::makeSharedView(const char* file, const char* className) {
  stage::RefPtr<stage::NodeLoader> loader = ScreenLinks::makeLoader(className);
  if (!loader) loader = stage::LayerLoader::create();  // no screen registered: a plain layer
  stage::Node* node = ClassFactory::produceViewNode(file, className, loader.get());
  // The cast gives null both for a missing node and for a root of another type, so one check
  // covers the two failures.
  auto* layer = dynamic_cast<stage::Layer*>(node);
  if (layer == nullptr)
    stage::log("shared view \"%s\" cannot be made: %s", file,
               node == nullptr ? "no node" : "its root is no layer");
  return layer;
}

// The view is made on the first request and reused afterwards. One that still hangs somewhere is
// taken off its parent first, so the caller can add it to a new one. If making it failed, the
// result is null and the next call tries again.
stage::Layer* GameManager::getPlayerInfoInit() {
  if (!m_playerInfoView) {
    m_playerInfoView = makeSharedView("playerinformation.ccbi", "PlayerInformation");
  } else if (m_playerInfoView->getParent() != nullptr) {
    m_playerInfoView->removeFromParentAndCleanup(true);
  }
  return m_playerInfoView.get();
}

stage::Layer* GameManager::getCardBagInit() {
  if (!m_cardBagView) {
    m_cardBagView = makeSharedView("cardbag.ccbi", "CardBag");
  } else if (m_cardBagView->getParent() != nullptr) {
    // The bag leaves its parent without cleanup, unlike the other shared views, which are removed
    // with it.
    m_cardBagView->removeFromParentAndCleanup(false);
  }
  return m_cardBagView.get();
}

stage::Layer* GameManager::getCardInfoInit() {
  if (!m_cardInfoView) {
    m_cardInfoView = makeSharedView("cardview.ccbi", "cardview");
  } else if (m_cardInfoView->getParent() != nullptr) {
    m_cardInfoView->removeFromParentAndCleanup(true);
  }
  return m_cardInfoView.get();
}

// A black layer at alpha 128 of 255, about half transparent, reused in the same way as the other
// shared views.
stage::LayerColor* GameManager::getBalckLayerInit() {
  if (!m_blackLayerView) {
    m_blackLayerView = stage::LayerColor::create(stage::Color4B(0, 0, 0, 128));
    m_blackLayerView->setOpacity(128);
  } else if (m_blackLayerView->getParent() != nullptr) {
    m_blackLayerView->removeFromParentAndCleanup(true);
  }
  return m_blackLayerView.get();
}

NewWorkConnection* GameManager::getConnectWaitingViewInit() {
  if (!m_connectWaitingView) {
    m_connectWaitingView = NewWorkConnection::create();
  } else if (m_connectWaitingView->getParent() != nullptr) {
    m_connectWaitingView->removeFromParentAndCleanup(true);
  }
  return m_connectWaitingView.get();
}

// Null until the bag view has been made, and also when that view is a plain layer without the
// CardBagLink interface, so callers must check the result.
CardGridLink* GameManager::getCardGrid() const {
  auto* bag = dynamic_cast<CardBagLink*>(m_cardBagView.get());
  return bag != nullptr ? bag->getCardGrid() : nullptr;
}

// --- the bag

stage::RefVector<GameCard>* GameManager::evolutionMaterials(int key) {
  auto found = m_evolutionMaterialTable.find(key);
  return found != m_evolutionMaterialTable.end() ? &found->second : nullptr;
}

void GameManager::cardsAdd(GameCard* card) {
  CardBagCell* cell = card != nullptr ? card->getCardBagCell() : nullptr;
  if (cell == nullptr || card->getCardProperty() == nullptr) {
    stage::log("cardsAdd: no card to add");
    return;
  }
  stage::RefPtr<GameCard> keep(card);
  const int key = cell->bagIndex;
  // Adding the same card again ends here, before the lists and the material count change a second
  // time. A different card at this index is destroyed first, so that an index leads to one card.
  if (GameCard* present = m_bagCardTable.get(key)) {
    if (present == card) return;
    stage::log("cardsAdd: bag index %d already holds a card; it is destroyed", key);
    destoryCards(present);
  }
  m_bagCellTable.set(key, cell);
  m_bagCardList.pushBack(card);
  m_bagCardTable.set(key, card);

  const CardsProperties& t = *card->getCardProperty();
  // Values 1 to 4 all raise the material count, but only 1 enters an evolution list. A card with
  // isMaterial 1, breed 2 and quality 3 goes to list 23; one with isMaterial 3 is just counted.
  if (t.isMaterial >= 1 && t.isMaterial <= 4) {
    ++m_playerInfo.materialCardNum;
    if (t.isMaterial == 1) {
      if (stage::RefVector<GameCard>* list = evolutionMaterials(materialKey(t))) list->pushBack(card);
    }
  }
  if (m_cardBagView) {
    stage::log("bag  add  card ---------");
    if (CardGridLink* grid = getCardGrid()) grid->createCell();
  }
}

// Clears the card from the side lists and the grid, then detaches it. The bag list, the bag table
// and the team are left to the caller, which must hold a reference, because these erasures may
// drop the others.
void GameManager::forgetCard(GameCard* card) {
  eraseAll(m_materialBackupList, card);
  eraseAll(m_selectionList, card);
  eraseAll(m_currentCardList, card);
  for (auto& entry : m_evolutionMaterialTable) eraseAll(entry.second, card);

  // Held by a counted pointer because leaving the darkened list and the parent may release other
  // references, and the grid still needs the cell afterwards.
  stage::RefPtr<stage::Node> cell = card->getGridCell();
  if (cell) {
    eraseAll(m_darkenedCellList, cell.get());
    if (cell->getParent() != nullptr) cell->removeFromParent();
    if (CardGridLink* grid = getCardGrid()) grid->removeCell(cell.get());
  }
  card->detachCard();
}

void GameManager::leaveTeam(GameCard* card) {
  const long at = m_teamList.indexOf(card);
  if (at < 0) return;
  stage::log("a destroyed card leaves team slot %ld", at);
  // With five cards and slot 1 leaving, the cards in slots 2, 3 and 4 become 1, 2 and 3, both on
  // the card and in its bag cell.
  m_teamList.erase(static_cast<size_t>(at));
  // The cards behind it move up one slot, so that every slot still matches its index.
  for (size_t i = static_cast<size_t>(at); i < m_teamList.size(); ++i) {
    GameCard* member = m_teamList.at(i);
    member->setTeamPosition(static_cast<int>(i));
    if (CardBagCell* cell = member->getCardBagCell()) cell->teamPosition = static_cast<int>(i);
  }
  card->setTeamPosition(-1);
  card->removeTeamBadge();
}

// Nothing is deleted directly: the card loses its places here and is freed when the last reference
// to it goes, at the earliest when keep ends. Null is ignored.
void GameManager::destoryCards(GameCard* card) {
  if (card == nullptr) return;
  stage::RefPtr<GameCard> keep(card);
  forgetCard(card);
  leaveTeam(card);
  eraseAll(m_bagCardList, card);

  CardBagCell* cell = card->getCardBagCell();
  // The entry is erased only if it really holds this card, since another card may stand at the
  // same index. Otherwise the whole table is searched for it.
  if (cell != nullptr && m_bagCardTable.get(cell->bagIndex) == card) {
    m_bagCardTable.erase(cell->bagIndex);
  } else {
    for (int key : m_bagCardTable.keys())
      if (m_bagCardTable.get(key) == card) m_bagCardTable.erase(key);
  }
  // An index of -1 marks the cell as no longer in the bag.
  if (cell != nullptr) cell->bagIndex = -1;
}

void GameManager::destoryCards(stage::RefVector<GameCard>& cards) {
  while (!cards.empty()) {
    // The card is taken off the list before it is destroyed, so the loop also ends when the caller
    // passes one of the manager's own lists, which destoryCards shrinks as well.
    stage::RefPtr<GameCard> card = cards.front();
    cards.erase(0);
    destoryCards(card.get());
  }
}

void GameManager::emptyCardLists() {
  // Every card leaves every list and the grid before the tables are emptied, so that no list keeps a
  // card the bag has let go of.
  stage::RefVector<GameCard> cards;
  // The cards are gathered in a local list first, because destroying them changes the very lists
  // being walked. The table and the team add cards the bag list lacks, each once.
  for (GameCard* card : m_bagCardList) cards.pushBack(card);
  for (int key : m_bagCardTable.keys()) {
    GameCard* card = m_bagCardTable.get(key);
    if (!cards.contains(card)) cards.pushBack(card);
  }
  for (GameCard* card : m_teamList)
    if (!cards.contains(card)) cards.pushBack(card);
  destoryCards(cards);

  m_bagCellTable.clear();
  m_bagCardTable.clear();
  m_bagCardList.clear();
  m_teamList.clear();
  m_selectionList.clear();
  m_currentCardList.clear();
  m_darkenedCellList.clear();
  m_materialBackupList.clear();
  // The lists are emptied but their keys stay, so that evolutionMaterials() still finds them when
  // the bag is filled again.
  for (auto& entry : m_evolutionMaterialTable) entry.second.clear();
  m_playerInfo.materialCardNum = 0;
}

// The card that enters the bag is neither argument but a third one, made from a copy of newCard's
// cell. It takes oldCard's team slot, if there is one, and newCard's bag index.
void GameManager::gameCardRefreshed(GameCard* newCard, GameCard* oldCard) {
  CardBagCell* newCell = newCard != nullptr ? newCard->getCardBagCell() : nullptr;
  CardBagCell* oldCell = oldCard != nullptr ? oldCard->getCardBagCell() : nullptr;
  if (newCell == nullptr || oldCell == nullptr) {
    stage::log("gameCardRefreshed: a card or its cell is missing; nothing changes");
    return;
  }
  stage::RefPtr<GameCard> keepNew(newCard);
  stage::RefPtr<GameCard> keepOld(oldCard);
  stage::RefPtr<CardBagCell> keepOldCell(oldCell);

  auto freshCell = stage::RefPtr<CardBagCell>::adopt(new CardBagCell());
  freshCell->cardId = newCell->cardId;
  freshCell->level = newCell->level;
  freshCell->cardIndex = newCell->cardIndex;
  freshCell->exp = newCell->exp;
  freshCell->skillLevel = newCell->skillLevel;
  freshCell->bagIndex = newCell->bagIndex;
  freshCell->teamPosition = newCell->teamPosition;
  // Made before any list is touched, so that a failure here leaves the bag and the team as they
  // were.
  stage::RefPtr<GameCard> fresh = ClassFactory::produceCard(freshCell.get());
  if (!fresh) {
    stage::log("gameCardRefreshed: card %d cannot be made; the old card stays", newCell->cardId);
    return;
  }

  m_currentCardList.clear();
  const int oldKey = oldCell->bagIndex;
  if (CardBagCell* kept = m_bagCellTable.get(oldKey)) kept->cardId = newCell->cardId;

  // The old card's team slot first, so that the badge follows the slot the fresh card stands in.
  if (oldCell->teamPosition != -1) {
    // If the old card stood in slot 2 and the new cell says -1, the fresh card gets slot 2.
    // Replacing it in place keeps the other members' slots unchanged.
    freshCell->teamPosition = oldCell->teamPosition;
    const long at = m_teamList.indexOf(oldCard);
    if (at >= 0) {
      m_teamList.replace(static_cast<size_t>(at), fresh.get());
    } else {
      stage::log("gameCardRefreshed: the old card is not in the team list");
    }
  }
  if (freshCell->teamPosition != -1) {
    fresh->addRefreshedTeamBadge();
    fresh->setTeamPosition(freshCell->teamPosition);
  }

  eraseAll(m_bagCardList, oldCard);
  // The old entries go before the fresh index is looked up. If both cards have index 7, entry 7 is
  // empty by then and the old card is not mistaken for a stranger holding the place.
  if (m_bagCardTable.get(oldKey) == oldCard) m_bagCardTable.erase(oldKey);
  m_bagCellTable.erase(oldKey);
  const int freshKey = freshCell->bagIndex;
  if (GameCard* other = m_bagCardTable.get(freshKey)) {
    stage::log("gameCardRefreshed: bag index %d already holds a card; it is destroyed", freshKey);
    destoryCards(other);
  }
  m_bagCellTable.set(freshKey, freshCell.get());
  m_bagCardTable.set(freshKey, fresh.get());
  m_bagCardList.pushBack(fresh.get());

  newCard->cardPopertyInit();

  forgetCard(oldCard);
  // After a replacement in the team list this finds nothing and returns at once; it matters when
  // the old card is still listed there.
  leaveTeam(oldCard);
  oldCell->bagIndex = -1;

  // Added after the old card was forgotten, so the current-card list, emptied above, ends up
  // holding just the fresh card.
  m_currentCardList.pushBack(fresh.get());
  if (CardGridLink* grid = getCardGrid()) grid->createCell();
}

// --- hints

void GameManager::addhint(const std::string& text, stage::Node* layer, int mode) {
  // A given layer gets the hint at a fixed place chosen by mode. Without one, mode is ignored and
  // the hint goes to the current view or, failing that, the running scene.
  stage::Node* parent = layer;
  stage::Point position;
  const bool placed = parent != nullptr;
  if (placed) {
    position = mode == 1 ? stage::Point(320, 750) : stage::Point(0, 400);
  } else {
    parent = m_currentView.get();
    if (parent == nullptr) parent = stage::Director::getInstance()->getRunningScene();
  }
  if (parent == nullptr) {
    stage::log("hint dropped (no layer, no current view, no scene): %s", text.c_str());
    return;
  }
  TipsLabel* hint = TipsLabel::create();
  if (placed) {
    hint->setTipsText(text, kHintSeconds, position);
  } else {
    hint->setTipsText(text, kHintSeconds);
  }
  parent->addChild(hint, kHintDepth);
}

// --- the guide

void GameManager::addGuideLayer(stage::Node* node, const stage::Point& point, int step) {
  stage::Layer* layer = ScreenLinks::makeGuideLayer();
  if (layer == nullptr || node == nullptr) {
    stage::log("guide step %d is not shown: %s", step, layer == nullptr ? "no guide layer" : "no parent");
    return;
  }
  m_guideLayer = layer;
  auto* guide = dynamic_cast<GuideLayerLink*>(layer);
  // The step is set before the layer joins its parent, and the content position afterwards. A
  // layer without the guide interface is still shown, but gets neither.
  if (guide != nullptr) guide->initData(step);
  node->addChild(layer, kGuideLayerDepth);
  if (guide != nullptr) guide->setContentPosition(point);
}

void GameManager::enterGuideLayer(stage::Node* node, const stage::Point& point, int step) {
  addGuideLayer(node, point, step);
  if (auto* guide = dynamic_cast<GuideLayerLink*>(m_guideLayer.get())) guide->beginGuide();
}

void GameManager::removeGuideLayer() {
  if (!m_guideLayer) return;
  m_guideLayer->stopAllActions();
  m_guideLayer->removeFromParent();
}

void GameManager::addGuideHand(stage::Node* layer, const stage::Point& point, int mode) {
  // One hand at a time: while one exists, further requests are ignored until removeGuideHand()
  // clears the pointer. setGuideHand() moves the existing one.
  if (m_guideHand || layer == nullptr) return;
  m_guideHand = stage::Sprite::create("shou.png");
  if (mode == 1) m_guideHand->setScale(0.8f);
  m_guideHand->setPosition(point);
  // Fades in for 0.3 s and out for 0.3 s, so the hand blinks once every 0.6 s until its actions
  // are stopped.
  m_guideHand->runAction(stage::RepeatForever::create(
      stage::Sequence::create({stage::FadeIn::create(0.3f), stage::FadeOut::create(0.3f)})));
  layer->addChild(m_guideHand.get(), kGuideHandDepth);
}

void GameManager::setGuideHand(const stage::Point& point) {
  if (m_guideHand) m_guideHand->setPosition(point);
}

void GameManager::removeGuideHand() {
  if (!m_guideHand) return;
  m_guideHand->stopAllActions();
  m_guideHand->removeFromParent();
  m_guideHand.reset();
}

// --- the friend traffic

void GameManager::refillFriendTable(const GH::GetFriendBag_res& reply,
                                    FriendInfo* (*record)(const GH::FriendProperties&)) {
  // Emptied first, so friends missing from the new list do not linger. The record function decides
  // which form of the entry is stored, as the friends screen and the home use different ones.
  m_friendTable.clear();
  for (const GH::FriendProperties& entry : readUpTo(reply.frienddata(), kMaxListedFriends, "friends"))
    m_friendTable.set(entry.friendid(), record(entry));
}

FriendTrafficRoute* GameManager::currentRoute() const {
  return dynamic_cast<FriendTrafficRoute*>(m_currentView.get());
}

void GameManager::friendListForFriendsScreen(const GH::GetFriendBag_res& reply) {
  // Comes before the result check, so that a failed reply also ends the waiting overlay.
  if (m_connectWaitingView) m_connectWaitingView->setNetWorkConnection(0);
  if (reply.ret() < 0) {
    stage::log("getfriendBag Failed~~~");
    return;
  }
  const int kind = reply.requesttype();
  if (kind == 0) {
    m_playerInfo.friendNum = reply.frienddata_size();
    stage::log("type   %d  friend  number %d ", kind, reply.frienddata_size());
  }
  // Only the friends screen asks for these lists; one that comes when another screen is shown is
  // not that screen's business.
  auto* screen = dynamic_cast<FriendsScreenLink*>(m_currentView.get());
  if (screen == nullptr) {
    stage::log("a friend list of kind %d is dropped: the friends screen is not shown", kind);
    return;
  }
  // Only kind 0 is the friend list itself. The table is refilled before the screen is told, so the
  // screen can already read the new records.
  if (kind == 0) refillFriendTable(reply, &FriendInfo::ofFriendsScreenList);
  screen->friendListArrived(reply);
}

void GameManager::friendListForHome(const GH::GetFriendBag_res& reply) {
  if (m_connectWaitingView) m_connectWaitingView->setNetWorkConnection(0);
  const bool homeShown = m_screenCode == kHomeScreenCode;
  if (reply.ret() < 0) {
    stage::log("getfriendBag Failed~~~");
  } else {
    // The count follows each successful list whatever screen is shown; the table is refilled only
    // while the home is.
    m_playerInfo.friendNum = reply.frienddata_size();
    stage::log("type   %d  friend  number %d ", reply.requesttype(), reply.frienddata_size());
    if (homeShown) refillFriendTable(reply, &FriendInfo::ofHomeList);
  }
  // The home builds its carousel after a failed list and shows the message sign of its friends.
  if (homeShown) {
    if (FriendTrafficRoute* route = currentRoute()) route->friendListForHome(reply);
  }
  // The summary follows every list, failed or not; its waiting overlay only on the home, the one
  // screen whose summary reply hides it again.
  if (homeShown && m_connectWaitingView) m_connectWaitingView->setNetWorkConnection(1);
  if (m_messageCenter) m_messageCenter->updateIndex(m_playerInfo.uid);
}

// Reaches the friends screen only while it is the current view; otherwise the call does nothing.
void GameManager::friendMessageForFriendList(int friendId) {
  if (auto* screen = dynamic_cast<FriendsScreenLink*>(m_currentView.get()))
    screen->friendMessageArrived(friendId);
}

void GameManager::friendMessageForChat(int friendId) {
  if (auto* chat = dynamic_cast<ChatLink*>(m_currentView.get())) chat->hasMessageComeIn(friendId);
}
