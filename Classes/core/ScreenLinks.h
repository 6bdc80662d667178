#pragma once
// Where the core reaches classes that the screen subsystems build. The core knows these screens only
// through the small interfaces below, which the screens implement, and through makers that the screen
// subsystems register when they start. Nothing in the core waits for a screen: without a registered
// maker the core goes on without the screen (each user below says how).

#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/NodeLoader.h"

class GameCard;
class playInfo;
namespace stage {
class Menu;
}

// The card bag's grid of owned cards. GameManager keeps it in step with the bag.
class CardGridLink {
 public:
  virtual ~CardGridLink() = default;
  // A cell for the last card of GameManager's bag card list (laid out with the next layout).
  virtual void createCell() = 0;
  // The cell (found through the card's grid cell) leaves the grid.
  virtual void removeCell(stage::Node* cell) = 0;
};

// The shared card bag view, which owns the grid.
class CardBagLink {
 public:
  virtual ~CardBagLink() = default;
  virtual CardGridLink* getCardGrid() = 0;
  // While a team card is being replaced: takes the replacement panel's covers and preview away and
  // makes every shown cell normal; nothing otherwise.
  virtual void removeMenuSprite() {}
};

// The shared card-detail popup (GameManager::getCardInfoView()).
class CardDetailLink {
 public:
  virtual ~CardDetailLink() = default;
  // Fills the popup for the card, with the buttons of the current view type; the caller makes the
  // popup visible first.
  virtual void showCardInfo(GameCard* card) = 0;
};

// The shared player frame (GameManager::getPlayerInfoView()): each setter shows the value and writes
// it into GameManager's player record.
class PlayerFrameLink {
 public:
  virtual ~PlayerFrameLink() = default;
  virtual void setPlayerInfor(playInfo* info) = 0;  // everything but the title and the badges
  virtual void setPlayerNameInfo(std::string name) = 0;
  virtual void setPlayerLevelInfo(int level) = 0;
  virtual void setPlayerGoldInfo(int gold) = 0;
  virtual void setPlayerMoneyInfo(int stones) = 0;
  virtual void setPlayerBagInfo(int used) = 0;
  virtual void setPlayerBagMax(int delta) = 0;  // the capacity grows by delta
  virtual void setPlayerEXPInfo(int exp) = 0;
  virtual void setPlayerStrengthInfo(int stamina) = 0;
  virtual void setPlayerSPInfo(int sp) = 0;
  virtual void setPlayerPnumInfo(int popularity) = 0;  // the title only; nothing stored
  virtual void setMessageState(int count) = 0;         // the friend-request badge
  virtual void setLotteryState(int count) = 0;         // the card-draw badge
  virtual void setPlayerHPInfo(int hp) = 0;            // changes nothing
  virtual playInfo* getPlayerInfor() const = 0;
  virtual void closeMenuSecond() = 0;
  // The main navigation bar (the strengthen preview disables it while it plays).
  virtual stage::Menu* getMenuMain() const = 0;
};

// The first-time course's guide layer, as GameManager::addGuideLayer drives it.
class GuideLayerLink {
 public:
  virtual ~GuideLayerLink() = default;
  virtual void initData(int step) = 0;
  virtual void setContentPosition(const stage::Point& point) = 0;
  // The layer's entrance (a screen calls it right after adding the layer for a new step).
  virtual void beginGuide() {}
};

// One registry for the whole client. Each screen subsystem fills it in one function of its own
// (registerBattleScreens, registerCardScreens, registerHomeScreens), which the application calls at
// launch (app/ScreenRegistry.h) and the test rig calls the same way. A screen opens a screen of
// another subsystem only by name through openScene, with the names declared here; within its own
// subsystem it calls the neighbour's factory.
class ScreenLinks {
 public:
  // Scene-file loaders of the shared views, by the class name their files give the root
  // ("PlayerInformation", "CardBag", "cardview"). A maker returns a new (autoreleased) loader.
  using LoaderMaker = std::function<stage::NodeLoader*()>;
  static void setLoaderMaker(const std::string& className, LoaderMaker maker);
  // A new loader from the registered maker; null when none is registered.
  static stage::NodeLoader* makeLoader(const std::string& className);

  // The guide layer (a layer that implements GuideLayerLink), made anew for each guide step.
  using GuideLayerMaker = std::function<stage::Layer*()>;
  static void setGuideLayerMaker(GuideLayerMaker maker);
  static stage::Layer* makeGuideLayer();

  // The first-time course's first screen: a node that the start scene places itself.
  using CourseMaker = std::function<stage::Node*()>;
  static void setCourseMaker(CourseMaker maker);
  // A new course screen from the registered maker; null when none is registered.
  static stage::Node* makeCourse();

  // The home's friend carousel (a layer that implements FriendRingLink, core/FriendRingLink.h), made
  // once per home scene; null when none is registered.
  using FriendRingMaker = std::function<stage::Layer*()>;
  static void setFriendRingMaker(FriendRingMaker maker);
  static stage::Layer* makeFriendRing();

  // The reveal of drawn cards (the card draw's result layer), which the first-time course adds to
  // its own scene: a new (autoreleased) layer showing the cards (several scrolling in when multiple
  // is true, else the first one), whose OK leads on. The caller keeps nothing of the list; the layer
  // holds the cards it shows.
  using LotteryResultMaker = std::function<stage::Node*(bool multiple, const std::vector<GameCard*>& cards)>;
  static void setLotteryResultMaker(LotteryResultMaker maker);
  // A new reveal from the registered maker; null, with a log line, when none is registered.
  static stage::Node* makeLotteryResult(bool multiple, const std::vector<GameCard*>& cards);

  // The scenes opened by name across subsystems.
  static constexpr const char* kHomeScene = "home";                // the home screen
  static constexpr const char* kCourseHomeScene = "courseHome";    // the course's home step
  static constexpr const char* kQuestScene = "quest";              // quest selection
  static constexpr const char* kFriendRoomScene = "friendRooms";   // the friends' battle rooms
  static constexpr const char* kCardDrawScene = "cardDraw";        // card draws
  static constexpr const char* kFriendScene = "friends";           // the friends screen
  static constexpr const char* kCardTeamScene = "cardTeam";        // the card team
  static constexpr const char* kCardUpgradeScene = "cardUpgrade";  // strengthening
  static constexpr const char* kCardBagScene = "cardBag";          // the card bag
  static constexpr const char* kCardSellScene = "cardSell";        // the sell frame
  static constexpr const char* kCardBookScene = "cardBook";        // the card book
  static constexpr const char* kSpEquipScene = "spEquip";          // SP-skill equipment
  static constexpr const char* kSettingScene = "setting";          // settings
  static constexpr const char* kHelpScene = "help";                // help
  static constexpr const char* kStoneShopScene = "stoneShop";      // the stone shop
  static constexpr const char* kRecruitScene = "recruit";          // recruit codes

  // The scenes the home opens besides.
  static constexpr const char* kMissionScene = "mission";            // the missions
  static constexpr const char* kAchievementScene = "achievement";    // the achievements
  static constexpr const char* kSpecialEventScene = "specialEvent";  // the special events

  // Scene factories by name (each subsystem registers the scenes it builds).
  using SceneOpener = std::function<void()>;
  static void setSceneOpener(const std::string& name, SceneOpener opener);
  // Opens the scene; false, with a log line, when no factory is registered under the name.
  static bool openScene(const std::string& name);

  // Popups that a screen of another subsystem places itself, by name; a maker returns a new
  // (autoreleased) node.
  static constexpr const char* kGiftCodePopup = "giftCode";  // the gift-code popup
  static constexpr const char* kGiftBagPopup = "giftBag";    // the gift bag
  // The friend screens' popup and row that the teammates screen shows too (core/FriendLinks.h).
  static constexpr const char* kFriendDetailPopup = "friendDetail";  // a player's profile
  static constexpr const char* kTeammateRow = "teammateRow";         // a teammate after a battle
  using PopupMaker = std::function<stage::Node*()>;
  static void setPopupMaker(const std::string& name, PopupMaker maker);
  // A new popup from the registered maker; null, with a log line, when none is registered.
  static stage::Node* makePopup(const std::string& name);

  // Whether the screen subsystems have registered since the last clear (app/ScreenRegistry.h).
  static bool screensRegistered();
  static void setScreensRegistered();

  // Forgets every registration (tests).
  static void clear();
};
