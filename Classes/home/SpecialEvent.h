#pragma once
// The special events: the hub of the current event, leading to the event battles (quest selection
// with room type 3), the rankings (Rank), the exchange shop (ExchangeShop), the event bulletin
// (NewNotice) and the coin achievements (ScoreAchieve), both popups shown over the scene's mask
// (eventTouch). Read from "specialEventLayer.ccbi" (loader "specialEventLayer"); it reaches its button
// menu (tag 1) and the node of tag 7 by tag and binds no members.
//
// When it is made it asks for the exchange goods and only logs the reply. The scene is built anew
// for each visit and whenever a popup closes. It sets no current view; its own update does nothing.

#include "core/ClickGuard.h"
#include "core/GameScreen.h"

namespace GH {
class getEventExchangeGoods_res;
}

class SpecialEvent : public GameScreen {
 public:
  static constexpr int kMenuTag = 1;
  static constexpr int kTitleTag = 7;
  static constexpr float kTallMenuRise = 55;
  static constexpr float kTallTitleRise = 80;

  static SpecialEvent* create() { return createScreen(new SpecialEvent()); }
  const char* kind() const override { return "SpecialEvent"; }

  void initdata(const GH::getEventExchangeGoods_res& reply);

  // --- buttons (each plays "ui_button.mp3")
  void gotoBattleList(stage::Ref* sender);    // quest selection, room type 3, behind a click guard
  void gotoRankList(stage::Ref* sender);      // the rankings
  void gotoExchangeShop(stage::Ref* sender);  // the exchange shop
  void openIntroNode(stage::Ref* sender);     // the event bulletin popup
  void gotoScoreAchieve(stage::Ref* sender);  // the coin achievements popup

  stage::Node* getPopup() const { return m_popup.get(); }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  SpecialEvent() = default;
  // The mask of this scene shown and touching, or null.
  stage::Node* showMask();

  ClickGuard m_battleGuard;
  stage::RefPtr<stage::Node> m_popup;
};

using SpecialEventLoader = ScreenLoader<SpecialEvent>;

// The special-event scene: the view, the player frame at z 99 and a new mask at z 100 (tag 99).
class gotoSpecialEvent : public SceneFactory {
 public:
  void createSpecialEventView();
};
