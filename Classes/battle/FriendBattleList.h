#pragma once
// The friend-room list: the battle rooms the player's friends have opened, polled from the server
// eleven times in the first 51 seconds on stage (at 1, 6, ..., 51 s), every reply rebuilding the rows
// (QuestFriend) of the table (BattleList). Joining checks stamina and asks for the room (type 2, the
// friend's id); the room reply enters the battle as quest selection does, but shows the server's hint
// only when it has one, and neither stops the screen's actions nor empties the texture cache.
//
// Scene file "friendBattleList.ccbi" (root class "friendBattleList"). While a join is outstanding a
// room-list reply changes nothing (the overlay stays up, the rows stay); "buttonYes" of the stamina
// dialog sends one purchase until its reply comes. Not reachable in course mode. Main thread only.

#include "battle/BattleList.h"
#include "core/GameScreen.h"
#include "engine/MenuItem.h"

namespace GH {
class getQuestFriend_res;
class createRoomOrJoinRoom_res;
class BuyVitality_res;
}  // namespace GH

class FriendBattleList : public GameScreen {
 public:
  static constexpr int kTableTag = 10;
  static constexpr int kPolls = 11;
  static constexpr float kFirstPoll = 1.0f;
  static constexpr float kPollInterval = 5.0f;

  static FriendBattleList* create() { return createScreen(new FriendBattleList()); }
  const char* kind() const override { return "FriendBattleList"; }

  // --- buttons (each plays "ui_button.mp3")
  void cancelCallback(stage::Ref* sender);
  void buyVitalityCallback(stage::Ref* sender);
  void buyVitalityCancelCallback(stage::Ref* sender);

  // --- called by a row
  // The stamina dialog at z-order 100.
  void vitalityLack();
  // Asks for the room: the waiting overlay, the room type, the request, the selected mission.
  void joinRoom(int roomType, int questId, int friendId);

  // --- replies
  void getFriendQuestCallBack(const GH::getQuestFriend_res& reply);
  void createOrJoinRoomCallBack(const GH::createRoomOrJoinRoom_res& reply);
  void buyVitalityCallBack(const GH::BuyVitality_res& reply);

  // One poll: getQuestFriend_req.
  void getFriendQuest(float dt);
  void update(float dt) override;
  void onExit() override;

  BattleList* getTable() const { return m_table.get(); }
  stage::Node* getQuestFrame() const { return m_questFrame.get(); }
  bool isJoinPending() const { return m_joinPending; }
  bool isBuyingStamina() const { return m_buyingStamina; }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  FriendBattleList() = default;

  stage::RefPtr<stage::Node> m_questFrame;
  stage::RefPtr<stage::MenuItem> m_buttonReturn;
  stage::RefPtr<BattleList> m_table;
  bool m_joinPending = false;
  bool m_buyingStamina = false;
};

using CardBattleListLoader = ScreenLoader<FriendBattleList>;

// The scene factory: the list, the card-detail popup hidden and the player frame.
class CreateBattleListScene : public SceneFactory {
 public:
  void runGotoBattleListView();
};
