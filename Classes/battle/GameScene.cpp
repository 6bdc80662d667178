// The battle room: creation and tables, the room set-up, start, deals, waves, joins, treasure, exit,
// the menu panel and help, the bars, and the steps on and off stage.

#include "battle/GameScene.h"

#include <algorithm>
#include <string>

#include "battle/Barrage.h"
#include "battle/BattleCourse.h"
#include "battle/FightResultHandOff.h"
#include "battle/SpMenuLayer.h"
#include "core/ClampedMath.h"
#include "core/ConfigTables.h"
#include "core/CreateCCBINode.h"
#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "core/PlayingGameEffect.h"
#include "core/ScreenHelpers.h"
#include "core/ServerList.h"
#include "engine/Director.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Log.h"
#include "engine/Probe.h"
#include "engine/SoundEngine.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

namespace {

// Runs one battle room from set-up to result. The factory loads the scene, viewManager wraps the
// bound labels into seats, and fightSceneInit fills in mission, players and enemies before the
// screen goes on stage. From then on server replies drive it: a start or a deal ends the waiting
// pulse and the intro, a wave replaces the enemies, and a treasure reply leads through exitFight
// to the result reply, which opens the result screen. Seats, enemies and delayed calls share
// m_comrades, m_bossList and the scene's own actions, and onExit releases them. m_introRunning
// links these steps: while it is 0, gameMoveAnimationStop does nothing.
const char* const kFrameColours[4] = {"frameBlue", "frameRed", "frameGreen", "frameYellow"};
// The results take the battle's drops and achievements up to these many (a battle drops a few cards
// a wave and reaches a few achievements).
constexpr int kMaxResultDrops = 100;
constexpr int kMaxResultAchievements = 100;

// Seats are counted from 0 in code but from 1 in the scene file, so seat 0 with "playerName" gives
// "playerName1" and seat 4 gives "playerName5".
std::string seatName(const char* base, int seat) {
  return std::string(base) + std::to_string(seat + 1);
}

// A copy of a sprite's picture (its frame when it has one, else its texture).
stage::Sprite* copyPicture(stage::Sprite* sprite) {
  // A null sprite gives an empty one, so playgo can go on to scale, fade and add its copy without
  // a test of its own.
  if (sprite == nullptr) return stage::Sprite::create();
  // The frame is tried first because a framed sprite may show just a region of a larger sheet;
  // copying by texture would then draw the whole sheet.
  if (!sprite->getDisplayFrameName().empty())
    return stage::Sprite::createWithSpriteFrameName(sprite->getDisplayFrameName());
  if (sprite->getTexture() != nullptr) return stage::Sprite::createWithTexture(sprite->getTexture());
  return stage::Sprite::create();
}

}  // namespace

// ---------------------------------------------------------------- creation

GameScene::~GameScene() {
  // Covers a scene destroyed with enemies still listed. After onExit the list is already empty,
  // because removeBosses cleared it, so no view is detached a second time here.
  for (BossAI* view : m_bossList) view->detach();
}

bool GameScene::init() {
  // Set before anything else because the later layout code adds this offset, or half of it, to its
  // heights: the banner, the reminder, the enemies and the help picture.
  m_heightOffset = tallLayoutOffset();
  bindTables();
  observe(&GameScene::gameStart_res);
  observe(&GameScene::somePreparedPlayingGameCard);
  observe(&GameScene::sendCard_res);
  observe(&GameScene::receiveFightMessage);
  observe(&GameScene::getNextBossInfoRes);
  observe(&GameScene::someOneJoinIn);
  observe(&GameScene::treasureDrop_res);
  observe(&GameScene::getResultCallBack);
  observe(&GameScene::noticeBet);
  observe(&GameScene::noticeBarrage);
  observe(&GameScene::useSpSkillCallBack);
  observe(&GameScene::playerRecoverResMessage);
  setStageSettings(GAME_SCENE_BATTLE, kNoScreenCode, kKeepViewType);

  setTouchMode(stage::TouchMode::OneByOne);
  setTouchPriority(2);
  setTouchEnabled(true);
  scheduleUpdate();
  m_gameManager->setCurrentView(this);
  m_gameManager->m_revivesUsed = 0;
  m_halfSpMinutes = m_gameManager->m_halfSpMinutes;
  if (NewWorkConnection* overlay = m_gameManager->getConnectWaitingViewInit()) {
    overlay->setNetWorkConnection(0);
    addChild(overlay, 200);
  }
  // m_course exists just for a battle created in course mode and stays null otherwise, which is
  // why later code tests the pointer before handing a step to the course.
  if (isCourseMode()) m_course = BattleCourse::make();
  return true;
}

// Ties names in the scene file to members and handlers. The members are filled when the scene file
// is read, so code that uses them must run after that, and it tests them for null because a name
// may have no node.
void GameScene::bindTables() {
  for (int seat = 0; seat < 5; ++seat) {
    bindMember(seatName("playerName", seat), &m_playerName[seat], __FILE__, __LINE__);
    bindMember(seatName("playerLevel", seat), &m_playerLevel[seat], __FILE__, __LINE__);
    bindMember(seatName("playerBet", seat), &m_playerBet[seat], __FILE__, __LINE__);
    bindMember(seatName("framePlayer", seat), &m_framePlayer[seat], __FILE__, __LINE__);
    bindMember(seatName("buttonTeam", seat), &m_buttonTeam[seat], __FILE__, __LINE__);
  }
  // Seat 2 has no friend icon, so four slots serve five seats: slots 0, 1, 2 and 3 take
  // "iconFriend1", "iconFriend2", "iconFriend4" and "iconFriend5". setFriendIcons relies on this
  // same mapping and must change along with it.
  const int friendSeats[4] = {0, 1, 3, 4};
  for (int i = 0; i < 4; ++i)
    bindMember(seatName("iconFriend", friendSeats[i]), &m_iconFriend[i], __FILE__, __LINE__);
  // The order of kFrameColours matters: fightSceneInit uses the mission's show_type, 0 to 3,
  // directly as the index into m_frameColour.
  for (int i = 0; i < 4; ++i) bindMember(kFrameColours[i], &m_frameColour[i], __FILE__, __LINE__);
  GH_BIND_MEMBER("gameStart", m_gameStart);
  GH_BIND_MEMBER("buttonMenu", m_buttonMenu);
  GH_BIND_MEMBER("actionBackground1", m_actionBackground1);
  GH_BIND_MEMBER("actionBackground2", m_actionBackground2);
  GH_BIND_MEMBER("dungeonFrame", m_dungeonFrame);
  GH_BIND_MEMBER("dungeonName", m_dungeonName);
  GH_BIND_MEMBER("questName", m_questName);
  GH_BIND_MEMBER("playerMoney", m_playerMoney);
  GH_BIND_MEMBER("playerExp", m_playerExp);
  GH_BIND_MEMBER("playerStp", m_playerStp);
  GH_BIND_MEMBER("getCardCount", m_getCardCount);
  GH_BIND_MEMBER("frameMenu", m_frameMenu);
  GH_BIND_MEMBER("blueBackground", m_blueBackground);
  GH_BIND_MEMBER("buttonBet", m_buttonBet);
  GH_BIND_MEMBER("frameWin", m_frameWin);
  GH_BIND_MEMBER("winNumber", m_winNumber);
  GH_BIND_MEMBER("frameGold", m_frameGold);
  GH_BIND_MEMBER("buttonShout", m_buttonShout);
  GH_BIND_MEMBER("buttonClose", m_buttonClose);
  GH_BIND_MEMBER("frameShout", m_frameShout);
  GH_BIND_MEMBER("pageNumber", m_pageNumber);
  GH_BIND_MEMBER("yellowPoint", m_yellowPoint);
  GH_BIND_MEMBER("spMenu", m_spMenu);
  GH_BIND_MEMBER("buttonSpecial", m_buttonSpecial);
  GH_BIND_MEMBER("typeSpLight", m_typeSpLight);
  GH_BIND_MEMBER("typeSpDark", m_typeSpDark);
  GH_BIND_MEMBER("frameSp", m_frameSp);
  GH_BIND_MEMBER("spNumber", m_spNumber);
  GH_BIND_MEMBER("spSuccess", m_spSuccess);
  GH_BIND_MEMBER("shoutMenu", m_shoutMenu);
  GH_BIND_MEMBER("dungeonMenu", m_dungeonMenu);

  bindMenuHandler("buttonGameStart", STAGE_SEL_NOTIFY(GameScene::gameStartCallBack));
  bindMenuHandler("exitDungeon", STAGE_SEL_NOTIFY(GameScene::homeButtonCallBack));
  bindMenuHandler("buttonMenu", STAGE_SEL_NOTIFY(GameScene::menuButtonCallBack));
  bindMenuHandler("dungeonView", STAGE_SEL_NOTIFY(GameScene::helpButtonCallBack));
  bindMenuHandler("buttonReturn", STAGE_SEL_NOTIFY(GameScene::helpCloseButtonCallback));
  bindMenuHandler("buttonBet", STAGE_SEL_NOTIFY(GameScene::betButtonCallBack));
  bindMenuHandler("buttonShout", STAGE_SEL_NOTIFY(GameScene::talkButtonCallBack));
  bindMenuHandler("buttonClose", STAGE_SEL_NOTIFY(GameScene::talkCloseCallBack));
  bindMenuHandler("buttonTeam", STAGE_SEL_NOTIFY(GameScene::talkCharacterCallBack));
  bindMenuHandler("buttonSp", STAGE_SEL_NOTIFY(GameScene::spButtonCallback));
}

bool GameScene::isCourseMode() const {
  return m_gameManager->isCourseMode();
}

int GameScene::localUid() const {
  return m_gameManager->m_playerInfo.uid;
}

// Returns the first node found under that name, or null when there is none; further nodes with the
// same name are ignored. The const_cast is there because the search takes a non-const root.
stage::Node* GameScene::boundNode(const std::string& name) const {
  for (stage::Node* node : stage::inspect::findAllByName(const_cast<GameScene*>(this), name)) return node;
  return nullptr;
}

// The panel sits two levels down, inside a clip node in m_frameShout, and is looked up by tag on
// each call. The result is null while any of the levels is absent, so callers must test it.
Barrage* GameScene::getShoutPanel() const {
  if (!m_frameShout) return nullptr;
  stage::Node* clip = m_frameShout->getChildByTag(kShoutClipTag);
  return clip != nullptr ? dynamic_cast<Barrage*>(clip->getChildByTag(kShoutPanelTag)) : nullptr;
}

// The send function is dropped without notice in course mode or when there is no message centre,
// so it must not hold work that has to happen in those cases too.
void GameScene::sendIfOnline(const std::function<void()>& send) {
  if (isCourseMode()) return;
  if (m_gameManager->getMessageCenter() != nullptr) send();
}

// The delay runs as an action of the scene itself, so the stopAllActions calls in
// getResultCallBack and onExit also cancel calls still waiting. This is what lets a callback
// capture this.
void GameScene::after(float delay, std::function<void()> call) {
  runAction(
      stage::Sequence::create({stage::DelayTime::create(delay), stage::CallFunc::create(std::move(call))}));
}

// An unknown uid gives -1, which moveThinkingBubble takes as a reason to do nothing.
int GameScene::seatOf(int uid) const {
  FightingComrade* player = m_comrades.get(uid);
  return player != nullptr ? player->index : -1;
}

// ---------------------------------------------------------------- entry

void GameScene::viewManager() {
  // Views are pushed in seat order, so a view's position in the list is its seat number. This has
  // to run after the scene file is read, when the labels are bound, and before fightSceneInit,
  // which seats the players.
  m_seatViews.clear();
  for (int seat = 0; seat < 5; ++seat)
    m_seatViews.pushBack(Comrades::create(seat, m_playerName[seat].get(), m_playerLevel[seat].get(),
                                          m_playerBet[seat].get(), m_framePlayer[seat].get()));
}

// The seat may be null and so may each label, but player must not be: its fields are read without
// a test.
void GameScene::setSeat(Comrades* seat, FightingComrade* player) {
  if (seat == nullptr) return;
  if (stage::LabelTTF* level = seat->getLevelLabel()) level->setString(text(player->lv));
  if (stage::LabelTTF* name = seat->getNameLabel()) name->setString(player->name);
  if (stage::LabelTTF* bet = seat->getBetLabel()) bet->setString(text(player->betGold));
  seat->setHp(player->curHpPrecent);
  seat->setUid(player->id);
}

void GameScene::setFriendIcons() {
  // All icons are hidden first, so one left from a player who has since gone does not stay up.
  // Then a player with isKnown above 0 lights the icon of the seat stored in index, which
  // seatPlayers must have set by then.
  for (auto& icon : m_iconFriend)
    if (icon) icon->setVisible(false);
  for (const auto& entry : m_comrades) {
    const FightingComrade* player = entry.second.get();
    if (player->isKnown <= 0) continue;
    const int seat = player->index;
    const int slot = seat < 2 ? seat : seat - 1;  // seats 0, 1, 3, 4; seat 2 has no icon
    // The local seat needs its own test because the slot formula does not exclude it: seat 2
    // computes slot 1, the same as seat 1, and would light that neighbour's icon. Seats 3 and 4
    // become slots 2 and 3.
    if (seat != BattleRules::kLocalSeat && slot >= 0 && slot < 4 && m_iconFriend[slot])
      m_iconFriend[slot]->setVisible(true);
  }
}

// Seats the players (in list order) and keeps their records under their uids.
void GameScene::seatPlayers(stage::RefVector<FightingComrade>& players, int localKey, bool withArrival,
                            const std::vector<int>& previousUids) {
  // assignSeats returns one seat per id in the same order, so ids, seats and players share the
  // index i. The player whose id equals localKey is the one treated as local.
  std::vector<int> ids;
  for (FightingComrade* player : players) ids.push_back(player->id);
  std::vector<std::string> unseated;
  const std::vector<int> seats = BattleRules::assignSeats(ids, localKey, &unseated);
  for (const std::string& line : unseated) stage::log("%s", line.c_str());
  for (size_t i = 0; i < players.size(); ++i) {
    // A negative seat means no place was found: the player gets no record in m_comrades, and so
    // seatOf later answers -1 for that uid.
    if (seats[i] < 0) continue;
    FightingComrade* player = players.at(i);
    player->index = seats[i];
    Comrades* seat = seatView(seats[i]);
    setSeat(seat, player);
    m_comrades.set(player->id, player);
    // The arrival effect plays just for a uid that was not seated before. If the seats held 5 and
    // 8 and the list now brings 5, 8 and 9, it plays once, above the seat of 9.
    if (withArrival && seat != nullptr &&
        std::find(previousUids.begin(), previousUids.end(), player->id) == previousUids.end())
      playEffectAt(7, seat->getBarragePos() + stage::Point(0, 70));
  }
  setFriendIcons();
}

// Fills the room from the server's room data. The order counts: the mission comes first because
// stamina, pictures and banner depend on it, and the course is told last, when seats and enemies
// are in place. A missing mission or dungeon record is logged and the parts that need it are
// skipped. The caller's comrades list is emptied, while the records of seated players live on in
// m_comrades.
void GameScene::fightSceneInit(int ret, int type, int curStatus, int curRound,
                               stage::RefVector<FightingComrade>& comrades,
                               const stage::RefVector<FightElementModel>* bosses, int bossCount,
                               const stage::RefVector<FightingComrade>& changes, int myCupId) {
  m_ret = ret;
  m_type = type;
  const int roomType = m_gameManager->m_roomType;
  if (roomType < 1 || roomType > 4) stage::log("room type %d has no mission table", roomType);
  m_mission = m_gameManager->m_configTables.mission(roomType, m_gameManager->m_selectedMissionId);
  if (!m_mission) {
    stage::log("mission %d of room type %d has no record; the room shows no mission",
               m_gameManager->m_selectedMissionId, roomType);
  } else {
    m_dungeon = m_gameManager->m_dungeonTable.get(m_mission->star);
    if (!m_dungeon) stage::log("dungeon %d has no record; the banner shows no dungeon name", m_mission->star);
    m_gameManager->m_missionStar = m_mission->star;
  }
  for (auto& frame : m_frameColour)
    if (frame) frame->setVisible(false);
  // A show_type outside 0 to 3, or no mission at all, leaves all four coloured frames hidden.
  if (m_mission && m_mission->show_type >= 0 && m_mission->show_type < 4 &&
      m_frameColour[m_mission->show_type])
    m_frameColour[m_mission->show_type]->setVisible(true);

  // Integer division, so a cost of 10 gives a step of 3. The step is taken from the local player
  // record at once, through the clamped subtraction; without a mission it is 0 and stamina stays
  // as it was.
  m_staminaStep = m_mission ? m_mission->cost / 3 : 0;
  m_gameManager->m_playerInfo.currentStrength =
      subClamped(m_gameManager->m_playerInfo.currentStrength, m_staminaStep);

  if (m_mission) {
    // The sheet has to be loaded before the two backgrounds are given frame names from it. onExit
    // removes the same plist and texture, so the two places must keep building the names alike.
    stage::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(m_mission->imageName + ".plist",
                                                                    m_mission->imageName + ".png");
    if (m_actionBackground2) {
      m_actionBackground2->setDisplayFrameName(m_mission->frontImage);
      // The depths work together: the back picture at -400, this front picture at -45, the pulse
      // copies from -33 to -30 and the enemies at -20. Moving one past another changes what covers
      // what.
      reorderChild(m_actionBackground2.get(), -45);
    }
    if (m_actionBackground1) {
      m_actionBackground1->setDisplayFrameName(m_mission->bgImage);
      reorderChild(m_actionBackground1.get(), -400);
    }
  }
  m_introRunning = curStatus;
  if (type == 1 || type == 2) {
    setMenuTouch(false);
    setBetButton(false);
    if (m_buttonShout) m_buttonShout->setEnabled(false);
  }
  stage::log("RoomInfo_____curStatus=%d,curRound=%d ", curStatus, curRound);
  if (curStatus == 1 && curRound == 1) {
    if (m_questName) {
      m_questName->setVisible(true);
      if (m_dungeon) m_questName->setString(m_dungeon->name);
    }
    if (m_dungeonName && m_mission) m_dungeonName->setString(m_mission->name);
    if (m_dungeonName) m_dungeonName->setVisible(true);
    if (m_dungeonFrame) m_dungeonFrame->setVisible(true);
    // The start button appears just for the player whose uid came in ret, with type 0 and in the
    // opening state of round 1. Others see the banner and wait.
    if (ret == localUid() && type == 0) {
      if (m_gameStart) m_gameStart->setVisible(true);
      setMenuTouch(true);
    }
    m_joinedRound = 1;
  }
  startPulse();

  m_pendingChanges.clear();
  for (FightingComrade* change : changes) m_pendingChanges.pushBack(change);
  if (myCupId != 0 && !changes.empty()) showJoinReminder(false);

  int localKey = localUid();
  if (myCupId != 0) {
    // The seating then treats the record with id myCupId as the local player's. Code that asks
    // m_comrades for localUid() depends on a record under the real uid, which the first deal
    // without cards can bring by seating everyone anew.
    localKey = myCupId;
    stage::log("-----------------------repleace CPU id =%d", myCupId);
  }
  seatPlayers(comrades, localKey, false, {});
  comrades.clear();

  clientBossInit(bosses, bossCount, curStatus);
  if (m_course) m_course->roomReady(*this);
}

// Keeps level, gold and friend points as they are on entry. getResultCallBack passes them on
// beside the final values, so this must run before the battle changes the player record.
void GameScene::storeStartValues() {
  m_startLevel = m_gameManager->m_playerInfo.level;
  m_startGold = m_gameManager->m_playerInfo.goldNum;
  m_startFriendPoints = m_gameManager->m_playerInfo.friendship;
}

void GameScene::showDoubleEvent(int doubleEvent) {
  static const char* const kBanners[3] = {"doubleget.png", "doublemon.png", "doublefri.png"};
  // Events are numbered from 1, so 2 picks "doublemon.png" at index 1 with the matching tag. Any
  // other number, 0 included, shows no banner.
  if (doubleEvent < 1 || doubleEvent > 3) return;
  stage::Sprite* banner = stage::Sprite::create(kBanners[doubleEvent - 1]);
  banner->setPosition(435, 920 + m_heightOffset);
  addChild(banner, 98, kDoubleBannerTags[doubleEvent - 1]);
}

void GameScene::showBar(int tag, const std::string& image, const stage::Point& place, int percent) {
  // The bar is found again by its tag, so just the first call creates it. The image and place of
  // later calls have no effect; only the percentage is updated.
  auto* bar = dynamic_cast<stage::ProgressTimer*>(getChildByTag(tag));
  if (bar == nullptr) {
    bar = leftFillingBar(stage::Sprite::create(image));
    bar->setPosition(place);
    addChild(bar, 1, tag);
  }
  bar->setPercentage(static_cast<float>(percent));
}

void GameScene::setStpChange(int current, int total) {
  if (m_playerStp) m_playerStp->setString(text(current) + "/" + text(total));
  showBar(kStaminaBarTag, "background_scene_pink.png", stage::Point(349, 14),
          BattleRules::barPercent(current, total));
}

void GameScene::setExpChange(int current, int total) {
  int shown = current;
  int of = total;
  // Reaching the total exactly already counts as the next level. With total 100 and m_nextLevelExp
  // 150, a current of 130 is written as 30/150 and a current of 100 as 0/150. With m_nextLevelExp
  // negative, 130 gives 30/100.
  if (current >= total) {
    // Into the next level: what is past the level's experience over the next level's (the level's own
    // experience when no level-up told it).
    shown = subClamped(current, total);
    of = m_nextLevelExp >= 0 ? m_nextLevelExp : total;
  }
  if (m_playerExp) m_playerExp->setString(text(shown) + "/" + text(of));
  showBar(kExpBarTag, "background_scene_green07.png", stage::Point(349, 40),
          BattleRules::barPercent(shown, of));
}

// ---------------------------------------------------------------- enemies

void GameScene::clientBossInit(const stage::RefVector<FightElementModel>* bosses, int bossCount,
                               int curStatus) {
  stage::log("  clientBossInit  boss   ");
  // The old enemies go first, even when bosses is null, so such a call just empties the field.
  removeBosses();
  if (bosses == nullptr) return;
  stage::log(" boss array  is here");
  for (FightElementModel* model : *bosses) {
    BossAI* view = BossAI::create(model);
    if (view == nullptr) {
      stage::log("enemy %d at %d gave no view", model->id, model->index);
      continue;
    }
    // Each view is kept twice: by its index for lookup, and in m_bossList for walking over all of
    // them. Both must be filled and cleared together, as removeBosses does.
    m_bosses.set(model->index, view);
    m_bossList.pushBack(view);
    stage::Node* node = view->getNode();
    const float y = 680 + m_heightOffset / 2;
    // The layout depends on how many enemies are bosses, not on how many there are. With two
    // bosses, indexes 0 and 1 stand at x 190 and 450; otherwise indexes 0, 1 and 2 stand at 110,
    // 320 and 530. An index without a place keeps the node's own position.
    if (bossCount == 2) {
      if (model->index == 0) node->setPosition(190, y);
      if (model->index == 1) node->setPosition(450, y);
    } else {
      static const float kX[3] = {110, 320, 530};
      if (model->index >= 0 && model->index < 3) node->setPosition(kX[model->index], y);
    }
    view->initBuffInfo(model->attBuf, model->defBuf, model->coma, model->silent, model->absorb, node);
    // With curStatus 1 the enemies are built but stay unseen until gameMoveAnimationStop shows
    // them, so they do not appear during the waiting pulse.
    if (curStatus == 1) node->setVisible(false);
    addChild(node, -20);
  }
}

void GameScene::removeBosses() {
  for (BossAI* view : m_bossList) view->detach();
  m_bossList.clear();
  m_bosses.clear();
}

void GameScene::bossClean() {
  removeBosses();
  stage::log(" bossClean   ");
  // Setting the flag back to 1 lets the next gameMoveAnimationStop do its work and reveal the
  // coming wave. With 0 it would return early and the new enemies would stay hidden.
  m_introRunning = 1;
  if (m_actionBackground2) m_actionBackground2->setVisible(true);
}

// ---------------------------------------------------------------- waiting pulse

void GameScene::startPulse() {
  schedule(STAGE_SEL_SCHEDULE(GameScene::playgo), 0.8f);
  // The still picture is hidden while growing copies of it take its place. stopPulse does not
  // bring it back, so the callers that end the pulse make it visible themselves.
  if (m_actionBackground2) m_actionBackground2->setVisible(false);
}

void GameScene::stopPulse() {
  unschedule(STAGE_SEL_SCHEDULE(GameScene::playgo));
}

bool GameScene::isPulsing() const {
  return isScheduled(STAGE_SEL_SCHEDULE(GameScene::playgo));
}

// One beat of the waiting pulse: a copy of the front picture grows for three seconds, fading in
// during the first and out during the last, then removes itself. Beats come every 0.8 s, so
// several copies overlap and give the feeling of moving forward.
void GameScene::playgo(float) {
  using namespace stage;
  Sprite* copy = copyPicture(m_actionBackground2.get());
  copy->setAnchorPoint(Point(0.5f, 0.8f));
  if (m_actionBackground2) copy->setPosition(m_actionBackground2->getPosition());
  copy->setScale(1.25f, 1.55f);
  copy->setOpacity(0);
  int z = -33;
  int tag = kInvalidTag;
  static const char* const kLines[3] = {"111111111", "2222222222", "3333333333"};
  // Takes the first of three tags that is free. Copies started at 0, 0.8 and 1.6 s get depths -32,
  // -31 and -30. At 2.4 s all three still live, so the fourth goes to -33 without a tag of its
  // own. At 3.2 s the first is gone and its tag is used again.
  for (int i = 0; i < 3; ++i) {
    if (getChildByTag(kPulseTags[i]) != nullptr) continue;
    tag = kPulseTags[i];
    z = -32 + i;
    log("%s", kLines[i]);
    break;
  }
  addChild(copy, z, tag);
  copy->runAction(FadeIn::create(1.0f));
  copy->runAction(ScaleTo::create(3.0f, 2.0f, 2.5f));
  copy->runAction(Sequence::create({DelayTime::create(2.0f), FadeOut::create(1.0f), RemoveSelf::create()}));
}

// ---------------------------------------------------------------- start and opening

void GameScene::gameStartCallBack(stage::Ref*) {
  playButtonSound();
  showWaitingOverlay(true);
  sendIfOnline([this] { m_gameManager->getMessageCenter()->sendGameStart(localUid()); });
}

void GameScene::gameStart_res(const GH::sendGameStart_res& reply) {
  showWaitingOverlay(false);
  // Just a negative value is a refusal; 0 passes. On refusal the pulse, the banner and the start
  // button stay as they are, so the player can press start again.
  if (reply.ret() < 0) {
    stage::log("RET <=0");
    return;
  }
  stopPulse();
  if (m_actionBackground2) m_actionBackground2->setVisible(true);
  gameMoveAnimationStop();
}

void GameScene::gameMoveAnimationStop() {
  // Deals call this each time, so the flag makes it act once per intro: it stops the scene
  // animation, hides the banner and start button, shows the enemies and then clears the flag.
  if (m_introRunning == 0) return;
  if (stage::AnimationManager* manager = getAnimationManager()) manager->stop();
  for (stage::Node* node :
       {static_cast<stage::Node*>(m_dungeonFrame.get()), static_cast<stage::Node*>(m_dungeonName.get()),
        static_cast<stage::Node*>(m_questName.get()), static_cast<stage::Node*>(m_gameStart.get())})
    if (node != nullptr) node->setVisible(false);
  for (BossAI* view : m_bossList) view->getNode()->setVisible(true);
  m_introRunning = 0;
}

void GameScene::setMenuTouch(bool on) {
  if (m_buttonMenu) m_buttonMenu->setTouchEnabled(on);
}

// ---------------------------------------------------------------- deals

void GameScene::somePreparedPlayingGameCard(const GH::selectCard_res& deal) {
  stopPulse();
  if (m_actionBackground2) m_actionBackground2->setVisible(true);
  const bool course = isCourseMode();
  if (course) {
    m_joinedRound = 1;
    // The local player came in while a round was under way and has no record yet. The table cards
    // are laid out and m_introRunning is set so that the call below still shows the enemies, while
    // bet and menu stay off.
    putDealtTableCards(deal);
  } else if (m_joinedRound < 0 && m_comrades.get(localUid()) == nullptr) {
    m_joinedRound = 1;
    stage::log("I Come in %d", m_joinedRound);
    m_introRunning = 1;
    putDealtTableCards(deal);
    setBetButton(false);
    setMenuTouch(false);
  }
  gameMoveAnimationStop();
  hideThinkingBubble();

  // Outside the course, a deal that lists no cards brings a fresh player list, so seats and
  // records are rebuilt from it. This is also the point where the join reminder goes away.
  if (!course && deal.card_size() == 0) {
    if (m_betCount == 0 && m_betThisRound == 0) setBetButton(true);
    setMenuTouch(true);
    if (m_buttonShout) m_buttonShout->setEnabled(true);
    hideJoinReminder();
    std::vector<int> previous;
    for (Comrades* seat : m_seatViews)
      if (seat->getUid() != -1) previous.push_back(seat->getUid());
    m_comrades.clear();
    stage::RefVector<FightingComrade> players;
    for (const GH::comrade& entry : readUpTo(deal.friend_(), BattleRules::kMaxListedPlayers, "round players"))
      players.pushBack(FightingComrade::fromComrade(entry, true));
    seatPlayers(players, localUid(), true, previous);
  }

  // When the deal is for another player, the bubble moves to that seat. It was hidden above, so it
  // stays hidden while it is the local player's turn.
  if (deal.uid() == localUid()) {
    dealHand(deal);
    m_spUsable = 1;
    setSpButtonUseful(true);
  } else {
    stage::log("error cardNum = %d", deal.carddata_size());
    moveThinkingBubble(seatOf(deal.uid()));
  }

  // Comes after the seating above, so a local player who got a record through this very deal
  // already counts here.
  if (!course && m_comrades.get(localUid()) != nullptr && deal.card_size() <= 3) {
    setMenuTouch(true);
    if (m_betCount == 0) setBetButton(true);
  }
}

void GameScene::moveThinkingBubble(int seat) {
  if (seat < 0) return;
  // Five columns of 128, with the bubble in the middle of each: seat 0 gives x 64 and seat 4 gives
  // x 576.
  const float x = static_cast<float>(seat * 128 + 64);
  if (!m_thinking) {
    m_thinking = CreateCCBINode::createCCBINode("actionThinking.ccbi");
    m_thinkingBackdrop = CreateCCBINode::createCCBINode("actionYellowBackground.ccbi");
    if (m_thinking) addChild(m_thinking.get(), 99, kThinkingTag);
    if (m_thinkingBackdrop) addChild(m_thinkingBackdrop.get(), -10, kThinkingBackdropTag);
  }
  if (m_thinking) {
    m_thinking->setPosition(x, 420);
    m_thinking->setVisible(true);
  }
  if (m_thinkingBackdrop) {
    m_thinkingBackdrop->setPosition(x, 355);
    m_thinkingBackdrop->setVisible(true);
  }
}

void GameScene::hideThinkingBubble() {
  if (m_thinking) m_thinking->setVisible(false);
  if (m_thinkingBackdrop) m_thinkingBackdrop->setVisible(false);
}

// ---------------------------------------------------------------- waves and joins

void GameScene::getNextBossInfoRes(const GH::getCurrnetRoundBOSSDetail_res& wave) {
  m_waveModels.clear();
  int bossCount = 0;
  for (const GH::boss_card& entry : readUpTo(wave.bossteam(), BattleRules::kWaveEnemies, "wave enemies")) {
    FightElementModel* model = FightElementModel::fromWaveBoss(entry);
    m_waveModels.pushBack(model);
    // Just entries marked as bosses are counted, and each marked entry queues its own effect
    // outside the course, five seconds later.
    if (model->isBoss == 0) continue;
    ++bossCount;
    if (!isCourseMode()) after(5.0f, [this] { playEffectAt(4, stage::Point()); });
  }
  // A wave may arrive while a round report is still being played. The playback and its queues are
  // dropped before the new enemies are built, because the report refers to enemies that bossClean
  // is about to remove.
  if (m_playbackRunning == 1) {
    // Cut short: the report being played back is dropped whole, and no end is reported for it.
    stopTick();
    m_roundQueue.clear();
    m_levelUps.clear();
    m_playerEffects.clear();
    m_playbackRunning = 0;
    bossClean();
    newCardsPlayingStart();
  }
  clientBossInit(&m_waveModels, bossCount, 1);
  startPulse();
}

void GameScene::someOneJoinIn(const GH::someOneJoinIn_res& join) {
  stage::log("%d, comePlayer = %d,go Player ", join.friend_().uid(), join.cupid());
  stage::log(" join player bout%d", join.bout());
  FightingComrade* player = FightingComrade::fromJoin(join.friend_(), join.bout());
  // A negative cupid names nobody to replace, so the newcomer is simply queued with the other
  // pending players.
  if (join.cupid() >= 0) {
    FightingComrade* match = nullptr;
    // The one being replaced may itself still be waiting. If 50 waits to take over from 7 and 60
    // then joins in place of 50 with the same bout, 60 inherits 7 as its cupId and 50 leaves the
    // queue. If no such entry waits, the seated record is marked as leaving instead.
    for (FightingComrade* change : m_pendingChanges)
      if (change->id == join.cupid() && change->bout == join.bout()) {
        match = change;
        break;
      }
    if (match != nullptr) {
      player->cupId = match->cupId;
      m_pendingChanges.eraseObject(match);
    } else {
      player->cupId = join.cupid();
      if (FightingComrade* computer = m_comrades.get(join.cupid())) computer->leaving = -1;
    }
  }
  showJoinReminder(true);
  m_pendingChanges.pushBack(player);
}

void GameScene::showJoinReminder(bool arrival) {
  using namespace stage;
  // The old reminder is removed first, so there is never more than one under the tag, and this
  // also clears away one that hideJoinReminder left hidden.
  removeChildByTag(kJoinReminderTag);
  Sprite* reminder = arrival ? Sprite::createWithSpriteFrameName("type_scene_red01.png")
                             : Sprite::create("waitingJoinIn.png");
  reminder->setPosition(320, 900 + m_heightOffset);
  addChild(reminder, 99, kJoinReminderTag);
  reminder->runAction(
      RepeatForever::create(Sequence::create({ScaleTo::create(1.0f, 1.5f), ScaleTo::create(1.0f, 0.8f)})));
}

void GameScene::hideJoinReminder() {
  if (stage::Node* reminder = getChildByTag(kJoinReminderTag)) {
    reminder->stopAllActions();
    reminder->setVisible(false);
  }
}

// ---------------------------------------------------------------- treasure and exit

void GameScene::treasureDrop_res(const GH::TreasureDrop_res& treasure) {
  setBetButton(false);
  if (m_buttonMenu) m_buttonMenu->setEnabled(false);
  // Without a treasure the room is left after three seconds. With one, type 1 plays animation 30,
  // type 2 plays 31 and any other type 29, and leaving waits five seconds; in a course battle the
  // course decides what follows.
  if (treasure.ret() != 0) {
    scheduleOnce(STAGE_SEL_SCHEDULE(GameScene::exitFightTick), 3.0f);
    return;
  }
  // Remembered here because the result reply, which arrives later, does not supply it;
  // getResultCallBack passes it on to the result screen.
  m_treasureKind2 = treasure.type() == 2 ? 1 : 0;
  const int animation = treasure.type() == 1 ? 30 : treasure.type() == 2 ? 31 : 29;
  auto effect = stage::RefPtr<PlayingGameEffect>::adopt(new PlayingGameEffect(animation));
  if (stage::Node* root = effect->getRoot()) {
    if (auto* label = dynamic_cast<stage::LabelTTF*>(root->getChildByTag(2)))
      label->setString(treasure.num());
    effect->playAnimationEffect();
  }
  if (m_course) {
    m_course->treasureShown(*this);
    return;
  }
  if (!isCourseMode()) scheduleOnce(STAGE_SEL_SCHEDULE(GameScene::exitFightTick), 5.0f);
}

void GameScene::exitFightTick(float) {
  exitFight();
}

void GameScene::exitFight() {
  // This just sends the request. The room stays until the server's answer reaches
  // getResultCallBack, and without a message centre nothing happens.
  if (MessageCenter* centre = m_gameManager->getMessageCenter()) centre->sendExitFight(localUid());
}

void GameScene::homeButtonCallBack(stage::Ref*) {
  playButtonSound();
  exitFight();
}

void GameScene::getResultCallBack(const GH::sendExitFight_res& result) {
  // A negative answer leaves the player in the battle room with everything unchanged.
  if (result.ret() < 0) return;
  stage::log(" go to  result  layer");
  FightResultArguments arguments;
  arguments.curLv = result.curlv();
  arguments.curExp = result.curexp();
  arguments.curGold = result.curgold();
  arguments.curFirendPoint = result.curfirendpoint();
  for (const auto& card : readUpTo(result.cards(), kMaxResultDrops, "battle drops"))
    arguments.drops.push_back({card.cardid(), card.cardindex()});
  arguments.startLevel = m_startLevel;
  arguments.startGold = m_startGold;
  arguments.startFriendPoints = m_startFriendPoints;
  arguments.treasureKind2 = m_treasureKind2 != 0;
  arguments.killBossNum = text(result.killbossnum());
  // Points are count times value, with clamped arithmetic in place of plain products. With 2
  // bosses at 100, 10 cards at 5, and 30, 20 and 10 for damage, combo and bout, the total is 310.
  // The raw damage and bout numbers are shown but not added.
  const int bossPoints = mulClamped(result.killbossnum(), result.killbosspoint());
  const int cardPoints = mulClamped(result.killcardnum(), result.killcardpoint());
  arguments.bossPoints = text(bossPoints);
  arguments.killCardNum = text(result.killcardnum());
  arguments.cardPoints = text(cardPoints);
  arguments.coinA = text(result.coina());
  arguments.coinB = text(result.coinb());
  const auto achievements = readUpTo(result.achievementids(), kMaxResultAchievements, "battle achievements");
  arguments.achievementIds.assign(achievements.begin(), achievements.end());
  arguments.damage = text(result.damage());
  arguments.damagePoint = text(result.damagepoint());
  arguments.combPoint = text(result.combpoint());
  arguments.bossBout = text(result.bossbout());
  arguments.bossBoutPoint = text(result.bossboutpoint());
  arguments.total = text(
      sumClamped(bossPoints, cardPoints, result.damagepoint(), result.combpoint(), result.bossboutpoint()));
  arguments.activityType = result.activitytype();
  arguments.historyMaxPoint = text(result.historymaxpoint());
  // Stops delayed calls and animations of this scene before the result screen is opened, so none
  // of them fires during the change.
  stopAllActions();
  GoToFightResultScene::gotoFightResultScene(arguments);
  m_gameManager->m_playerInfo.currentSP = result.sppercent();
}

// ---------------------------------------------------------------- menu panel and help

void GameScene::menuButtonCallBack(stage::Ref*) {
  playButtonSound();
  if (!m_frameMenu) return;
  // The slides are relative moves, so m_menuHidden must change with each one; otherwise the next
  // press would push the panel 190 further the wrong way. In the course the panel can be opened
  // here but not closed, and the pointing hand moves down with it.
  if (m_menuHidden == 1) {
    m_frameMenu->runAction(stage::MoveBy::create(0.3f, stage::Point(0, -190)));
    m_menuHidden = 0;
    if (isCourseMode())
      if (stage::Node* hand = getChildByTag(kCourseHandTag))
        hand->setPosition(hand->getPositionX(), hand->getPositionY() - 60);
  } else if (!isCourseMode()) {
    m_frameMenu->runAction(stage::MoveBy::create(0.3f, stage::Point(0, 190)));
    m_menuHidden = 1;
  }
}

void GameScene::helpButtonCallBack(stage::Ref*) {
  playButtonSound();
  if (!m_helpPicture) {
    m_helpPicture = stage::Sprite::create("background_scene_help.jpg");
    m_helpPicture->setName(kHelpPictureName);  // for walks: a tap on it closes the help
    m_helpPicture->setPosition(320, 480 + m_heightOffset / 2);
    addChild(m_helpPicture.get(), 2000);
  }
  m_helpShown = 1;
  setTouchEnabled(true);
  // An open menu panel is slid away under the help, with the flag updated so that the menu button
  // opens it again correctly.
  if (m_frameMenu && m_menuHidden == 0) {
    m_frameMenu->runAction(stage::MoveBy::create(0.3f, stage::Point(0, 190)));
    m_menuHidden = 1;
  }
}

void GameScene::helpCloseButtonCallback(stage::Ref*) {
  playButtonSound();
}

// ---------------------------------------------------------------- per frame, on and off stage

void GameScene::update(float dt) {
  m_shoutClock += dt;
  // A loop and not a single test, so a slow frame catches up: starting from 0, a frame of 0.5 s
  // shows two shouts and carries 0.1 s over to the next frame.
  while (m_shoutClock > 0.2f) {
    m_shoutClock -= 0.2f;
    showNextShout();
  }
  pumpReplies();
}

void GameScene::sendHeartBeatTick(float) {
  if (MessageCenter* centre = m_gameManager->getMessageCenter()) centre->sendHeartBeat(0);
}

void GameScene::onStageEntered() {
  stage::SoundEngine::getInstance()->playBackgroundMusic("battleBGM1.mp3", true);
  if (m_playerExp) reorderChild(m_playerExp.get(), 2);
  if (m_playerStp) reorderChild(m_playerStp.get(), 2);
  if (m_playerMoney) m_playerMoney->setString(text(m_gameManager->m_playerInfo.goldNum));
  m_currentPageButton = m_buttonTeam[0];
  setSpButtonUseful(false);
  // Compares the gold with the stake for m_missionStar, which fightSceneInit sets when the mission
  // has a record. It must therefore have run before the scene comes on stage.
  if (m_buttonBet && m_gameManager->m_playerInfo.goldNum < BattleRules::betUnit(m_gameManager->m_missionStar))
    m_buttonBet->setEnabled(false);
  if (m_buttonMenu) m_buttonMenu->setTouchPriority(1);
  if (m_frameShout) reorderChild(m_frameShout.get(), 110);
  if (m_frameMenu) reorderChild(m_frameMenu.get(), 101);
  if (m_blueBackground) reorderChild(m_blueBackground.get(), -10);
  // Keeps the connection alive every three seconds for as long as the scene is on stage; onExit
  // ends it together with the other timers.
  if (!isCourseMode()) schedule(STAGE_SEL_SCHEDULE(GameScene::sendHeartBeatTick), 3.0f);
  stage::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("CardIcon.plist", "CardIcon.png");
}

void GameScene::onExit() {
  // Holds a reference until the function ends, since the steps below may give up others and the
  // members are still needed after them.
  stage::RefPtr<GameScene> keep(this);
  m_gameManager->m_revivesUsed = 0;
  if (m_course) m_course->sceneLeft(*this);
  if (isCourseMode()) m_gameManager->removeGuideLayer();
  stage::SoundEngine::getInstance()->playBackgroundMusic("BGM1.mp3", true);
  // Only the battle's own actions stop: the next scene and the shared views keep theirs.
  stopAllActions();
  unscheduleAllSelectors();
  stage::log("GameScene leaves the stage: its cards, enemies, queues and panels are released");
  removeBosses();
  // Cards are detached while the lists still name them; once the lists are cleared there would be
  // nothing left here to reach them by. The player records hold played cards too, so those
  // references are dropped as well.
  for (GameCard* card : m_handCards) card->detachCard();
  for (GameCard* card : m_playedCards) card->detachCard();
  for (const auto& entry : m_comrades) entry.second->playedCard.reset();
  m_handCards.clear();
  m_playedCards.clear();
  m_roundQueue.clear();
  m_shoutQueue.clear();
  m_levelUps.clear();
  m_playerEffects.clear();
  m_debuffs.clear();
  for (Comrades* seat : m_seatViews) seat->removeAllAnimations();
  m_thinking.reset();
  m_thinkingBackdrop.reset();
  m_helpPicture.reset();
  m_selectedCard.reset();
  // Undoes the loading done in fightSceneInit, and is skipped when the mission had no record,
  // because then nothing was loaded.
  if (m_mission) {
    stage::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(m_mission->imageName + ".plist");
    stage::TextureCache::getInstance()->removeTextureForKey(m_mission->imageName + ".png");
  }
  GameScreen::onExit();
}

// ---------------------------------------------------------------- the factory

void GotoGameSceneView::gotoGameSceneView(int ret, int type, int curStatus, int curRound,
                                          stage::RefVector<FightingComrade>& comrades,
                                          const stage::RefVector<FightElementModel>* bosses, int bossCount,
                                          const stage::RefVector<FightingComrade>& changes, int myCupId,
                                          int doubleEvent) {
  stage::Node* node = readScreen("dungeonFight.ccbi", "dungeonFight", GameSceneLoader::loader());
  auto* scene = dynamic_cast<GameScene*>(node);
  if (scene == nullptr) {
    // The list is emptied on failure too, so the caller finds it empty whether or not the scene
    // could be built.
    comrades.clear();
    return;
  }
  m_scene = scene;
  // Seats must exist before fightSceneInit fills them. The bars, start values and event banner
  // follow, and the scene is added and shown last, so that onStageEntered finds the room complete.
  scene->viewManager();
  scene->fightSceneInit(ret, type, curStatus, curRound, comrades, bosses, bossCount, changes, myCupId);
  scene->setSpValue(cur_SP);
  scene->setStpChange(cur_stp, total_stP);
  scene->setExpChange(cur_exp, total_exp);
  scene->storeStartValues();
  scene->showDoubleEvent(doubleEvent);
  addScreen(scene, 0);
  show();
}
