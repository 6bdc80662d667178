#pragma once
// Quest selection: the player chooses how to fight (alone, hosting a room for friends, or joining a
// friend's room), then a dungeon and a mission of it (the list layer QuestChooseLayer), sees a preview
// of the mission with the cards it can drop, and confirms it: the screen checks stamina, offers
// stamina, double experience and half-cost SP, asks the server for the battle room and, on the reply,
// enters the battle.
//
// Scene file "battleQuest.ccbi" (root class "battleQuest") with the timelines "buttonSingle",
// "buttonFriend", "buttonFound", "singleReturn", "foundReturn" and "friendReturn". The rows of the
// list belong to this screen.
//
// In course mode (GameManager's course flag 0) the screen talks to no server: it builds the dungeon
// and room replies itself and hands them to the same handlers the server's replies reach (the list
// layer does so for the mission and preview replies), and the guide shows its steps 5 to 7 here.
//
// Every request carries the current room type (the builders add it). Main thread only.

#include <string>

#include "battle/BattleQuestNode.h"
#include "battle/BattleSubQuestNode.h"
#include "battle/QuestChooseLayer.h"
#include "battle/TaskModel.h"
#include "core/ConfigRecords.h"
#include "core/GameCard.h"
#include "core/GameScreen.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/RefContainers.h"
#include "engine/Sprite.h"

namespace GH {
class getDungeonInfo_res;
class getMissionInfo_res;
class getMessionPreview_res;
class createRoomOrJoinRoom_res;
class BuyVitality_res;
class BuyDoubleExp_res;
class BuyHalfSp_res;
}  // namespace GH

class BattleQuest : public GameScreen {
 public:
  static constexpr int kMenuPriority = 29;
  static constexpr int kPreviewTouchPriority = -1;
  static constexpr int kPreviewMenuPriority = -2;
  static constexpr int kWithFriendsTag = 1;  // the with-friends button in modeMenu
  static constexpr int kDialogZ = 100;
  static constexpr int kBossZ = 420;
  // The purchase dialog's tags: what "buttonYes" buys.
  static constexpr int kBuyStamina = 0;
  static constexpr int kBuyDoubleExp = 1;
  static constexpr int kBuyHalfSp = 2;
  static constexpr float kMinute = 60.0f;

  static BattleQuest* create() { return createScreen(new BattleQuest()); }
  ~BattleQuest() override;
  const char* kind() const override { return "BattleQuest"; }

  // --- buttons (each plays "ui_button.mp3" first)
  void singlePlayerCallback(stage::Ref* sender);
  void friendPlayerCallback(stage::Ref* sender);
  void hostQuestWithFriendCallback(stage::Ref* sender);
  void joinQuestWithFriendCallback(stage::Ref* sender);
  void returnCallback(stage::Ref* sender);
  void friendreturnCallback(stage::Ref* sender);
  void questPreviewConfirmCallback(stage::Ref* sender);
  void questPreviewCancelCallback(stage::Ref* sender);
  void buttonDoubleExp(stage::Ref* sender);
  void buttonDoubleSp(stage::Ref* sender);
  void buyVitalityClicked(stage::Ref* sender);
  void buyVitalityCancelCallback(stage::Ref* sender);

  // --- replies (typed: the server's and the course's alike); each hides the waiting overlay
  void initDungeonData(const GH::getDungeonInfo_res& reply);
  // A failed list puts the list back to its dungeons.
  void initMissionData(const GH::getMissionInfo_res& reply);
  // A mission the tables lack shows no preview.
  void messionPreviewCallBack(const GH::getMessionPreview_res& reply);
  // The battle is entered only on success; only then the screen's actions stop and the texture
  // cache is emptied.
  void createOrJoinRoomCallBack(const GH::createRoomOrJoinRoom_res& reply);
  void buyVitalityCallBack(const GH::BuyVitality_res& reply);
  void buyEXPCallBack(const GH::BuyDoubleExp_res& reply);
  void buySPCallBack(const GH::BuyHalfSp_res& reply);

  // The preview of the mission (shown) or none. A new preview takes the old one's cards and boss
  // picture away first; hiding it takes them away too.
  void setPreview(bool show, int missionId);
  // The countdown label (0 double experience, 1 half SP) for the minutes.
  void setTimeString(int which, int minutes);
  // Every minute: the bonuses count down; when neither is left the half-SP minutes of GameManager go
  // to 0 and the timer stops.
  void Timer(float dt);

  // The mission record of a room type (1 normal, 2 hero, 3 and 4 event missions), or null.
  static MessionModel* missionRecordOf(int roomType, int missionId);
  // The course's replies.
  static GH::getDungeonInfo_res courseDungeonReply();
  GH::createRoomOrJoinRoom_res courseRoomReply() const;

  // --- touch (the preview's layer: one at a time, priority -1, swallowing)
  bool onTouchBegan(stage::Touch* touch) override;
  void onTouchMoved(stage::Touch* touch) override;
  void onTouchEnded(stage::Touch* touch) override;
  void update(float dt) override;
  void onExit() override;

  // --- what it holds (the list layer, tests)
  stage::RefVector<BattleQuestNode>& getDungeonRows() { return m_dungeonRows; }
  stage::RefVector<BattleSubQuestNode>& getMissionRows() { return m_missionRows; }
  const stage::RefVector<DungeonModel>& getDungeonRecords() const { return m_dungeonRecords; }
  const stage::RefVector<MessionModel>& getMissionRecords() const { return m_missionRecords; }
  const stage::RefVector<GameCard>& getDropCards() const { return m_dropCards; }
  const stage::RefVector<TaskModel>& getDropTasks() const { return m_dropTasks; }
  stage::Sprite* getBossPicture() const { return m_bossPicture.get(); }
  QuestChooseLayer* getList() const { return m_list.get(); }
  int getDoubleExpMinutes() const { return m_doubleExpMinutes; }
  int getHalfSpMinutes() const { return m_halfSpMinutes; }
  float heightOffset() const { return m_heightOffset; }
  // Bound nodes by their scene-file name (null when missing).
  stage::Node* boundNode(const std::string& name) const;

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  BattleQuest() = default;

  void runTimeline(const char* name);
  void showDungeonsInList();
  void clearPreview();
  void addDropCard(TaskModel* task);
  void openDialog(int tag, const std::string& text);
  void setGuideStep(int step) const;
  // The mission record of the current room type, or null.
  MessionModel* missionRecord(int missionId) const;

  // scene members
  stage::RefPtr<stage::MenuItem> m_returnToMode;
  stage::RefPtr<stage::MenuItem> m_returnToFriend;
  stage::RefPtr<stage::LabelTTF> m_questName;
  stage::RefPtr<stage::LabelTTF> m_questDescription1;
  stage::RefPtr<stage::LabelTTF> m_questDescription2;
  stage::RefPtr<stage::Sprite> m_questView;
  stage::RefPtr<stage::Layer> m_questSelect;
  stage::RefPtr<stage::Layer> m_questFriend;
  stage::RefPtr<stage::Layer> m_questMode;
  stage::RefPtr<stage::Menu> m_questViewMenu;
  stage::RefPtr<stage::Sprite> m_questSingle;
  stage::RefPtr<stage::Sprite> m_questFound;
  stage::RefPtr<stage::Menu> m_modeMenu;
  stage::RefPtr<stage::Menu> m_friendModeMenu;
  stage::RefPtr<stage::Menu> m_questMenu;
  stage::RefPtr<stage::Sprite> m_sceneFrames[4];  // sceneBlue, sceneRed, sceneGreen, sceneYellow
  stage::RefPtr<stage::Sprite> m_iconFriend1;
  stage::RefPtr<stage::Sprite> m_iconFriend2;
  stage::RefPtr<stage::Node> m_questFrame;
  stage::RefPtr<stage::LabelTTF> m_dialogContent;
  stage::RefPtr<stage::Sprite> m_expTimeFrame;
  stage::RefPtr<stage::LabelTTF> m_typeExpTime;
  stage::RefPtr<stage::Sprite> m_spTimeFrame;
  stage::RefPtr<stage::LabelTTF> m_typeSpTime;

  // state
  float m_heightOffset = 0;
  int m_doubleExpMinutes = 0;
  int m_halfSpMinutes = 0;
  stage::RefVector<DungeonModel> m_dungeonRecords;
  stage::RefVector<BattleQuestNode> m_dungeonRows;
  stage::RefVector<MessionModel> m_missionRecords;
  stage::RefVector<BattleSubQuestNode> m_missionRows;
  stage::RefVector<GameCard> m_dropCards;
  stage::RefVector<TaskModel> m_dropTasks;  // in step with m_dropCards
  stage::RefPtr<stage::Sprite> m_bossPicture;
  stage::RefPtr<QuestChooseLayer> m_list;
  bool m_touchMoved = false;
  bool m_buyingStamina = false;  // a stamina purchase waits for its reply
};

using BattleQuestFrameLoader = ScreenLoader<BattleQuest>;

// The scene factory: the screen with the card-detail popup, the waiting overlay and the player frame.
class GotoBattleQuestView : public SceneFactory {
 public:
  virtual void gotoBattleQuestScene();
};
