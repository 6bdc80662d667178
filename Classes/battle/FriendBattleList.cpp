/*
 * Lists the battle rooms of the player's friends, asking the server for them at intervals and
 * rebuilding the rows from each good reply. Rows get a pointer to this list, through which a room
 * can be joined or the dialog for lacking vitality opened. Replies are handled in update, once a
 * frame, and m_joinPending keeps a poll's reply from disturbing a join under way.
 */
#include "battle/FriendBattleList.h"

#include "battle/BattleQuest.h"
#include "battle/QuestViewHelpers.h"
#include "battle/RoomReply.h"
#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "core/ScreenLinks.h"
#include "core/ServerList.h"
#include "core/StringFileTexts.h"
#include "core/TipsLabel.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

namespace {

// The friend rooms open at a time are a handful: the list is read up to this many.
constexpr int kMaxFriendRooms = 100;

}  // namespace

bool FriendBattleList::init() {
  GH_BIND_MEMBER("questFrame", m_questFrame);
  GH_BIND_MEMBER("buttonReturn", m_buttonReturn);
  bindMenuHandler("buttonReturn", STAGE_SEL_NOTIFY(FriendBattleList::cancelCallback));
  bindMenuHandler("buttonYes", STAGE_SEL_NOTIFY(FriendBattleList::buyVitalityCallback));
  bindMenuHandler("buttonNo", STAGE_SEL_NOTIFY(FriendBattleList::buyVitalityCancelCallback));
  observe(&FriendBattleList::getFriendQuestCallBack);
  observe(&FriendBattleList::createOrJoinRoomCallBack);
  observe(&FriendBattleList::buyVitalityCallBack);
  setStageSettings(GAME_SCENE_FRIEND_ROOMS, kNoScreenCode, kKeepViewType);
  m_table = BattleList::create();
  m_table->setPosition(0, 110);
  addChild(m_table.get(), 10, kTableTag);
  scheduleUpdate();
  return true;
}

void FriendBattleList::onStageEntered() {
  // The repeat count leaves out the first run, so kPolls - 1 repeats make kPolls requests in all,
  // the first after kFirstPoll.
  schedule(STAGE_SEL_SCHEDULE(FriendBattleList::getFriendQuest), kPollInterval, kPolls - 1, kFirstPoll);
  if (NewWorkConnection* overlay = m_gameManager->getConnectWaitingViewInit()) {
    addChild(overlay, 99);
    overlay->setNetWorkConnection(1);
  }
}

void FriendBattleList::update(float) {
  pumpReplies();
}

void FriendBattleList::getFriendQuest(float) {
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->getQuestFriend(m_gameManager->m_playerInfo.uid);
}

void FriendBattleList::getFriendQuestCallBack(const GH::getQuestFriend_res& reply) {
  if (m_joinPending) return;  // the join's overlay stays, and so do the rows the player pressed
  showWaitingOverlay(false);
  // The old rows are deleted only after this check, so a failed poll leaves the last good list on
  // show.
  if (reply.ret() < 0) return;
  m_table->deleteAllCell();
  for (const auto& room : readUpTo(reply.frienddata(), kMaxFriendRooms, "friend rooms")) {
    QuestFriend* row = CreateQuestFriendItem::createQuestFriendItem();
    if (row == nullptr) continue;
    // A row that refuses its data is skipped before it reaches the table; the rest of the reply is
    // still listed.
    if (!row->initData(room.questid(), room.name(), room.round(), room.friendcount(), room.friendid(),
                       room.isavailable(), room.vitality(), room.maincardid(), room.roomtype(),
                       room.roomevent()))
      continue;
    row->setList(this);
    m_table->addFriendBattleCell(row);
  }
  m_table->flash();
}

void FriendBattleList::vitalityLack() {
  if (!m_questFrame) return;
  // The label is optional: without it the dialog still opens, with the text it already has.
  if (auto* text = dynamic_cast<stage::LabelTTF*>(m_questFrame->getChildByName("dialogContent")))
    text->setString(lastStringFileText("dialogTipsVitality"));
  m_questFrame->setZOrder(100);
  m_questFrame->setVisible(true);
}

void FriendBattleList::joinRoom(int roomType, int questId, int friendId) {
  showWaitingOverlay(true);
  m_joinPending = true;  // before the request: a reply it brings finds the join outstanding
  m_gameManager->m_roomType = roomType;
  m_gameManager->m_selectedMissionId = questId;
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->sendCreateOrJoinRoomRequest(m_gameManager->m_playerInfo.uid, questId, 2, friendId);
}

void FriendBattleList::createOrJoinRoomCallBack(const GH::createRoomOrJoinRoom_res& reply) {
  // Cleared for a failed join as well, so that later polls can refresh the rows again.
  m_joinPending = false;
  showWaitingOverlay(false);
  // The server's text is shown before the result is checked, so a refused join can still tell the
  // player why.
  if (!reply.content_1().empty())
    m_gameManager->addhint(
        TipsLabel::serverText(reply.content_1(), reply.highlightcontent(), reply.content_2()), nullptr, 0);
  if (reply.ret() < 0) return;
  enterBattleRoom(reply, m_gameManager->m_playerInfo.uid);
}

void FriendBattleList::buyVitalityCallback(stage::Ref*) {
  playButtonSound();
  // Lets one purchase be outstanding at a time: further presses send nothing until a reply, good
  // or bad, clears the flag.
  if (m_buyingStamina) return;
  m_buyingStamina = true;
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->buyVitality(m_gameManager->m_playerInfo.uid);
}

void FriendBattleList::buyVitalityCancelCallback(stage::Ref*) {
  playButtonSound();
  if (m_questFrame) m_questFrame->setVisible(false);
}

void FriendBattleList::buyVitalityCallBack(const GH::BuyVitality_res& reply) {
  m_buyingStamina = false;
  showWaitingOverlay(false);
  // A result of 0 is a failure here, though the room replies accept it. The dialog then stays
  // open, and the player can try again or cancel.
  if (reply.ret() < 1) return;
  refillStamina();
  if (m_questFrame) m_questFrame->setVisible(false);
}

void FriendBattleList::cancelCallback(stage::Ref*) {
  playButtonSound();
  // Disabled at once, so a second press can't build another quest scene while this one is being
  // replaced.
  if (m_buttonReturn) m_buttonReturn->setEnabled(false);
  stage::log("delete");
  SceneFactory::make<GotoBattleQuestView>()->gotoBattleQuestScene();
}

void FriendBattleList::onExit() {
  unschedule(STAGE_SEL_SCHEDULE(FriendBattleList::getFriendQuest));
  // Each row drops its pointer to this list before the screen goes, so a row that outlives it
  // holds null and not a dangling pointer.
  for (stage::Node* row : m_table->getRows())
    if (auto* room = dynamic_cast<QuestFriend*>(row)) room->setList(nullptr);
  GameScreen::onExit();
}

void CreateBattleListScene::runGotoBattleListView() {
  stage::Node* screen =
      readScreen("friendBattleList.ccbi", "friendBattleList", CardBattleListLoader::loader());
  if (screen == nullptr) return;  // logged; the running scene stays
  screen->setVisible(true);
  addScreen(screen, 0);
  addCardDetail(10);
  addPlayerFrame(20);
  show();
}
