/*
 * Runs the friends screen: its tabs ask the server for friends, requests or search results, and
 * one FriendList is torn down and rebuilt for each answer. Friends are drawn from the game
 * manager's shared table, while requests and search results go through m_records. List kinds are 0
 * for friends and negative for the rest: the request type with its sign turned, or -3 for a
 * search. Requests raise the waiting overlay, and the reply handlers take it down. The delete
 * frame and the detail popup share one dimmer behind them.
 */
#include "home/Friend.h"

#include <cstdlib>

#include "core/ClampedMath.h"
#include "core/FriendHelpers.h"
#include "core/FriendInfo.h"
#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "core/ScreenHelpers.h"
#include "core/ScreenLinks.h"
#include "core/ServerList.h"
#include "core/StringFileTexts.h"
#include "core/TipsLabel.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "home/FriendCell.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

namespace {

// The kinds addFriendList tells apart by name; any other value, -1 or -2 here, is treated as a
// request list.
constexpr int kFriendListKind = 0;
constexpr int kSearchResultKind = -3;
constexpr int kTableWidth = 640;

stage::MenuItem* searchTypeButton(const stage::RefPtr<stage::Menu>& menu, int tag) {
  // Gives null for a missing menu, a missing child or a child that is no menu item, so callers
  // test only the result.
  return menu ? dynamic_cast<stage::MenuItem*>(menu->getChildByTag(tag)) : nullptr;
}

}  // namespace

// ---- the scene

stage::Node* GotoFriendView::createFriendView() {
  return readScreen("friend.ccbi", "Friend", FriendViewLoader::loader());
}

void GotoFriendView::createFriendScene() {
  stage::Node* screen = createFriendView();
  // Checked before anything is added, so a failed read does not leave a half-built scene.
  if (screen == nullptr) return;  // logged; the running scene stays
  addPlayerFrame(10);
  addCardDetail(10);
  addScreen(screen, 0);
  show();
}

Friend* Friend::screenOf(stage::Node* node) {
  // The walk starts at the node itself, so a Friend passed in finds itself; a node outside the
  // screen gives null.
  for (stage::Node* n = node; n != nullptr; n = n->getParent())
    if (auto* screen = dynamic_cast<Friend*>(n)) return screen;
  return nullptr;
}

int Friend::levelOfText(const std::string& text) {
  // Reads the leading digits: "25abc" gives 25 and an empty text gives 0. A number too large for
  // long long stops at that type's limit and is then clamped to int.
  return clampToInt(std::strtoll(text.c_str(), nullptr, 10));
}

// ---- creation and the stage

bool Friend::init() {
  GH_BIND_MEMBER("friendList", m_friendList);
  GH_BIND_MEMBER("friendTeamChat", m_friendTeamChat);
  GH_BIND_MEMBER("friendApplyQuest", m_friendApplyQuest);
  GH_BIND_MEMBER("friendSearch", m_friendSearch);
  GH_BIND_MEMBER("type_friend_yellow", m_typeFriendYellow);
  GH_BIND_MEMBER("team_chat_yellow", m_teamChatYellow);
  GH_BIND_MEMBER("friend_request_yellow", m_friendRequestYellow);
  GH_BIND_MEMBER("friend_search_yellow", m_friendSearchYellow);
  GH_BIND_MEMBER("friend_search_frame", m_friendSearchFrame);
  GH_BIND_MEMBER("friend_number", m_friendNumber);
  GH_BIND_MEMBER("friendDeleteFrame", m_friendDeleteFrame);
  GH_BIND_MEMBER("friend_request_frame", m_friendRequestFrame);
  GH_BIND_MEMBER("friendApply", m_friendApply);
  GH_BIND_MEMBER("friendAccept", m_friendAccept);
  GH_BIND_MEMBER("type_apply_yellow", m_typeApplyYellow);
  GH_BIND_MEMBER("type_wait_yellow", m_typeWaitYellow);
  GH_BIND_MEMBER("friendMenu", m_friendMenu);
  GH_BIND_MEMBER("friendSearchMenu", m_friendSearchMenu);
  GH_BIND_MEMBER("type_system_yellow", m_typeSystemYellow);
  GH_BIND_MEMBER("type_level_yellow", m_typeLevelYellow);
  GH_BIND_MEMBER("type_name_yellow", m_typeNameYellow);
  GH_BIND_MEMBER("iconFriendQuest", m_iconFriendQuest);
  GH_BIND_MEMBER("iconFriendAccept", m_iconFriendAccept);

  bindMenuHandler("friendList", STAGE_SEL_NOTIFY(Friend::firendListCallback));
  bindMenuHandler("friendRequest", STAGE_SEL_NOTIFY(Friend::requestAffirmCallback));
  bindMenuHandler("friendSearch", STAGE_SEL_NOTIFY(Friend::searchCallback));
  bindMenuHandler("makeTeam", STAGE_SEL_NOTIFY(Friend::teamChatCallback));
  bindMenuHandler("friendApply", STAGE_SEL_NOTIFY(Friend::applyButtonCallback));
  bindMenuHandler("friendAccept", STAGE_SEL_NOTIFY(Friend::requestButtonCallback));
  bindMenuHandler("system_search", STAGE_SEL_NOTIFY(Friend::systemSearchCallBack));
  bindMenuHandler("level_search", STAGE_SEL_NOTIFY(Friend::levelSearchCallBack));
  bindMenuHandler("name_search", STAGE_SEL_NOTIFY(Friend::nameSearchCallBack));
  bindMenuHandler("button_search", STAGE_SEL_NOTIFY(Friend::requestFriendSearch));
  bindMenuHandler("buttonYes", STAGE_SEL_NOTIFY(Friend::deleteButtonCallback));
  bindMenuHandler("buttonNo", STAGE_SEL_NOTIFY(Friend::deleteCancelCallback));

  // Read once here and used for the moved header, the search box and the list heights, which must
  // all agree on the same layout.
  m_yOffset = tallLayoutOffset();
  m_gameManager->setCurrentView(this);
  m_gameManager->m_viewType = kViewFriendList;
  // Starts hidden; setDeleteFrame and getFriendDetailCallBack are what show it.
  m_dimmer = TouchLayer::create();
  addChild(m_dimmer.get(), kDimmerZ);
  m_dimmer->setShown(false);
  // Searches, friend management and details are heard here. The friend and request lists are not:
  // they come in through friendListArrived.
  observe(&Friend::confirmSearchCallBack);
  observe(&Friend::sendManagedFriendCallBack);
  observe(&Friend::getFriendDetailCallBack);
  // Needed for update, which calls pumpReplies on each frame.
  scheduleUpdate();
  // Covers the screen until the first list has been built; addFriendList lowers it.
  if (NewWorkConnection* overlay = m_gameManager->getConnectWaitingViewInit()) {
    addChild(overlay, 99);
    overlay->setNetWorkConnection(1);
  }
  m_placeholder = lastStringFileText("pleaseInput");
  setStageSettings(GAME_SCENE_FRIENDS, kScreenCode, kKeepViewType);
  return true;
}

void Friend::onStageEntered() {
  // The file is laid out for the short layout: on the tall one what stands above the lists moves up.
  if (m_yOffset > 0) {
    stage::Node* above[] = {
        m_friendMenu.get(),          m_typeFriendYellow.get(),   m_teamChatYellow.get(),
        m_friendRequestYellow.get(), m_friendSearchYellow.get(), m_friendNumber.get(),
        m_iconFriendQuest.get(),     m_friendRequestFrame.get(), m_friendSearchFrame.get()};
    for (stage::Node* node : above)
      if (node != nullptr) node->setPositionY(node->getPositionY() + m_yOffset);
  }
  // Collected anew on each entry, since onExit empties it; setLabelVisiable lights one of these
  // and darkens the others.
  m_highlights.clear();
  for (const auto* highlight :
       {&m_typeFriendYellow, &m_teamChatYellow, &m_friendRequestYellow, &m_friendSearchYellow})
    if (*highlight) m_highlights.pushBack(highlight->get());
  // Both badges start hidden and come back only when the game manager already knows of waiting
  // requests.
  showBadges(false);
  setShown(m_typeFriendYellow, true);
  if (m_friendMenu) m_friendMenu->setTouchPriority(1);
  if (m_gameManager->m_requestedRet > 0) showBadges(true);
  const playInfo& player = m_gameManager->m_playerInfo;
  // A first count from the table already held, replaced by the count of the reply when the list
  // arrives.
  setFriendNumber(static_cast<int>(m_gameManager->m_friendTable.size()), player.maxFriendNum);
  if (MessageCenter* centre = m_gameManager->getMessageCenter()) centre->getFriendList(player.uid, 0);
}

void Friend::onExit() {
  // Keeps the screen alive until the base class has finished, even if the removals drop other
  // references.
  stage::RefPtr<Friend> keep(this);
  removeFriendList();
  m_highlights.clear();
  m_records.clear();
  GameScreen::onExit();
}

void Friend::update(float) {
  pumpReplies();
}

void Friend::showBadges(bool shown) {
  setShown(m_iconFriendQuest, shown);
  setShown(m_iconFriendAccept, shown);
}

// ---- the labels and panels

void Friend::setFriendNumber(int count, int limit) {
  if (m_friendNumber) m_friendNumber->setString(pairText(count, limit));
}

void Friend::setLabelVisiable(stage::Sprite* highlight, stage::MenuItem* tabItem) {
  // The old tab is enabled before the new one is disabled. When both are the same item, as when a
  // friend list arrives on the friends tab, the other order would leave the selected tab
  // pressable.
  if (m_selectedTab) m_selectedTab->setEnabled(true);
  if (tabItem != nullptr) tabItem->setEnabled(false);
  m_selectedTab = tabItem;
  // Each tab change closes the search frame, so searchCallback must show it again after this call.
  setShown(m_friendSearchFrame, false);
  for (stage::Sprite* sprite : m_highlights) sprite->setVisible(sprite == highlight);
}

void Friend::setApplyRequestButton(bool requests) {
  // The view in use has its highlight shown and its button disabled. With requests true the wait
  // highlight is on and only the apply button can be pressed; with false it is the reverse.
  setShown(m_typeApplyYellow, !requests);
  setUsable(m_friendApply, requests);
  setShown(m_typeWaitYellow, requests);
  setUsable(m_friendAccept, !requests);
}

void Friend::setDeleteFrame(bool visible, int friendId) {
  if (m_friendDeleteFrame) {
    m_friendDeleteFrame->setVisible(visible);
    m_friendDeleteFrame->setZOrder(100);
  }
  // Remembers whom the yes button will delete; closing the frame passes 0 and so forgets the
  // friend.
  m_pendingDeleteId = friendId;
  if (m_dimmer) m_dimmer->setShown(visible);
}

// ---- the tabs

void Friend::askForList(int kind) {
  // The request types are 0 for friends and 1 and 2 for the two request lists; the reply carries
  // the type back, and friendListArrived sorts by it.
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->getFriendList(m_gameManager->m_playerInfo.uid, kind);
  showWaitingOverlay(true);
}

void Friend::hideSearchBox() {
  // The box is made on the first visit to the search tab, so the other tabs may call this before
  // it exists.
  if (!m_searchBox) return;
  m_searchBox->setEnabled(false);
  m_searchBox->setVisible(false);
}

void Friend::markFriendsTab() {
  m_gameManager->m_viewType = kViewFriendList;
  setLabelVisiable(m_typeFriendYellow.get(), m_friendList.get());
}

void Friend::firendListCallback(stage::Ref*) {
  playButtonSound();
  askForList(0);
  hideSearchBox();
  markFriendsTab();
}

void Friend::requestAffirmCallback(stage::Ref*) {
  playButtonSound();
  // Moves the shared view type off the friend list before the request goes out; markFriendsTab
  // sets it back.
  m_gameManager->m_viewType = kViewOtherTab;
  askForList(1);
  setLabelVisiable(m_friendRequestYellow.get(), m_friendApplyQuest.get());
  setApplyRequestButton(false);
  hideSearchBox();
}

void Friend::applyButtonCallback(stage::Ref*) {
  playButtonSound();
  askForList(1);
  setApplyRequestButton(false);
}

void Friend::requestButtonCallback(stage::Ref*) {
  playButtonSound();
  // Type 2 is the list of requests made to the player, the one whose last answer switches the
  // badges off.
  askForList(2);
  setApplyRequestButton(true);
}

void Friend::teamChatCallback(stage::Ref*) {
  playButtonSound();
}

void Friend::searchCallback(stage::Ref*) {
  playButtonSound();
  setShown(m_friendRequestFrame, false);
  // Only hidden, not removed: the search reply takes the old list down before it builds its own.
  if (m_list) m_list->setVisible(false);
  m_gameManager->m_viewType = kViewOtherTab;
  setLabelVisiable(m_friendSearchYellow.get(), m_friendSearch.get());
  // Has to follow setLabelVisiable, which hides this frame.
  setShown(m_friendSearchFrame, true);
  if (!m_searchBox) {
    m_searchBox =
        stage::EditBox::create(stage::Size(414, 58), stage::Scale9Sprite::create("frame_friend_search.png"));
    m_searchBox->setName("searchBox");
    m_searchBox->setFontColor(stage::Color3B(0, 0, 0));
    m_searchBox->setPlaceHolder(m_placeholder);
    m_searchBox->setText("");
    m_searchBox->setMaxLength(20);
    m_searchBox->setReturnType(stage::KeyboardReturnType::Send);
    m_searchBox->setDelegate(this);
    // The box is created in code, so it gets the tall-layout offset here and not with the nodes
    // moved in onStageEntered.
    m_searchBox->setPosition(258, 663 + m_yOffset);
    m_searchBox->setFontSize(30);
    m_searchBox->setVisible(false);
    addChild(m_searchBox.get());
  } else {
    m_searchBox->setEnabled(true);
    m_searchBox->setVisible(true);
  }
  // No type is marked yet and all three buttons can be pressed, but the type is already 0, so the
  // search button runs a system search.
  m_searchType = 0;
  for (int tag : {1, 2, 3})
    if (stage::MenuItem* button = searchTypeButton(m_friendSearchMenu, tag)) button->setEnabled(true);
  setShown(m_typeSystemYellow, false);
  setShown(m_typeLevelYellow, false);
  setShown(m_typeNameYellow, false);
}

void Friend::chooseSearchType(int type, stage::Sprite* highlight) {
  // Button tags are one above the type: type 1 disables the button of tag 2 and enables those of
  // tags 1 and 3.
  for (int tag : {1, 2, 3})
    if (stage::MenuItem* button = searchTypeButton(m_friendSearchMenu, tag))
      button->setEnabled(tag != type + 1);
  for (const auto* sprite : {&m_typeSystemYellow, &m_typeLevelYellow, &m_typeNameYellow})
    setShown(*sprite, sprite->get() == highlight);
  m_searchType = type;
}

void Friend::systemSearchCallBack(stage::Ref*) {
  playButtonSound();
  chooseSearchType(0, m_typeSystemYellow.get());
  if (m_searchBox) m_searchBox->setVisible(false);
  // A system search needs no text, so it is sent at once; -1 and the empty name fill the unused
  // level and name.
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->searchFriend(m_gameManager->m_playerInfo.uid, 0, -1, std::string());
  showWaitingOverlay(true);
}

void Friend::levelSearchCallBack(stage::Ref*) {
  playButtonSound();
  chooseSearchType(1, m_typeLevelYellow.get());
  if (!m_searchBox) return;
  m_searchBox->setPlaceHolder(m_placeholder);
  m_searchBox->setText("");
  m_searchBox->setVisible(true);
  // The keyboard is numeric because requestFriendSearch turns this text into a level.
  m_searchBox->setInputMode(stage::EditBoxInputMode::Numeric);
}

void Friend::nameSearchCallBack(stage::Ref*) {
  playButtonSound();
  chooseSearchType(2, m_typeNameYellow.get());
  if (!m_searchBox) return;
  m_searchBox->setPlaceHolder(m_placeholder);
  m_searchBox->setText("");
  m_searchBox->setVisible(true);
  // A name may hold letters, so the numeric mode a level search may have set is replaced.
  m_searchBox->setInputMode(stage::EditBoxInputMode::SingleLine);
}

void Friend::requestFriendSearch(stage::Ref*) {
  playButtonSound();
  stage::log("search type: %d", m_searchType);
  // Without a box the text is empty, which a level search reads as level 0.
  const std::string text = m_searchBox ? m_searchBox->getText() : std::string();
  const int uid = m_gameManager->m_playerInfo.uid;
  if (MessageCenter* centre = m_gameManager->getMessageCenter()) {
    // Each type fills just its own argument: type 1 with "25" sends level 25 and no name, type 2
    // sends level -1 and the typed name.
    if (m_searchType == 0) {
      centre->searchFriend(uid, 0, -1, std::string());
    } else if (m_searchType == 1) {
      centre->searchFriend(uid, 1, levelOfText(text), std::string());
    } else if (m_searchType == 2) {
      centre->searchFriend(uid, 2, -1, text);
    }
  }
  showWaitingOverlay(true);
}

// ---- the delete

void Friend::deleteButtonCallback(stage::Ref*) {
  playButtonSound();
  // The id must be sent before the frame closes below, because closing it resets m_pendingDeleteId
  // to 0. Action 1 is the removal, which the reply returns as its request type.
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->sendManagerFriendInfo(m_gameManager->m_playerInfo.uid, m_pendingDeleteId, 1);
  showWaitingOverlay(true);
  setDeleteFrame(false, 0);
}

void Friend::deleteCancelCallback(stage::Ref*) {
  playButtonSound();
  setDeleteFrame(false, 0);
}

// ---- the lists

void Friend::fillRecords(const GH::GetFriendBag_res& reply) {
  // The records of the last request or search are dropped first, so the two never mix in one list.
  m_records.clear();
  for (const GH::FriendProperties& entry : readUpTo(reply.frienddata(), kMaxListedFriends, "friend rows"))
    m_records.set(entry.friendid(), FriendInfo::ofFriendsScreenList(entry));
}

void Friend::friendListArrived(const GH::GetFriendBag_res& reply) {
  const int kind = reply.requesttype();
  // For friends the reply gives only the count here; the rows are read from the shared friend
  // table. The request types bring their rows in the reply itself.
  if (kind == 0) {
    setFriendNumber(reply.frienddata_size(), m_gameManager->m_playerInfo.maxFriendNum);
    markFriendsTab();
  } else {
    fillRecords(reply);
  }
  // The old list must go first, because addFriendList returns at once while one exists. The type
  // then becomes the list kind, so type 2 builds kind -2.
  removeFriendList();
  addFriendList(-kind);
}

void Friend::friendMessageArrived(int friendId) {
  // Lists of negative kind hold requests or search results, where a chat message has no row to
  // mark.
  if (m_list && m_list->getListKind() >= 0) m_list->getMessage(friendId);
}

void Friend::addFriendList(int kind) {
  if (m_list) return;
  m_list = FriendList::create();
  addChild(m_list.get());
  if (kind == kFriendListKind) {
    m_list->setTableSize(kTableWidth, 650 + m_yOffset);
    int rowKind = 0;
    for (const auto& [id, f] : m_gameManager->m_friendTable) {
      // Friend rows alternate between kinds 0 and 1 down the list; both are non-negative, unlike
      // the rows of requests and results. The last argument, the time of application, is 0 because
      // friends have none.
      m_list->addCell(f->friendId, f->hasMessage, f->headIconName, f->name, f->level, f->leftTime, rowKind,
                      f->mainCardId, 0);
      rowKind = 1 - rowKind;
    }
  } else {
    const bool search = kind == kSearchResultKind;
    // removeFriendList hid this frame, so it is shown again, but only for the request lists.
    if (!search) setShown(m_friendRequestFrame, true);
    // The viewport is 509 high for results and 575 for requests, each made taller by the layout
    // offset: with an offset of 176 a result list is 685 high.
    m_list->setTableSize(kTableWidth, (search ? 509 : 575) + m_yOffset);
    for (const auto& [id, f] : m_records) {
      m_list->addCell(f->friendId, f->hasMessage, f->headIconName, f->name, f->level, f->leftTime, kind,
                      f->mainCardId, search ? 0 : f->applyTime);
    }
  }
  m_list->setPosition(kListX, kListY);
  m_list->flash();
  // Every list is finished here, so this one call lowers the overlay for friends, requests and
  // searches alike.
  showWaitingOverlay(false);
}

void Friend::removeFriendList() {
  if (m_list) {
    m_list->deleteAllCell();
    m_list->removeFromParent();
    m_list.reset();
  }
  // Done even when no list exists, so that the frame never stays behind without its rows.
  setShown(m_friendRequestFrame, false);
}

// ---- the replies

void Friend::confirmSearchCallBack(const GH::searchFriend_res& reply) {
  stage::log("confirmSearchCallBack");
  // A failed search keeps the list and the records as they were and only lowers the overlay.
  if (reply.ret() < 0) {
    showWaitingOverlay(false);
    return;
  }
  // Finding nobody is not a failure: the server's text is shown and the code below still replaces
  // the old list with an empty one.
  if (reply.friendback_size() == 0)
    m_gameManager->addhint(
        TipsLabel::serverText(reply.content_1(), reply.highlightcontent(), reply.content_2()), nullptr, 0);
  m_records.clear();
  removeFriendList();
  for (const auto& entry : readUpTo(reply.friendback(), kMaxListedFriends, "search results"))
    m_records.set(entry.friendid(), FriendInfo::ofSearch(entry));
  addFriendList(kSearchResultKind);
}

void Friend::sendManagedFriendCallBack(const GH::SendManagedFriendInfo_res& reply) {
  playInfo& player = m_gameManager->m_playerInfo;
  // A refusal changes neither the list nor the counts; the player is told the friend limit
  // instead.
  if (reply.ret() < 0) {
    stage::log("managedFriend Failed~~~");
    m_gameManager->addhint(friendLimitHint(reply.maxnum(), reply.highlightmaxnum()), nullptr, 0);
    showWaitingOverlay(false);
    return;
  }
  if (m_list) {
    // Takes out just the row that was acted on, so no new list has to be requested.
    m_list->deleteCell(reply.friendid());
    m_list->flash();
    // The last request to me answered: nothing waits any more, the badges go off.
    if (m_list->getCellCount() == 0 && m_list->getListKind() == -2) {
      showBadges(false);
      // Cleared before it is passed on, so the player frame is told the same state as the one
      // stored.
      player.requested_ret = 0;
      if (auto* frame = dynamic_cast<PlayerFrameLink*>(m_gameManager->getPlayerInfoView()))
        frame->setMessageState(player.requested_ret);
    }
  }
  m_gameManager->addhint(
      TipsLabel::serverText(reply.content_1(), reply.highlightcontent(), reply.content_2()), nullptr, 0);
  // Type 3 gained a friend and type 1 lost one: from 12 friends they lead to 13 and 11. Other
  // types leave the number alone.
  if (reply.requesttype() == 3) ++player.friendNum;
  if (reply.requesttype() == 1) --player.friendNum;
  showWaitingOverlay(false);
  // Comes after both adjustments, so the label shows the new number.
  setFriendNumber(player.friendNum, player.maxFriendNum);
}

void Friend::getFriendDetailCallBack(const GH::FriendDetail_res& reply) {
  showWaitingOverlay(false);
  // Places the popup 50 above the middle of the screen: a height of 960 gives 530.
  const float y = getContentSize().height / 2 + 50;
  // The dimmer appears only when a popup was really opened; otherwise it would lie over the screen
  // with nothing in front of it.
  if (showFriendDetail(reply, this, kPopupZ, stage::Point(320, y), this) != nullptr && m_dimmer)
    m_dimmer->setShown(true);
}

// ---- the edit box

void Friend::onEditingBegan(stage::EditBox*) {
  // The edit events are only logged; the text is read from the box when the search button is
  // pressed.
  stage::log("editBoxEditingDidBegin");
}

void Friend::onEditingEnded(stage::EditBox*) {
  stage::log("editBoxEditingDidEnd");
}

void Friend::onEditTextChanged(stage::EditBox*, const std::string&) {
  stage::log("editBoxTextChanged");
}

void Friend::onEditReturn(stage::EditBox*) {
  stage::log("editBoxReturn");
}
