#pragma once
// The battle room: up to five players (the local player on seat 2) against up to three enemy cards.
// The server runs the battle; the scene shows the room, lets the owner start it, shows the dealt
// cards, lets the local player drag one card a round onto the table and sends that choice, and plays
// every round report back as a timed sequence (one entry a tick), then reports the end of the
// playback (showEnd_req). Waves, players who join later, the treasure and the exit come from the
// server too. Around the cards: bets, SP skills, shouts and revives.
//
// Scene file "dungeonFight.ccbi" (root class "dungeonFight"), entered only through GotoGameSceneView.
// In "dungeonFight.ccbi", `buttonMenu` holds the start, bet and shout buttons, `dungeonMenu` the
// panel, help and exit buttons, `spMenu` the SP button and `shoutMenu` the shout panel's buttons.
//
// Every reply handler takes its message, whoever built it: the server's replies come through the
// pump, the first-time course's script (BattleCourse) calls the same handlers with messages it
// builds. The course flag decides what the scene sends and shows, never where a message came from.
//
// The code is split by concern: GameScene.cpp (room, deals, waves, joins, treasure, exit, menus,
// stage), GameScenePlayback.cpp (round reports), GameSceneHand.cpp (hand and table row),
// GameSceneSide.cpp (bets, SP, shouts, revives, player debuffs). Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleCourse.h"
#include "battle/BattleRecords.h"
#include "battle/BattleRules.h"
#include "battle/BossAI.h"
#include "battle/Comrades.h"
#include "battle/FightElementModel.h"
#include "battle/FightMessages.h"
#include "core/BattleEffectTarget.h"
#include "core/ConfigRecords.h"
#include "core/GameCard.h"
#include "core/GameScreen.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ProgressTimer.h"
#include "engine/RefContainers.h"
#include "engine/Sprite.h"

namespace GH {
class sendGameStart_res;
class selectCard_res;
class sendCard_res;
class FightMessage_res;
class getCurrnetRoundBOSSDetail_res;
class someOneJoinIn_res;
class TreasureDrop_res;
class sendExitFight_res;
class sendBet_res;
class sendBarrage_res;
class sendUseSpSkill_res;
class playerRecover_res;
}  // namespace GH

class Barrage;

class GameScene : public GameScreen, public BattleEffectTarget {
 public:
  // Child tags.
  static constexpr int kCountdownBarTag = 33;
  static constexpr int kCountdownClockTag1 = 34;
  static constexpr int kCountdownClockTag2 = 35;
  static constexpr int kDeathPopupTag = 37;
  static constexpr int kSpBarTag = 38;
  static constexpr int kSpIconTag = 44;
  static constexpr int kThinkingTag = 45;
  static constexpr int kThinkingBackdropTag = 46;
  static constexpr int kSpMenuTag = 47;
  static constexpr int kDropIconTags[3] = {50, 51, 53};
  static constexpr int kDeathSignTagBase = 100;
  static constexpr int kAttackerTag = 200;
  static constexpr int kCourseHandTag = 304;
  static constexpr int kPulseTags[3] = {877, 878, 879};
  static constexpr int kCountdownEffectTag1 = 1001;
  static constexpr int kCountdownEffectTag2 = 1002;
  static constexpr int kStaminaBarTag = 10001;
  static constexpr int kExpBarTag = 10002;
  static constexpr int kJoinReminderTag = 10003;
  static constexpr int kDoubleBannerTags[3] = {10004, 10005, 10006};
  static constexpr int kShoutClipTag = 22;
  static constexpr int kShoutPanelTag = 9;
  // The help picture's node name.
  static constexpr const char* kHelpPictureName = "helpPicture";

  static GameScene* create() { return createScreen(new GameScene()); }
  ~GameScene() override;
  const char* kind() const override { return "GameScene"; }

  // --- entry (GotoGameSceneView)
  // The five seat views from the scene file's labels and frames.
  void viewManager();
  // The room set-up: mission and dungeon, frames, stamina, backgrounds, buttons, the waiting state,
  // seats and enemies. `comrades` is emptied.
  void fightSceneInit(int ret, int type, int curStatus, int curRound,
                      stage::RefVector<FightingComrade>& comrades,
                      const stage::RefVector<FightElementModel>* bosses, int bossCount,
                      const stage::RefVector<FightingComrade>& changes, int myCupId);
  void storeStartValues();
  void showDoubleEvent(int doubleEvent);
  void setStpChange(int current, int total);
  void setExpChange(int current, int total);
  void setSpValue(int change);

  // --- replies and pushes (typed: the server's and the course's alike)
  void gameStart_res(const GH::sendGameStart_res& reply);
  void somePreparedPlayingGameCard(const GH::selectCard_res& deal);
  void sendCard_res(const GH::sendCard_res& notice);
  void receiveFightMessage(const GH::FightMessage_res& report);
  void getNextBossInfoRes(const GH::getCurrnetRoundBOSSDetail_res& wave);
  void someOneJoinIn(const GH::someOneJoinIn_res& join);
  void treasureDrop_res(const GH::TreasureDrop_res& treasure);
  void getResultCallBack(const GH::sendExitFight_res& result);
  void noticeBet(const GH::sendBet_res& bet);
  void noticeBarrage(const GH::sendBarrage_res& shout);
  void useSpSkillCallBack(const GH::sendUseSpSkill_res& result);
  void playerRecoverResMessage(const GH::playerRecover_res& reply);

  // --- buttons
  void gameStartCallBack(stage::Ref* sender);
  void homeButtonCallBack(stage::Ref* sender);
  void menuButtonCallBack(stage::Ref* sender);
  void helpButtonCallBack(stage::Ref* sender);
  void helpCloseButtonCallback(stage::Ref* sender);
  void betButtonCallBack(stage::Ref* sender);
  void talkButtonCallBack(stage::Ref* sender);
  void talkCloseCallBack(stage::Ref* sender);
  void talkCharacterCallBack(stage::Ref* sender);
  void spButtonCallback(stage::Ref* sender);

  // --- called by the SP menu and the shout panel (they find the scene by a typed check)
  void setSPState(bool);
  void setSpUseful(bool usable);
  void setSpIdAndPower(int skillId, int consume);
  stage::Point getSpPosition() const;
  void setTalkPage(int page);

  // --- BattleEffectTarget: the flying rewards arrive
  void playGoldIncrease(int amount) override;
  void playEXPIncrease(int amount) override;

  // --- touch (one at a time, priority 2)
  bool onTouchBegan(stage::Touch* touch) override;
  void onTouchMoved(stage::Touch* touch) override;
  void onTouchEnded(stage::Touch* touch) override;

  void update(float dt) override;
  void onExit() override;

  // --- what the scene holds (read by tests, the course and the benchmark)
  bool isCourseMode() const;
  int localUid() const;
  const stage::RefIntMap<FightingComrade>& getComrades() const { return m_comrades; }
  const stage::RefIntMap<BossAI>& getBosses() const { return m_bosses; }
  const stage::RefVector<Comrades>& getSeatViews() const { return m_seatViews; }
  Comrades* seatView(int seat) const { return m_seatViews.at(static_cast<size_t>(seat)); }
  const stage::RefVector<FightElementModel>& getWaveModels() const { return m_waveModels; }
  const stage::RefVector<FightingComrade>& getPendingChanges() const { return m_pendingChanges; }
  const stage::RefVector<GameCard>& getHandCards() const { return m_handCards; }
  const stage::RefVector<GameCard>& getPlayedCards() const { return m_playedCards; }
  const stage::RefVector<messageBase>& getRoundQueue() const { return m_roundQueue; }
  const stage::RefVector<SomeOneGrade>& getLevelUps() const { return m_levelUps; }
  const stage::RefVector<debuffInfoElement>& getPlayerEffects() const { return m_playerEffects; }
  const stage::RefVector<DebuffElement>& getDebuffs() const { return m_debuffs; }
  const stage::RefVector<BarrageElement>& getShoutQueue() const { return m_shoutQueue; }
  int joinedRound() const { return m_joinedRound; }
  int introRunning() const { return m_introRunning; }
  int mayPick() const { return m_mayPick; }
  int hasPlayed() const { return m_hasPlayed; }
  int playbackRunning() const { return m_playbackRunning; }
  int winStatus() const { return m_winStatus; }
  int staminaStep() const { return m_staminaStep; }
  int dropCount() const { return m_dropCount; }
  int betCount() const { return m_betCount; }
  int betThisRound() const { return m_betThisRound; }
  int betMultiplier() const { return m_betMultiplier; }
  int spValue() const { return m_spValue; }
  bool spMenuClosed() const { return m_spMenuClosed != 0; }
  bool spUsable() const { return m_spUsable != 0; }
  bool menuHidden() const { return m_menuHidden != 0; }
  bool helpShown() const { return m_helpShown != 0; }
  int countdownTicks() const { return m_countdownTicks; }
  int nextLevelExp() const { return m_nextLevelExp; }
  MessionModel* getMission() const { return m_mission.get(); }
  BattleCourse* getCourse() const { return m_course.get(); }
  Barrage* getShoutPanel() const;
  stage::MenuItem* getCurrentPageButton() const { return m_currentPageButton.get(); }
  int gameStartRet() const { return m_ret; }
  int roomTypeOfEntry() const { return m_type; }
  // Bound nodes by their scene-file name (null when missing).
  stage::Node* boundNode(const std::string& name) const;
  // The first of the pulses on stage, by tag.
  bool isPulsing() const;

  // --- steps the course and the tests call
  void gameMoveAnimationStop();
  void clientBossInit(const stage::RefVector<FightElementModel>* bosses, int bossCount, int curStatus);
  void cardShuffle();
  void addCountDown();
  void removeCountDown();
  void exitFight();
  void managerDeadRemind(int seat, int flag);
  void bossClean();

  float heightOffset() const { return m_heightOffset; }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  GameScene() = default;

  // ---- GameScene.cpp
  void bindTables();
  // Every enemy view leaves the scene and the enemy lists are emptied.
  void removeBosses();
  void setSeat(Comrades* seat, FightingComrade* player);
  void seatPlayers(stage::RefVector<FightingComrade>& players, int localKey, bool withArrival,
                   const std::vector<int>& previousUids);
  void setFriendIcons();
  void playgo(float);
  void startPulse();
  void stopPulse();
  void showJoinReminder(bool arrival);
  void hideJoinReminder();
  void moveThinkingBubble(int seat);
  void hideThinkingBubble();
  void sendHeartBeatTick(float);
  void exitFightTick(float);
  void setMenuTouch(bool on);
  void sendIfOnline(const std::function<void()>& send);
  void after(float delay, std::function<void()> call);
  int seatOf(int uid) const;
  // A bar-type progress timer of the picture, filling from the left; the scene's bar of that tag.
  void showBar(int tag, const std::string& image, const stage::Point& place, int percent);
  std::string text(int value) const { return std::to_string(value); }

  // ---- GameScenePlayback.cpp
  void analysisFightMessage(float);
  void scheduleNextTick(float seconds);
  void stopTick();
  void playSuperLink(SuperLinkMessage* entry);
  void normalAttackMessageManage(NormalMessage* entry);
  void skillMessageManage(NormalMessage* entry, GameCard* card);
  void enemyAttack(NormalMessage* entry);
  void fightMessageBuffAdd(int buffId, NormalMessage* entry);
  void cardAttackPrepare(GameCard* card, bool skill, int attackerSeat);
  void singleCardAttact(NormalMessage* entry, GameCard* card);
  void hurtLater(BossAI* view, float delay);
  bool isCurrentView(BossAI* view) const;
  int nextPlayerFirstTarget() const;
  void addGoldJump(BossAI* view, int gold, int exp, float delay);
  void addRotationSign(BossAI* view, float delay);
  void removeRotationSign(float);
  void friendLevelUp();
  void addDead();
  void endPlayback();
  void gotoNextRound();
  void newCardsPlayingStart();
  void clearPlayedCards();
  void playEffectAt(int animationId, const stage::Point& point);

  // ---- GameSceneHand.cpp
  void dealHand(const GH::selectCard_res& deal);
  void putDealtTableCards(const GH::selectCard_res& deal);
  void countdownTick(float);
  void recoverTouch();
  void playSelectedCard(GameCard* card, bool send);
  void someOnePlayingCards(GameCard* card, int seat);
  void showCardSorts();
  GameCard* makeBattleCard(int templateId, int bagIndex, int level, int skillLevel, int pokerNumber);
  bool hasLocalDebuff(int effectId) const;

  // ---- GameSceneSide.cpp
  void setBetButton(bool on);
  void betAwardCallBack(int betGold, int betMultiple);
  void payoutRollUp(float);
  void payoutCountDown(float);
  void hidePayoutBanner();
  void setSpButtonUseful(bool on);
  void spLockedByPlay();
  void showNextShout();
  void addDebuff();
  void debuffCountDown();
  void replaceHandCard(const GH::sendUseSpSkill_res& result);

  // ---- scene members
  stage::RefPtr<stage::LabelTTF> m_playerName[5];
  stage::RefPtr<stage::LabelTTF> m_playerLevel[5];
  stage::RefPtr<stage::LabelTTF> m_playerBet[5];
  stage::RefPtr<stage::Sprite> m_framePlayer[5];
  stage::RefPtr<stage::Sprite> m_iconFriend[4];  // seats 0, 1, 3, 4
  stage::RefPtr<stage::MenuItem> m_gameStart;
  stage::RefPtr<stage::Menu> m_buttonMenu;
  stage::RefPtr<stage::Sprite> m_actionBackground1;
  stage::RefPtr<stage::Sprite> m_actionBackground2;
  stage::RefPtr<stage::Sprite> m_dungeonFrame;
  stage::RefPtr<stage::LabelTTF> m_dungeonName;
  stage::RefPtr<stage::LabelTTF> m_questName;
  stage::RefPtr<stage::Sprite> m_frameColour[4];  // frameBlue, frameRed, frameGreen, frameYellow
  stage::RefPtr<stage::LabelTTF> m_playerMoney;
  stage::RefPtr<stage::LabelTTF> m_playerExp;
  stage::RefPtr<stage::LabelTTF> m_playerStp;
  stage::RefPtr<stage::LabelTTF> m_getCardCount;
  stage::RefPtr<stage::Sprite> m_frameMenu;
  stage::RefPtr<stage::Sprite> m_blueBackground;
  stage::RefPtr<stage::MenuItem> m_buttonBet;
  stage::RefPtr<stage::Sprite> m_frameWin;
  stage::RefPtr<stage::LabelTTF> m_winNumber;
  stage::RefPtr<stage::Sprite> m_frameGold;
  stage::RefPtr<stage::MenuItem> m_buttonShout;
  stage::RefPtr<stage::MenuItem> m_buttonClose;
  stage::RefPtr<stage::Sprite> m_frameShout;
  stage::RefPtr<stage::LabelTTF> m_pageNumber;
  stage::RefPtr<stage::Sprite> m_yellowPoint;
  stage::RefPtr<stage::MenuItem> m_buttonTeam[5];
  stage::RefPtr<stage::Menu> m_spMenu;
  stage::RefPtr<stage::MenuItem> m_buttonSpecial;
  stage::RefPtr<stage::Sprite> m_typeSpLight;
  stage::RefPtr<stage::Sprite> m_typeSpDark;
  stage::RefPtr<stage::Sprite> m_frameSp;
  stage::RefPtr<stage::LabelTTF> m_spNumber;
  stage::RefPtr<stage::Sprite> m_spSuccess;
  stage::RefPtr<stage::Menu> m_shoutMenu;
  stage::RefPtr<stage::Menu> m_dungeonMenu;

  // ---- state
  float m_heightOffset = 0;
  stage::RefIntMap<FightingComrade> m_comrades;  // uid -> player
  stage::RefIntMap<BossAI> m_bosses;             // enemy index -> view
  stage::RefVector<BossAI> m_bossList;
  stage::RefVector<Comrades> m_seatViews;
  stage::RefVector<FightElementModel> m_waveModels;
  stage::RefVector<FightingComrade> m_pendingChanges;
  stage::RefVector<GameCard> m_handCards;
  stage::RefVector<GameCard> m_playedCards;
  stage::RefVector<messageBase> m_roundQueue;
  stage::RefVector<SomeOneGrade> m_levelUps;
  stage::RefVector<debuffInfoElement> m_playerEffects;
  bool m_playerEffectsShown = false;
  stage::RefVector<BarrageElement> m_shoutQueue;
  stage::RefVector<DebuffElement> m_debuffs;
  int m_joinedRound = -1;
  int m_introRunning = 0;
  int m_mayPick = -1;
  int m_hasPlayed = 0;
  unsigned char m_playbackRunning = 0;
  int m_winStatus = 0;
  int m_staminaStep = 0;
  int m_dropCount = 0;
  int m_startLevel = 0;
  int m_startGold = 0;
  int m_startFriendPoints = 0;
  unsigned char m_treasureKind2 = 0;
  int m_halfSpMinutes = 0;
  unsigned char m_menuHidden = 1;
  unsigned char m_helpShown = 0;
  stage::RefPtr<GameCard> m_selectedCard;
  stage::Point m_dragOffset;
  stage::Point m_dragStart;
  bool m_verticalOnly = false;
  int m_countdownTicks = 0;
  float m_shoutClock = 0;
  int m_ret = 0;
  int m_type = 0;
  int m_nextLevelExp = -1;  // from the local player's latest level-up; -1 none
  stage::RefPtr<MessionModel> m_mission;
  stage::RefPtr<DungeonModel> m_dungeon;
  int m_superLinkEffect = 0;
  int m_skillAnimation = -1;
  stage::RefPtr<stage::Node> m_thinking;
  stage::RefPtr<stage::Node> m_thinkingBackdrop;
  stage::RefPtr<stage::Sprite> m_helpPicture;
  std::unique_ptr<BattleCourse> m_course;

  // bets, SP, shouts
  int m_betCount = 0;
  unsigned char m_betThisRound = 0;
  int m_betMultiplier = 1;
  int m_payoutLeft = 0;
  int m_payout = 0;
  int m_betShown = 0;
  PayoutRoll m_betRoll;
  PayoutRoll m_goldRoll;
  int m_spValue = 0;
  bool m_spBarMade = false;
  unsigned char m_spMenuClosed = 1;
  unsigned char m_spUsable = 1;
  std::vector<std::string> m_phrases;
  stage::RefPtr<stage::MenuItem> m_currentPageButton;
};

// The battle's scene factory: fills the start values, then builds the room.
class GotoGameSceneView : public SceneFactory {
 public:
  int cur_stp = 0;
  int total_stP = 0;
  int cur_exp = 0;
  int total_exp = 0;
  int cur_SP = 0;
  int total_sp = 0;  // not read
  int gold = 0;      // not read

  virtual void gotoGameSceneView(int ret, int type, int curStatus, int curRound,
                                 stage::RefVector<FightingComrade>& comrades,
                                 const stage::RefVector<FightElementModel>* bosses, int bossCount,
                                 const stage::RefVector<FightingComrade>& changes, int myCupId,
                                 int doubleEvent);
  // The scene it built (null when the scene file gave none).
  GameScene* getGameScene() const { return m_scene.get(); }

 private:
  stage::RefPtr<GameScene> m_scene;
};

using GameSceneLoader = ScreenLoader<GameScene>;
