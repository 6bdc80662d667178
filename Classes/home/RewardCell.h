#pragma once
// One gift of the gift bag, a row of its list: the kind's picture, the amount (a card gift: the card's
// name) beside the kind's text, the source and the time, and the claim button. Scene file
// "giftBagNode.ccbi" (root class "giftBagNode"); it binds no members and finds its nodes by tag. The
// row is named "reward<gift id>" for the rig and the desktop host.
//
// Kinds: 1 friend points, 2 gold, 3 stones, 4 a card, 5 bag places, 6 team cost. A card gift shows
// the head picture and the name of its card template; one of a template the tables lack shows
// neither, and a kind outside 1 to 6 shows no picture and no amount. The claim button ("buttonGet")
// tells the popup which gift is being claimed and sends GetPlayerGift_req behind the waiting overlay.

#include <string>

#include "core/GameScreen.h"
#include "engine/LabelTTF.h"

class Reward;

class RewardCell : public GameScreen {
 public:
  static constexpr int kPictureTag = 1;
  static constexpr int kTimeTag = 2;
  static constexpr int kKindTag = 3;
  static constexpr int kSourceTag = 4;
  static constexpr float kAmountFontSize = 20;
  static constexpr int kCardGift = 4;

  static RewardCell* create() { return createScreen(new RewardCell()); }
  const char* kind() const override { return "RewardCell"; }

  // The popup is not retained: the popup forgets its rows before it goes (setPopup(nullptr)).
  void initData(const std::string& giftId, int number, int giftType, int way, const std::string& time,
                int cardId, int index, Reward* popup);
  void setPopup(Reward* popup) { m_popup = popup; }
  void getGift(stage::Ref* sender);

  const std::string& getGiftId() const { return m_giftId; }
  int getGiftType() const { return m_giftType; }
  int getIndex() const { return m_index; }
  // The amount's label beside the kind's text, or null (no amount).
  stage::LabelTTF* getAmountLabel() const { return m_amount.get(); }
  // The picture file a kind shows (a card gift's comes from its template); empty for none.
  static std::string pictureOf(int giftType, int cardId);
  // The amount text of a kind; empty for none.
  static std::string amountOf(int giftType, int number, int cardId);

 protected:
  bool init() override;

 private:
  RewardCell() = default;

  std::string m_giftId;
  int m_giftType = 0;
  int m_index = -1;
  Reward* m_popup = nullptr;
  stage::RefPtr<stage::LabelTTF> m_amount;
};

using CardRewardViewLoader = ScreenLoader<RewardCell>;

class CreateRewardItem {
 public:
  // A new gift row read from its file (null, logged, when the file gives none).
  static RewardCell* createRewardItem();
};
