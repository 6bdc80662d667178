#pragma once
// One battle room a friend has opened, a row of the friend-room list: the dungeon and mission, the
// friend's name and picture, the players, the stamina cost, the waves, the mission's stars, the event
// icon and the join button (enabled only when the room can be joined). Scene file "questFriend.ccbi"
// (root class "questFriend"); the row is named "room<friendId>" for the rig and the desktop host.
//
// The join button ("joinBattle") checks stamina and has its list ask for the room (type 2, the
// friend's id) or open the stamina dialog.

#include <string>

#include "core/GameScreen.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

class FriendBattleList;

class QuestFriend : public GameScreen {
 public:
  static QuestFriend* create() { return createScreen(new QuestFriend()); }
  const char* kind() const override { return "QuestFriend"; }

  // Fills the row from one room entry. False (the row is not to be listed, a log line) when the room
  // type is not 1 to 4, or the mission or the dungeon of its star has no record.
  bool initData(int questId, const std::string& name, int round, int friendCount, int friendId,
                int isAvailable, int vitality, int mainCardId, int roomType, int roomEvent);
  // The list that asks for the room (not owned; null: the button does nothing).
  void setList(FriendBattleList* list) { m_list = list; }

  void joinCallback(stage::Ref* sender);

  int getQuestId() const { return m_questId; }
  int getFriendId() const { return m_friendId; }
  int getRoomType() const { return m_roomType; }
  stage::MenuItem* getJoinButton() const { return m_buttonJoin.get(); }
  stage::Sprite* getEventIcon() const { return m_eventIcon.get(); }
  stage::Sprite* getPicture() const { return m_picture.get(); }

 protected:
  bool init() override;

 private:
  QuestFriend() = default;

  FriendBattleList* m_list = nullptr;
  int m_questId = -1;
  int m_friendId = -1;
  int m_roomType = 0;
  stage::RefPtr<stage::Sprite> m_eventIcon;
  stage::RefPtr<stage::Sprite> m_picture;
  stage::RefPtr<stage::LabelTTF> m_questName;
  stage::RefPtr<stage::LabelTTF> m_friendName;
  stage::RefPtr<stage::LabelTTF> m_dungeonName;
  stage::RefPtr<stage::LabelTTF> m_playerNumber;
  stage::RefPtr<stage::LabelTTF> m_questCost;
  stage::RefPtr<stage::LabelTTF> m_waveNumber;
  stage::RefPtr<stage::MenuItem> m_buttonJoin;
};

using CardQuestFriendLoader = ScreenLoader<QuestFriend>;

class CreateQuestFriendItem {
 public:
  // A new room row read from its file (null, logged, when the file gives none).
  static QuestFriend* createQuestFriendItem();
};
