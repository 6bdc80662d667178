#pragma once
// The card draw's own layer ("newCardLottery.ccbi", loader "cardLottery"), inside CardLottery: the
// friend-point and stone entries with their sliding panels of draw buttons, the player's friend points
// and stones, and the way to the stone shop.
//
// A draw button sends GetLotteryCard_req (LotteryRules gives each button's way). On success the drawn
// cards go into the bag, the fixed price of the way comes off the client's copy of friend points or
// stones, the draw effect plays and 1.9 s later the result scene opens with the drawn cards; from the
// success on, further draw buttons do nothing. A refusal shows the server's texts and changes nothing.
// The layer pumps the replies itself and claims every touch that nothing before it took.

#include "core/GameScreen.h"
#include "engine/LabelTTF.h"
#include "engine/RefContainers.h"
#include "engine/Sprite.h"

namespace GH {
class GetLotteryCard_res;
}
class GameCard;

class CardLotteryContent : public GameScreen {
 public:
  static constexpr int kTouchPriority = 129;
  static constexpr int kMenuPriority = -26;
  static constexpr float kResultDelay = 1.9f;

  static CardLotteryContent* create() { return createScreen(new CardLotteryContent()); }
  const char* kind() const override { return "CardLotteryContent"; }

  // --- the draw buttons
  void pickCardUsingFPCallback(stage::Ref* sender);            // "cardLotteryFriendOne"
  void pickCardsUsingFPCallback(stage::Ref* sender);           // "cardLotteryFriendMore"
  void pickMaterialUsingFBCallback(stage::Ref* sender);        // "cardLotteryFriendMater"
  void stoneOneClick(stage::Ref* sender);                      // "cardLotteryStoneOne"
  void pickElevenCardsUsingStoneCallback(stage::Ref* sender);  // "stoneEleven"
  // --- the other buttons
  void friendButtonClick(stage::Ref* sender);  // "gotoLotteryFriend": the friend-point panel slides in
  void stoneButtonClick(stage::Ref* sender);   // "gotoLotteryStone": the stone panel slides in
  void stoneBuyClick(stage::Ref* sender);      // "gotoStoneBuy": the stone shop

  void pickCardSuccessCallback(const GH::GetLotteryCard_res& reply);
  // Opens the result scene with the drawn cards (1.9 s after a successful draw).
  void gotoshowCard();

  bool onTouchBegan(stage::Touch* touch) override;
  void update(float dt) override;
  void onExit() override;

  // --- state, for tests
  int getWay() const { return m_way; }
  bool isBusy() const { return m_busy; }
  bool isMultiple() const { return m_multiple; }
  const stage::RefVector<GameCard>& getDrawnCards() const { return m_drawnCards; }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  CardLotteryContent() = default;
  void draw(int way);
  void showNumbers();

  int m_way = -1;
  bool m_multiple = false;
  bool m_busy = false;
  stage::RefVector<GameCard> m_drawnCards;

  // bound from the scene file
  stage::RefPtr<stage::Sprite> m_lotteryFrame;
  stage::RefPtr<stage::Sprite> m_friendFrame;
  stage::RefPtr<stage::Sprite> m_stoneFrame;
  stage::RefPtr<stage::Sprite> m_friendLotteryFrame;
  stage::RefPtr<stage::Sprite> m_stoneLotteryFrame;
  stage::RefPtr<stage::Sprite> m_cardLotteryFrame;
  stage::RefPtr<stage::LabelTTF> m_friendPoint;
  stage::RefPtr<stage::LabelTTF> m_playerStoneNumber;
};

using CardLotteryViewLoader = ScreenLoader<CardLotteryContent>;
