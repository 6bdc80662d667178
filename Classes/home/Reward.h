#pragma once
// The gift bag: a popup over the home (its "buttonGift") that lists the gifts the server holds for
// the player (RewardList), each claimed alone or all at once; a claimed card enters the bag at once.
// Read from "giftBag.ccbi" (loader "giftBag") by CreateRewardLayer, which hands it to the home; it
// binds no members and finds its "oneClickGet" as the child of tag 3 of its child of tag 1.
//
// Coming on stage it asks for the gifts (PlayerGift_req) behind the waiting overlay and claims every
// touch (priority -120), so nothing below it reacts while it is up. A claimed card whose bag index the
// bag already holds, or whose template the tables lack, is not added (a log line). Closing it gives
// the home its touches back, hides the home mask, has the home remove the popup and asks for the
// home summary (UpdateIndex_req), whose reply refreshes the home's numbers and badges.

#include "core/GameScreen.h"
#include "engine/MenuItem.h"
#include "home/RewardList.h"

namespace GH {
class PlayerGift_res;
class GetPlayerGift_res;
class GetAllGift_res;
}  // namespace GH

class Reward : public GameScreen {
 public:
  static constexpr int kTouchPriority = -120;
  static constexpr int kListZ = 10;
  static constexpr int kMenuTag = 1;
  static constexpr int kOneClickTag = 3;

  static Reward* create() { return createScreen(new Reward()); }
  const char* kind() const override { return "Reward"; }

  // --- buttons
  void closeClick(stage::Ref* sender);    // "buttonClose"
  void oneClickgift(stage::Ref* sender);  // "oneClickGet"

  // --- replies, observed from creation until the popup leaves the stage
  void playerGiftCallBack(const GH::PlayerGift_res& reply);
  void getPlayerGiftCallBack(const GH::GetPlayerGift_res& reply);
  void getAllGiftCallBack(const GH::GetAllGift_res& reply);

  // The gift whose claim is under way (a row's claim button).
  void setSelectedIndex(int index) { m_selectedIndex = index; }
  int getSelectedIndex() const { return m_selectedIndex; }
  RewardList* getList() const { return m_list.get(); }
  stage::MenuItem* getOneClickButton() const;

  bool onTouchBegan(stage::Touch* touch) override;
  void onExit() override;

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  Reward() = default;

  // A claimed card into the bag: bag index and template as the reply gives them.
  void addGiftCard(int cardId, int cardIndex);
  void setOneClickEnabled(bool enabled) const;
  void forgetRows();

  stage::RefPtr<RewardList> m_list;
  int m_selectedIndex = -1;
};

using RewardViewLoader = ScreenLoader<Reward>;

class CreateRewardLayer {
 public:
  // A new gift bag read from its file, for the caller to place (null, logged, when the file gives
  // none).
  static Reward* createRewardLayer();
};
