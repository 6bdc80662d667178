#pragma once
// The strengthen screen ("cardrevolution.ccbi", loader "CardRevolution"): five material slots, the
// cost, confirm and cancel, and the ways to the card team and to evolution; its child
// CardUpgradePreview shows the base card and what the materials would give, sends the request and
// plays the result.
//
// A tap on a shown slot opens the shared bag for picking materials (bag mode 2); the bag's confirm
// hands the picks back (saveGameCardTemp), which become material cards in the slots (at most five).
// Confirm opens the sell-and-strengthen frame over the screen (tag 20), whose confirm has the preview
// send the request. The cost is level x (quality + 1) x 100 + 1000 of the base; gold below it hides
// the slots and turns the screen's touches off. In the first-time course only the navigation is off.

#include <vector>

#include "cards/CardScreenLinks.h"
#include "cards/CardUpgradePreview.h"
#include "core/GameCard.h"
#include "core/GameScreen.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/RefContainers.h"
#include "engine/Sprite.h"

class CardUpgrade : public GameScreen, public CardUpgradeLink {
 public:
  static constexpr int kTouchPriority = 50;
  static constexpr int kMenuPriority = 49;
  static constexpr int kPreviewZ = 18;
  static constexpr int kMaterialZ = 19;
  static constexpr int kFrameZ = 20;
  static constexpr int kFrameTag = 20;
  static constexpr int kConfirmTag = 3;
  static constexpr int kCancelTag = 4;
  static constexpr int kSlots = 5;
  static constexpr float kMaterialScale = 0.47f;

  static CardUpgrade* create() { return createScreen(new CardUpgrade()); }
  const char* kind() const override { return "CardUpgrade"; }

  // The tag of material view i (from 0): 100 x (i + 1).
  static int materialTag(int index) { return 100 * (index + 1); }

  // --- CardUpgradeLink
  void saveGameCardTemp() override;
  // On: cancel and confirm work; off: both are disabled, but only while the selection list holds cards.
  void buttonStatusChange(bool on) override;
  void loadBaseCard() override;

  // --- what the preview uses
  stage::RefVector<GameCard>& getMaterialCardArray() { return m_materialCards; }
  // Slot 1 shown, 2 to 5 hidden, the material views removed, confirm and cancel off.
  void initMaterialCard();
  // The cards in the slots (at most five; more are left out), the next free slot shown, confirm and
  // cancel on when there are any; the preview recomputes.
  void setMaterialCardArray(const stage::RefVector<GameCard>& cards);
  void setVisibleAllHintArray(bool visible);
  // revolutionMenu and the preview's base-change menu.
  void setAllMenuEnabled(bool enabled);
  void setButtonConfirmCancel(bool on);
  void updateUpgradeCost();
  bool acceptsMaterials() const { return m_acceptsMaterials; }
  void setAcceptsMaterials(bool accepts) { m_acceptsMaterials = accepts; }
  stage::Menu* getReturnMenu() const { return m_returnMenu.get(); }
  CardUpgradePreview* getPreview() const { return m_preview.get(); }
  // The screen has done its own steps of coming on stage.
  bool isOnStage() const { return m_onStage; }

  // --- buttons
  void returnToPartyViewCallback(stage::Ref* sender);         // "gotoCardTeam"
  void jumpToCardRevolutionViewCallback(stage::Ref* sender);  // "gotoCardImprove": evolution
  void confirmCallback(stage::Ref* sender);                   // "sure"
  void cancelCallback(stage::Ref* sender);                    // "cancel"

  bool onTouchBegan(stage::Touch* touch) override;
  void onTouchEnded(stage::Touch* touch) override;
  // Once the whole scene is on stage: the shared bag came on stage after the screen and switched its
  // grid's touches on; hidden, the grid would take the slots' and the buttons' touches.
  void onEnterTransitionDidFinish() override;
  void onExit() override;

  // --- state, for tests
  int getUpgradeCost() const { return m_upgradeCost; }
  bool isGoldEnough() const { return m_goldEnough; }
  int getPlacedCount() const { return m_placedCount; }
  const std::vector<stage::Sprite*>& getSlotHints() const { return m_slotHints; }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  CardUpgrade() = default;
  void fillSlotHints();
  void destroyMaterialCards();
  void tapSlot(const stage::Point& location);

  stage::RefPtr<CardUpgradePreview> m_preview;
  std::vector<stage::Sprite*> m_slotHints;  // the bound hints below, in slot order
  stage::RefVector<GameCard> m_materialCards;
  int m_placedCount = 0;
  int m_upgradeCost = 0;
  bool m_goldEnough = false;
  bool m_acceptsMaterials = false;
  bool m_onStage = false;

  // bound from the scene file
  stage::RefPtr<stage::Menu> m_revolutionMenu;
  stage::RefPtr<stage::Menu> m_returnMenu;
  stage::RefPtr<stage::Sprite> m_hints[kSlots];
  stage::RefPtr<stage::Sprite> m_typeCancel;
  stage::RefPtr<stage::Sprite> m_typeCancelDisable;
  stage::RefPtr<stage::Sprite> m_typeSure;
  stage::RefPtr<stage::Sprite> m_typeSureDisable;
  stage::RefPtr<stage::LabelTTF> m_revolutionCost;
  stage::RefPtr<stage::Sprite> m_backgroundNews;
  stage::RefPtr<stage::MenuItem> m_returnToCardTeam;
  stage::RefPtr<stage::MenuItem> m_cardImprove;
  stage::RefPtr<stage::MenuItem> m_buttonCancel;
  stage::RefPtr<stage::MenuItem> m_buttonSure;
};

using CardUpgradeViewLoader = ScreenLoader<CardUpgrade>;

// The strengthen scene: the black cover (10, hidden), the card bag (10, hidden), the card detail
// (10, hidden), the player frame (10) and the screen.
class GotoCardUpgradeView : public SceneFactory {
 public:
  void gotoCardUpgradeView();
};
