#pragma once
// A player's profile popup, as a FriendDetail_res describes the player: name, level, fighting
// capacity, signature, last login, player id, the title of the popularity, and the card team as small
// cards (the leader with its head picture, then rows of six); a tap on a card opens it in the shared
// card-detail popup. Scene file "playerInfoView.ccbi" (root class "playerInfoView"; its close menu is
// the child of tag 1). The home, the friends screen and the teammates screen show it
// (showFriendDetail, core/FriendHelpers.h); "buttonClose" tells the screen that showed it and
// removes it.
//
// While shown it claims every touch (one at a time, priority -49; its close menu -50 goes first).

#include <string>

#include "core/FriendLinks.h"
#include "core/GameCard.h"
#include "core/GameScreen.h"
#include "engine/LabelTTF.h"
#include "engine/RefContainers.h"

class FriendDetailView : public GameScreen, public FriendDetailLink {
 public:
  static constexpr int kTouchPriority = -49;
  static constexpr int kCloseMenuTag = 1;
  static constexpr int kCloseMenuPriority = -50;
  static constexpr float kCardScale = 5.0f / 13.0f;
  static constexpr float kMoveLimit = 10;  // a move step above this in x or y is no tap

  static FriendDetailView* create() { return createScreen(new FriendDetailView()); }
  const char* kind() const override { return "FriendDetailView"; }

  // --- FriendDetailLink
  void initData(const std::string& friendName, const std::string& friendSignature, int friendFightCapacity,
                const std::string& friendId, int friendLevel, int leftTimes, int popularityNum) override;
  // A card of template -1, or one the tables lack, is left out with a log line (its place stays
  // empty).
  void initCard(stage::RefVector<FriendCardTeam>& cards) override;
  void setOpener(stage::Layer* opener) override { m_opener = opener; }

  void closeButtonClickButton(stage::Ref* sender);

  bool onTouchBegan(stage::Touch* touch) override;
  void onTouchMoved(stage::Touch* touch) override;
  void onTouchEnded(stage::Touch* touch) override;
  void onExit() override;

  const stage::RefVector<GameCard>& getCards() const { return m_cards; }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  FriendDetailView() = default;

  bool m_moved = false;
  stage::RefVector<GameCard> m_cards;
  stage::RefPtr<stage::Layer> m_opener;
  stage::RefPtr<stage::LabelTTF> m_playerName;
  stage::RefPtr<stage::LabelTTF> m_playerLv;
  stage::RefPtr<stage::LabelTTF> m_playerFightNumber;
  stage::RefPtr<stage::LabelTTF> m_playerTitle;
  stage::RefPtr<stage::LabelTTF> m_playerSign;
  stage::RefPtr<stage::LabelTTF> m_leftTime;
  stage::RefPtr<stage::LabelTTF> m_playerID;
};

using FriendDetailViewLoader = ScreenLoader<FriendDetailView>;

class CreateFriendInfo {
 public:
  // A new popup, not placed (null, logged, when the file gives none).
  static FriendDetailView* createFriendInfoNode();
};
