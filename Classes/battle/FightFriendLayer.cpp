/*
 * Turns a list of teammates into rows and guards the way home. createFightFriendNode reads the
 * screen, fills it and only then shows the scene; from there update pumps the replies, and a
 * friend-detail reply opens the profile popup. m_continueAllowed is the switch between them:
 * opening a popup turns it off, and friendDetailClosed turns it on again.
 */
#include "battle/FightFriendLayer.h"

#include "core/FriendHelpers.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "core/ScreenLinks.h"
#include "engine/Log.h"
#include "proto/Glimmerhold.pb.h"

bool FightFriendLayer::init() {
  bindMenuHandler("buttonContinue", STAGE_SEL_NOTIFY(FightFriendLayer::goOnButtonCallBack));
  observe(&FightFriendLayer::friendDetailCallBack);
  m_heightOffset = isTallLayout() ? kTallOffset : 0;
  m_continueAllowed = true;
  setStageSettings(GAME_SCENE_TEAMMATES, kNoScreenCode, kKeepViewType);
  scheduleUpdate();
  return true;
}

void FightFriendLayer::initData(stage::RefVector<Teammate>& teammates) {
  for (size_t i = 0; i < teammates.size(); ++i) {
    const Teammate* mate = teammates.at(i);
    stage::Node* row = ScreenLinks::makePopup(ScreenLinks::kTeammateRow);
    auto* link = dynamic_cast<TeammateRowLink*>(row);
    // A skipped row still uses up its i, so its place on the screen stays empty.
    if (link == nullptr) continue;  // logged by the maker's registry
    // The third row (i = 2) lands at 650 - 300 = 350, or at 450 on the tall layout.
    row->setPosition(0, kFirstRowY - kRowStep * static_cast<float>(i) + m_heightOffset);
    addChild(row);
    link->initData(mate->name, mate->headIconName, mate->level, mate->friendId, mate->mainCardId, mate->prise,
                   mate->deprise, mate->isFriend);
    m_rows.pushBack(row);
  }
  teammates.clear();
}

void FightFriendLayer::update(float) {
  pumpReplies();
}

void FightFriendLayer::friendDetailCallBack(const GH::FriendDetail_res& reply) {
  m_continueAllowed = false;
  // Without a popup no close call would follow, so the block has to be lifted here.
  if (showFriendDetail(reply, this, kPopupZ, stage::Point(320, 480), this) == nullptr)
    m_continueAllowed = true;
}

void FightFriendLayer::goOnButtonCallBack(stage::Ref*) {
  if (!m_continueAllowed) return;
  playButtonSound();
  ScreenLinks::openScene(ScreenLinks::kHomeScene);
}

void FightFriendLayer::onExit() {
  // Keeps the screen alive to the end of this method, whatever the rows release in deleteMyself.
  stage::RefPtr<FightFriendLayer> keep(this);
  stage::log("COME IN ");
  for (stage::Node* row : m_rows)
    if (auto* link = dynamic_cast<TeammateRowLink*>(row)) link->deleteMyself();
  m_rows.clear();
  GameScreen::onExit();
}

void CreateFightFriendNode::createFightFriendNode(stage::RefVector<Teammate>& teammates) {
  stage::Node* screen = readScreen("gameOver.ccbi", "gameOver", FightFriendNodeLoader::loader());
  auto* layer = dynamic_cast<FightFriendLayer*>(screen);
  // The caller's array stays filled in this case, because only initData empties it.
  if (layer == nullptr) return;  // logged; the running scene stays
  layer->initData(teammates);
  addPlayerFrame(20);
  addCardDetail(20);
  addScreen(layer, 0);
  show();
}
