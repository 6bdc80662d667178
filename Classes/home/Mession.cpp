/*
 * Runs the missions screen as a loop of requests and replies. Entering the stage asks for the
 * missions, and the reply fills one list per tab; a claim made in a row comes back as a gift
 * reply, which discards both lists and asks again. The lists are therefore null before the first
 * reply and between a claim and the next one, and code that touches them has to check. The chosen
 * tab is kept apart from the lists and so outlives them.
 */
#include "home/Mession.h"

#include <vector>

#include "core/ConfigTables.h"
#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "core/ScreenHelpers.h"
#include "core/ServerList.h"
#include "engine/Menu.h"
#include "engine/SpriteFrameCache.h"
#include "home/ClaimRules.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

void GoToMessionScene::gotoMessionScene() {
  stage::Node* screen = readScreen("questLayer.ccbi", "questLayer", MessionViewLoader::loader());
  if (screen == nullptr) return;  // logged; the running scene stays
  addPlayerFrame(10);
  addScreen(screen, 0);
  show();
}

bool Mession::init() {
  GH_BIND_MEMBER("castingFrame", m_castingFrame);
  GH_BIND_MEMBER("iconMain", m_iconMain);
  GH_BIND_MEMBER("iconDaily", m_iconDaily);
  GH_BIND_MEMBER("questFrame", m_questFrame);
  bindMenuHandler("mainQuest", STAGE_SEL_NOTIFY(Mession::mainClick));
  bindMenuHandler("dailyQuest", STAGE_SEL_NOTIFY(Mession::dailyClick));
  observe(&Mession::getMession);
  observe(&Mession::manageMession);
  // The handlers are observed in init, before onStageEntered sends the first request, so its reply
  // finds them in place.
  setStageSettings(GAME_SCENE_MISSIONS, kNoScreenCode, kKeepViewType);
  if (NewWorkConnection* overlay = m_gameManager->getConnectWaitingViewInit()) {
    // Depth 99 keeps the overlay above the lists and the casting frame, which both stand at 10.
    addChild(overlay, kOverlayZ);
    overlay->setNetWorkConnection(0);
  }
  return true;
}

void Mession::onStageEntered() {
  GameManager* gm = m_gameManager;
  stage::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("usualRes.plist", "usualRes.png");
  if (MessageCenter* centre = gm->getMessageCenter()) centre->getMission(gm->m_playerInfo.uid);
  // The main tab is the one shown at first, and the shown tab's button is disabled.
  if (stage::MenuItem* mainTab = tabButton(kMainTabTag)) mainTab->setEnabled(false);
  showWaitingOverlay(true);
  if (m_castingFrame) m_castingFrame->setZOrder(kCastingZ);
  // Until the reply arrives the badges follow the counts held by the game manager; getMession then
  // sets them from the missions themselves.
  setShown(m_iconDaily, gm->m_everydayMissionRet > 0);
  setShown(m_iconMain, gm->m_missionRet > 0);
  // What stands above the lists moves up with the taller lists of the tall layout.
  const float offset = tallLayoutOffset();
  // The casts give the braced list a single element type, which the loop needs. The offset is
  // added to the present y, so this may run just once per screen object.
  for (stage::Node* node : {m_questFrame.get(), static_cast<stage::Node*>(m_iconMain.get()),
                            static_cast<stage::Node*>(m_iconDaily.get())})
    if (node != nullptr) node->setPositionY(node->getPositionY() + offset);
}

// Gives null when the frame, its menu or the button is missing, or when the child is not a menu
// item; callers check for it.
stage::MenuItem* Mession::tabButton(int tag) const {
  stage::Node* menu = m_questFrame ? m_questFrame->getChildByTag(kTabMenuTag) : nullptr;
  return menu != nullptr ? dynamic_cast<stage::MenuItem*>(menu->getChildByTag(tag)) : nullptr;
}

void Mession::showTab(bool daily) {
  playButtonSound();
  // Stored even while no list exists, so a tab tapped during the wait is the one shown when the
  // reply comes.
  m_dailyTabShown = daily;
  if (stage::MenuItem* mainTab = tabButton(kMainTabTag)) mainTab->setEnabled(daily);
  if (stage::MenuItem* dailyTab = tabButton(kDailyTabTag)) dailyTab->setEnabled(!daily);
  if (m_dailyList) m_dailyList->setVisible(daily);
  if (m_mainList) m_mainList->setVisible(!daily);
}

void Mession::mainClick(stage::Ref*) {
  showTab(false);
}

void Mession::dailyClick(stage::Ref*) {
  showTab(true);
}

// Appends rows without clearing old ones, so a refill relies on dropList having run first. It can
// show the badge but not hide it; the caller hides it beforehand.
template <typename Missions>
void Mession::fillList(stage::RefPtr<MessionList>& list, const Missions& missions, int kind,
                       const stage::RefPtr<stage::Sprite>& badge) {
  // The main and the daily missions are a few dozen: each list is read up to this many.
  constexpr int kMaxListedMissions = 200;
  if (!list) list = MessionList::create();
  std::vector<int> statuses;
  const char* name = kind == MessionCell::kDaily ? "daily missions" : "main missions";
  for (const auto& mission : readUpTo(missions, kMaxListedMissions, name))
    statuses.push_back(mission.status());
  // The order holds indices into statuses, which serve as indices into missions as well: statuses
  // 1, 2 put index 1 first. Sorting indices leaves the reply itself untouched.
  for (size_t i : ClaimRules::missionOrder(statuses)) {
    const auto& mission = missions.Get(static_cast<int>(i));
    if (mission.status() == ClaimRules::kClaimable) setShown(badge, true);
    // The row's index is the count before it is added, so a row that could not be made leaves no
    // gap in the numbering.
    list->addCell(mission.id(), mission.status(), mission.total(), mission.number(), kind,
                  static_cast<int>(list->getCellCount()));
  }
  list->flash();
  list->setPosition(0, 100);
  // A list that is kept from an earlier fill already has its parent and must not be added twice.
  if (list->getParent() == nullptr) addChild(list.get(), kListZ);
}

void Mession::getMession(const GH::GetMission_res& reply) {
  showWaitingOverlay(false);
  if (reply.ret() < 0) return;
  // Both badges go dark first because fillList lights one just for a claimable mission.
  setShown(m_iconDaily, false);
  setShown(m_iconMain, false);
  fillList(m_dailyList, reply.dailyinfo(), MessionCell::kDaily, m_iconDaily);
  m_dailyList->setVisible(false);
  fillList(m_mainList, reply.maininfo(), MessionCell::kMain, m_iconMain);
  showTab(m_dailyTabShown);
}

// Takes the member by reference so that the reset leaves it null, which makes the next fillList
// create a new list.
void Mession::dropList(stage::RefPtr<MessionList>& list) {
  if (!list) return;
  list->deleteAllCell();
  list->removeFromParent();
  list.reset();
}

void Mession::manageMession(const GH::GetGift_res& reply) {
  if (reply.ret() < 0) {
    // No new request follows a refused claim, so the overlay that the row raised has to come down
    // here; the lists stay as they were.
    showWaitingOverlay(false);
    return;
  }
  for (const std::string& hint : ClaimRules::claimHints(ClaimRules::textList(reply.content_1()),
                                                        ClaimRules::textList(reply.highlightcontent()),
                                                        ClaimRules::textList(reply.content_2())))
    m_gameManager->addhint(hint, nullptr, 0);
  // Both lists go before the new request, since its reply appends rows to whatever list it finds.
  dropList(m_dailyList);
  dropList(m_mainList);
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->getMission(m_gameManager->m_playerInfo.uid);
}
