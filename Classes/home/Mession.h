#pragma once
// The missions screen, opened from the home's "buttonMessage": two tabs, the main missions and the
// daily missions, each a list (MessionList) whose claimable missions come first. Read from
// "questLayer.ccbi" (loader "questLayer") by GoToMessionScene, anew for every visit.
//
// Coming on stage it asks for the missions (GetMission_req) behind the waiting overlay; the reply
// builds both lists and shows the tab last chosen (the main tab at first). A claim (a row's button)
// is answered by GetGift_res: its texts are shown as hints, both lists go, and the missions are asked
// for again, the overlay staying up until they arrive. A tab's badge shows while its list holds a
// claimable mission. The screen's own update does nothing: the player frame pumps the replies.
// Leaving, it unloads its scene resources (21) and nothing else of the caches: the next screen is
// already built and may have loaded frames of its own.

#include "core/GameScreen.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "home/MessionList.h"

namespace GH {
class GetMission_res;
class GetGift_res;
}  // namespace GH

class Mession : public GameScreen {
 public:
  static constexpr int kListZ = 10;
  static constexpr int kOverlayZ = 99;
  static constexpr int kCastingZ = 10;
  // questFrame's child of tag 1 holds the tab buttons.
  static constexpr int kTabMenuTag = 1;
  static constexpr int kMainTabTag = 2;
  static constexpr int kDailyTabTag = 3;

  static Mession* create() { return createScreen(new Mession()); }
  const char* kind() const override { return "Mession"; }

  // --- buttons
  void mainClick(stage::Ref* sender);   // "mainQuest"
  void dailyClick(stage::Ref* sender);  // "dailyQuest"

  // --- replies, observed from creation until the screen leaves the stage
  void getMession(const GH::GetMission_res& reply);
  void manageMession(const GH::GetGift_res& reply);

  // --- state, for tests
  bool isDailyTabShown() const { return m_dailyTabShown; }
  MessionList* getDailyList() const { return m_dailyList.get(); }
  MessionList* getMainList() const { return m_mainList.get(); }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  Mession() = default;

  stage::MenuItem* tabButton(int tag) const;
  void showTab(bool daily);
  // The tab's list made if missing and filled from the missions, claimable ones first (each shows
  // the badge).
  template <typename Missions>
  void fillList(stage::RefPtr<MessionList>& list, const Missions& missions, int kind,
                const stage::RefPtr<stage::Sprite>& badge);
  void dropList(stage::RefPtr<MessionList>& list);

  bool m_dailyTabShown = false;
  stage::RefPtr<MessionList> m_dailyList;
  stage::RefPtr<MessionList> m_mainList;

  stage::RefPtr<stage::Sprite> m_castingFrame;
  stage::RefPtr<stage::Sprite> m_iconMain;
  stage::RefPtr<stage::Sprite> m_iconDaily;
  stage::RefPtr<stage::Node> m_questFrame;
};

using MessionViewLoader = ScreenLoader<Mession>;

// The missions scene: the player frame (10), then the missions screen.
class GoToMessionScene : public SceneFactory {
 public:
  void gotoMessionScene();
};
