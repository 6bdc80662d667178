#pragma once
// The client's process-wide state. Made by the first getInstance() (which runs init) and kept for the
// whole process: the player record, the owned cards with their bag tables and the card team, the
// configuration tables and the text table, the one MessageCenter, the shared views that move from
// scene to scene, and the small integers through which the screens tell each other what they do.
//
// Bag invariants: the bag cell table, the bag card table (both keyed by the cell's bagIndex) and the
// bag card list hold the same cards; a card in the team has teamPosition equal to its index in the
// team list and wears the "InTeam.png" badge. Bag cards are destroyed explicitly (destoryCards,
// gameCardRefreshed), and a destroyed card is let go of by every list here and by the bag grid.
//
// When it is made it installs itself on MessageCenter as the game state (user id, room type, view
// type) and as the route of the friend traffic, which it hands on to the current view: the friends
// screen's lists and its new-message notices to the friends screen (FriendsScreenLink), the chat's
// notices to the chat (ChatLink), each only while that screen is the current view; the home's list,
// while the home is on stage, to the current view when it takes it (a view that implements
// FriendTrafficRoute). Main thread only.

#include <map>
#include <set>
#include <string>

#include "core/CardBagCell.h"
#include "core/ConfigRecords.h"
#include "core/ConfigTables.h"
#include "core/FriendInfo.h"
#include "core/GameCard.h"
#include "core/GameConfig.h"
#include "core/PlayInfo.h"
#include "engine/Layer.h"
#include "engine/RefContainers.h"
#include "engine/Sprite.h"
#include "net/GameStateLink.h"

class CardGridLink;
class ManagerHelper;
class MessageCenter;
class NewWorkConnection;

// The game state that is not a configuration table, with the defaults a new process has: the player
// record, the owned cards and the card screens' lists, the small integers the screens share, the
// start-up flags, the social and home values, the shared views, the current view and the course's
// guide layer and hand. GameManager is one; GameManager::restoreDefaults() puts every member back at
// once, so that a member added here is reset with the rest.
class GameSessionState {
 public:
  // The player and the cards they own
  playInfo m_playerInfo;
  stage::RefVector<GameCard> m_teamList;         // the card team in slot order; slot 0 the leader
  stage::RefIntMap<CardBagCell> m_bagCellTable;  // bag index -> every owned card's record
  stage::RefIntMap<GameCard> m_bagCardTable;     // bag index -> every owned card's displayable card
  stage::RefVector<GameCard> m_bagCardList;      // every owned card, in arrival order
  stage::RefVector<SpSkill> m_ownSpSlots;        // equipped SP skills; an empty slot has id -1

  // What the card screens work on
  stage::RefVector<GameCard> m_selectionList;        // cards picked in the shared bag
  stage::RefVector<GameCard> m_currentCardList;      // its first card is the card being worked on
  stage::RefVector<stage::Node> m_darkenedCellList;  // grid cells of the strengthen base
  stage::RefVector<GameCard> m_materialBackupList;   // the strengthen materials confirmed last
  int m_sortKey = 1;                                 // the bag grid's sort key
  int m_keepSelectionFlag = -1;                      // 1 keeps the picked cards' badges
  int m_replacedTeamSlot = -1;                       // 0 leader, 1 to 12 members

  // The home's screen code (m_screenCode below).
  static constexpr int kHomeScreenCode = 0;

  // Small integers the screens share
  int m_viewType = 0;     // 0-10 bag modes, 11 quests/draws/results, 12 chat, 13 friend list, -1 home
  int m_screenCode = -1;  // home 0, team 2, strengthen 3, bag 4, draw 5, friends 6, book 7, SP 8, evolution 9
  int m_roomType = 1;     // 1 normal, 2 hero, 3 event quests, 4 event dungeons
  int m_battleMode = 0;   // 1 single, 0 host a room
  int m_selectedMissionId = -1;
  int m_missionStar = 1;  // also the battle's bet unit
  int m_chatPartnerId = 1;
  int m_revivesUsed = -1;  // the battle scene sets 0 when it starts

  // Start-up flags
  unsigned char m_loginAwardPending = 1;  // cleared when loginaward_ret of Connection_res is 0
  unsigned char m_dailyGiftPending = 1;   // cleared when accumulateDays of Connection_res is below 1
  int m_playerExisted = -1;               // 1 when CreatePlayer_res said the account had a player
  int m_courseFlag = 0;                   // createPlayer of Connection_res; 0: course mode
  int m_deviceUserId = -1;                // the user system's "osuserid" ("udid"), sent as UDID
  // The first-time course is running (the player has not finished it).
  bool isCourseMode() const { return m_courseFlag == 0; }

  // Social and home
  stage::RefIntMap<FriendInfo> m_friendTable;  // friend id -> the friend list's records
  stage::RefVector<stage::Ref> m_chatMessageList;
  stage::RefPtr<stage::Node> m_bulletinNode;  // the home's bulletin board, kept between visits
  int m_questRet = 0;                         // home counters from UpdateIndex_res
  int m_requestedRet = 0;
  int m_missionRet = 0;
  int m_everydayMissionRet = 0;
  int m_halfSpMinutes = 0;
  int m_claimableAchievements = 0;

  // Pictures that a table or a reply names with an empty name, each logged once (ScreenHelpers.h).
  std::set<std::string> m_missingPictures;

 protected:
  // Shared views and the screen on stage
  stage::RefPtr<stage::Layer> m_playerInfoView;
  stage::RefPtr<stage::Layer> m_cardBagView;
  stage::RefPtr<stage::Layer> m_cardInfoView;
  stage::RefPtr<stage::LayerColor> m_blackLayerView;
  stage::RefPtr<NewWorkConnection> m_connectWaitingView;
  stage::RefPtr<stage::Layer> m_currentView;

  // The first-time course
  stage::RefPtr<stage::Layer> m_guideLayer;
  stage::RefPtr<stage::Sprite> m_guideHand;
};

class GameManager : public GameStateLink, public FriendTrafficRoute, public GameSessionState {
 public:
  static GameManager* getInstance();

  // Installs this state on MessageCenter, loads the configuration tables (in start-up order), makes
  // the 28 evolution material lists, loads the text table and the card icon sheet. Always true.
  bool init();

  // The first call makes the MessageCenter, which connects to the stored address ("ip", "duan").
  // Later calls reconnect when the connection is down (to the address of the first connection) and
  // start the 15-second tick again, whether or not the reconnection worked.
  void contentserver();
  MessageCenter* getMessageCenter() const { return m_messageCenter.get(); }

  // The game state as a new process has it: every card is destroyed and every member of
  // GameSessionState takes its default; the MessageCenter is let go of (the next contentserver()
  // makes a new one). The configuration tables and the text table stay. Tests call it between runs;
  // a restart of the login chain does not (it only refills the card lists).
  void restoreDefaults();

  // --- the screen on stage
  void setCurrentView(stage::Layer* layer) { m_currentView = layer; }
  stage::Layer* getCurrentView() const { return m_currentView.get(); }

  // --- lookups (null when the table has no record of the id)
  CardsProperties* getCardProperty(int id) const { return m_configTables.card(id); }
  CardSkill* getSkillProperty(int id) const { return m_configTables.skill(id); }
  CardQualityProperties* getQualityProperty(int id) const { return m_configTables.quality(id); }
  const stage::RefIntMap<EvolveConfig>& getCardEvoleConfig() const { return m_evolutionTable; }

  // Mode 1 loads, mode 0 unloads the sprite sheets that "sceneResConfig.json" lists for the screen id.
  void sceneReleaseResource(int id, int mode) const { m_configTables.sceneReleaseResource(id, mode); }
  // Loads "CardIcon.plist" with "CardIcon.png".
  void resourcesLoad() const { ConfigTables::resourcesLoad(); }

  // --- shared views: each maker builds its view once and keeps it; every call takes the view out
  // of its parent (the previous scene) and returns it for the caller's new scene. The getters return
  // the view or null before the first make. The player frame, card bag and card detail are read from
  // "playerinformation.ccbi", "cardbag.ccbi" and "cardview.ccbi" with the loader that the screen
  // subsystem registered under "PlayerInformation", "CardBag" and "cardview" (ScreenLinks); without a
  // registered loader the root is read as a plain layer (its named nodes then bind to nothing).
  stage::Layer* getPlayerInfoInit();  // detached with clean-up
  stage::Layer* getPlayerInfoView() const { return m_playerInfoView.get(); }
  stage::Layer* getCardBagInit();  // detached without clean-up
  stage::Layer* getCardBagView() const { return m_cardBagView.get(); }
  stage::Layer* getCardInfoInit();  // detached with clean-up
  stage::Layer* getCardInfoView() const { return m_cardInfoView.get(); }
  stage::LayerColor* getBalckLayerInit();  // black, opacity 128, the whole screen
  stage::LayerColor* getBlackLayerView() const { return m_blackLayerView.get(); }
  NewWorkConnection* getConnectWaitingViewInit();
  NewWorkConnection* getConnectWaitingView() const { return m_connectWaitingView.get(); }
  // The card bag view's grid, when the bag view exists and has one.
  CardGridLink* getCardGrid() const;

  // --- the bag
  // Adds a new card (a null card is skipped with a log line): its cell and the card under the
  // cell's bagIndex, the card at the end of the bag card list, the material count and evolution list,
  // and a grid cell when the bag view exists. A card already in the bag is not added again; another
  // card under the same bagIndex is destroyed first.
  void cardsAdd(GameCard* card);
  // Removes the card from the bag and destroys it: it leaves every list here and the grid, and its
  // node leaves its parent. Its cell stays in the bag cell table under its old key with bagIndex -1;
  // the material count is not lowered. A team card leaves the team list, the cards behind it moving
  // up one slot.
  void destoryCards(GameCard* card);
  // Destroys the cards of the list one by one, first to last; the list ends empty.
  void destoryCards(stage::RefVector<GameCard>& cards);
  // Before the bag is filled anew (a new login): every card the bag or the team knows is destroyed,
  // then the bag tables and list, the team, the selection, current-card, darkened-cell and material
  // backup lists and the evolution material lists are emptied and the material count set to 0.
  void emptyCardLists();
  // After an evolution: a fresh card made from newCard's cell takes oldCard's place (tables, bag card
  // list, team slot with its badge) and becomes the current card; oldCard is destroyed.
  void gameCardRefreshed(GameCard* newCard, GameCard* oldCard);
  // The evolution materials of key quality_id + breed x 10 (keys 0-6, 10-16, 20-26, 30-36); null for
  // any other key.
  stage::RefVector<GameCard>* evolutionMaterials(int key);

  // --- hints: a 2-second hint added at depth 2000 to the layer (mode 1: at (320, 750), other
  // modes: at (0, 400)); without a layer at the default place on the current view, else on the
  // running scene; with neither it is dropped with a log line.
  void addhint(const std::string& text, stage::Node* layer, int mode);

  // --- the first-time course's guide layer and pointing hand
  // A guide layer from the registered maker (ScreenLinks) becomes the current one, shows the step and
  // goes into the node at depth 999 at the point; nothing but a log line without a maker.
  void addGuideLayer(stage::Node* node, const stage::Point& point, int step);
  // addGuideLayer, then the current guide layer begins its guide (the one kept from before when no
  // new layer was made).
  void enterGuideLayer(stage::Node* node, const stage::Point& point, int step);
  void removeGuideLayer();  // stopped and taken out of its parent; still kept
  void addGuideHand(stage::Node* layer, const stage::Point& point, int mode);
  void setGuideHand(const stage::Point& point);
  void removeGuideHand();
  stage::Layer* getGuideLayer() const { return m_guideLayer.get(); }
  stage::Sprite* getGuideHand() const { return m_guideHand.get(); }

  // --- GameStateLink
  int playerUserId() const override { return m_playerInfo.uid; }
  int roomType() const override { return m_roomType; }
  int viewType() const override { return m_viewType; }

  // --- FriendTrafficRoute
  // The friends screen's lists (kinds 0 to 2): the waiting overlay hidden; a failed list stops with a
  // log line; kind 0 sets the player's friend count; then, only while the friends screen is the
  // current view (FriendsScreenLink, core/FriendLinks.h), kind 0 refills the friend table and the
  // screen builds the list; on any other view the list is dropped with a log line.
  void friendListForFriendsScreen(const GH::GetFriendBag_res& reply) override;
  // The home's list (kind 3): the waiting overlay hidden; on success the player's friend count is
  // the list's length and, while the home is on stage (screen code 0), the friend table is emptied
  // and refilled with the list's records; while the home is on stage the list goes to the current view;
  // then UpdateIndex_req is sent, failed list or not, with the waiting overlay shown only while the
  // home is on stage (elsewhere no summary reply would hide it).
  void friendListForHome(const GH::GetFriendBag_res& reply) override;
  // New-message notices: to the friends screen (view type 13) or the chat (12) when that is the
  // current view; nothing otherwise.
  void friendMessageForFriendList(int friendId) override;
  void friendMessageForChat(int friendId) override;

  // ================= state (the rest is in GameSessionState) =================

  std::map<int, stage::RefVector<GameCard>> m_evolutionMaterialTable;  // see evolutionMaterials()

  // Configuration tables (loaded at creation, never changed) and the text table
  ConfigTables m_configTables;
  stage::RefIntMap<AchievementModel>& m_achievementTable = m_configTables.achievements;
  stage::RefIntMap<AchievementGift>& m_achievementGiftTable = m_configTables.achievementGifts;
  stage::RefIntMap<DungeonModel>& m_dungeonTable = m_configTables.dungeons;
  stage::RefIntMap<MessionModel>& m_normalMissionTable = m_configTables.normalMissions;
  stage::RefIntMap<MessionModel>& m_heroMissionTable = m_configTables.heroMissions;
  stage::RefIntMap<MessionModel>& m_eventMissionTable = m_configTables.eventMissions;
  stage::RefIntMap<CardsProperties>& m_cardTemplateTable = m_configTables.cards;
  stage::RefIntMap<CardQualityProperties>& m_qualityTable = m_configTables.qualities;
  stage::RefIntMap<CardSkill>& m_cardSkillTable = m_configTables.skills;
  stage::RefIntMap<BuffModel>& m_buffTable = m_configTables.buffs;
  stage::RefIntMap<EvolveConfig>& m_evolutionTable = m_configTables.evolutions;
  stage::RefIntMap<SpSkill>& m_spSkillTable = m_configTables.spSkills;
  stage::RefIntMap<AnimationElementModel>& m_animationTable = m_configTables.animations;
  stage::RefIntMap<GameSceneRes>& m_sceneResourceTable = m_configTables.sceneResources;
  stage::RefIntMap<HelpInterfaceElement>& m_helpInterfaceTable = m_configTables.helpInterfaces;
  stage::RefIntMap<HelpFunctionElement>& m_helpFunctionTable = m_configTables.helpFunctions;
  stage::RefIntMap<BuyStoneElement>& m_stoneOfferTable = m_configTables.stoneOffers;
  stage::RefIntMap<MessionElement>& m_dailyTable = m_configTables.dailies;
  stage::RefIntMap<MessionElement>& m_taskTable = m_configTables.tasks;
  stage::RefIntMap<skillImageElement>& m_skillImageTable = m_configTables.skillImages;
  stage::RefPtr<GameConfig> m_textTable;

  // The connection
  stage::RefPtr<MessageCenter> m_messageCenter;
  ManagerHelper* m_heartbeatNode = nullptr;  // the 15-second tick

 private:
  GameManager() = default;
  ~GameManager() override;

  stage::Layer* makeSharedView(const char* file, const char* className);
  // Lets go of the card in every list but the bag tables and the team list (which the callers
  // handle), and takes its grid cell out of the grid.
  void forgetCard(GameCard* card);
  void leaveTeam(GameCard* card);
  FriendTrafficRoute* currentRoute() const;
  // The friend table emptied and filled with the list's records, each made by `record`.
  void refillFriendTable(const GH::GetFriendBag_res& reply,
                         FriendInfo* (*record)(const GH::FriendProperties&));
};
