#pragma once
// The player frame: one view read once from "playerinformation.ccbi" (loader "PlayerInformation") and
// moved into every scene. It shows the player record (name, level, title, cards over bag capacity,
// HP, experience, stamina and SP with three bars, gold, stones, the friend-request and card-draw
// badges, the stamina countdown), carries the main navigation bar with its two fold-out sub-menus,
// offers the setters other screens update it through (PlayerFrameLink) and pumps the connection
// every frame, which is how replies reach screens whose own update does nothing.
//
// Each time it comes on stage it refreshes itself from the record, closes an open sub-menu, asks for
// the stamina status and observes its reply; off stage its countdown stops and it observes nothing.
// Its destinations are opened by name (ScreenLinks). In course mode (the course flag 0) the buttons
// that would leave the course only play their sound.

#include <string>

#include "core/GameScreen.h"
#include "core/ScreenLinks.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "home/PlayerFrameRules.h"

namespace GH {
class updatePlayerStatus_res;
}

class PlayerInforScreen : public GameScreen, public PlayerFrameLink {
 public:
  static constexpr int kExpBarTag = 2;
  static constexpr int kStaminaBarTag = 3;
  static constexpr int kSpBarTag = 4;
  static constexpr int kMenuTouchPriority = -115;
  static constexpr int kMainMenuPriority = -110;
  static constexpr int kSubMenuPriority = -119;
  static constexpr int kGiftPopupPriority = -129;
  // menuState
  static constexpr int kMenuClosed = 0;
  static constexpr int kCardMenuOpen = 1;
  static constexpr int kSystemMenuOpen = 2;

  static PlayerInforScreen* create() { return createScreen(new PlayerInforScreen()); }
  const char* kind() const override { return "PlayerInforScreen"; }

  // --- PlayerFrameLink
  void setPlayerInfor(playInfo* info) override;
  void setPlayerNameInfo(std::string name) override;
  void setPlayerLevelInfo(int level) override;
  void setPlayerGoldInfo(int gold) override;
  void setPlayerMoneyInfo(int stones) override;
  void setPlayerBagInfo(int used) override;
  void setPlayerBagMax(int delta) override;
  void setPlayerEXPInfo(int exp) override;
  void setPlayerStrengthInfo(int stamina) override;
  void setPlayerSPInfo(int sp) override;
  void setPlayerPnumInfo(int popularity) override;
  void setMessageState(int count) override;
  void setLotteryState(int count) override;
  void setPlayerHPInfo(int) override {}
  playInfo* getPlayerInfor() const override { return m_playerInfo; }
  void closeMenuSecond() override;
  stage::Menu* getMenuMain() const override { return m_menuMain.get(); }

  void touchPriorityInit();
  // The shared bag's replacement panel goes; bag mode 0, the keep-selection flag -1.
  void resetBagView();
  // The countdown's tick, once a second.
  void updatePlayerStatus(float dt);
  void updatePlayerStatusCallBack(const GH::updatePlayerStatus_res& reply);
  void update(float dt) override;

  // --- buttons
  void gotoHomepage(stage::Ref* sender);
  void gotoQuest(stage::Ref* sender);
  void openCardMenu(stage::Ref* sender);
  void openSystemMenu(stage::Ref* sender);
  void gotoGetCard(stage::Ref* sender);
  void gotoFriend(stage::Ref* sender);
  void gotoGiftBag(stage::Ref* sender);
  void gotoCardTeam(stage::Ref* sender);
  void gotoCardRevolution(stage::Ref* sender);
  void openCardBag(stage::Ref* sender);
  void gotoCardPicture(stage::Ref* sender);
  void gotoSPSkill(stage::Ref* sender);
  void gotoSetting(stage::Ref* sender);
  void openHelp(stage::Ref* sender);
  void gotoTopUp(stage::Ref* sender);
  void gotoRecruitNotice(stage::Ref* sender);
  void exitButtonCallBack(stage::Ref* sender);

  // While a sub-menu is open the frame claims every touch that reaches it and closes the sub-menu when
  // the touch ends.
  bool onTouchBegan(stage::Touch* touch) override;
  void onTouchEnded(stage::Touch* touch) override;
  void onExit() override;

  // --- state, for tests
  int getMenuState() const { return m_menuState; }
  const PlayerFrameRules::Countdown& getCountdown() const { return m_countdown; }
  stage::LayerColor* getMenuMask() const { return m_menuMask.get(); }
  float getHeightOffset() const { return m_heightOffset; }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  PlayerInforScreen() = default;
  void openScene(const char* name);
  void setBar(int tag, const char* frame, const stage::RefPtr<stage::Sprite>& placeholder, float x, int value,
              int total);
  void setLabel(const stage::RefPtr<stage::LabelTTF>& label, const std::string& text);
  void startCountdownTick();
  void stopCountdownTick();
  // A sub-menu opens: its timeline, the mask, the frame's touches, its buttons usable.
  void openSubMenu(const char* timeline, int state);
  // In a new scene with no sub-menu open and no closing timeline running: every sub-menu button
  // hidden.
  void hideClosedSubMenus();

  playInfo* m_playerInfo = nullptr;
  float m_heightOffset = 0;
  int m_menuState = kMenuClosed;
  PlayerFrameRules::Countdown m_countdown;
  stage::RefPtr<stage::LayerColor> m_menuMask;

  stage::RefPtr<stage::LabelTTF> m_playerName;
  stage::RefPtr<stage::LabelTTF> m_playerLevel;
  stage::RefPtr<stage::LabelTTF> m_playerTitle;
  stage::RefPtr<stage::LabelTTF> m_playerCardNum;
  stage::RefPtr<stage::LabelTTF> m_playerHP;
  stage::RefPtr<stage::LabelTTF> m_playerExp;
  stage::RefPtr<stage::LabelTTF> m_playerStp;
  stage::RefPtr<stage::LabelTTF> m_playerMoney;
  stage::RefPtr<stage::LabelTTF> m_playerDragonStone;
  stage::RefPtr<stage::Sprite> m_playerFrame;
  stage::RefPtr<stage::Sprite> m_playerHPCasting;
  stage::RefPtr<stage::Sprite> m_playerExpCasting;
  stage::RefPtr<stage::Sprite> m_playerSTPCasting;
  stage::RefPtr<stage::Sprite> m_spNum;
  stage::RefPtr<stage::Menu> m_menuMain;
  stage::RefPtr<stage::Menu> m_menuCardBag;
  stage::RefPtr<stage::LabelTTF> m_labelMinute;
  stage::RefPtr<stage::LabelTTF> m_labelSecond;
  stage::RefPtr<stage::Sprite> m_iconFriendRequest;
  stage::RefPtr<stage::LabelTTF> m_friendPP;
  stage::RefPtr<stage::Sprite> m_iconFriendPP;
  stage::RefPtr<stage::Node> m_buttonExit;
  stage::RefPtr<stage::Node> m_buttonUser;
  stage::RefPtr<stage::Node> m_typeExit;
  stage::RefPtr<stage::Node> m_typeUser;
};

using PlayerInforScreenLoader = ScreenLoader<PlayerInforScreen>;
