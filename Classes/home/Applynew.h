#pragma once
// A player of the last battle, a row of the teammates screen: head, name, level, the praises and
// dislikes given to the player; "friendApply" sends a friend application (hidden for a friend, who
// shows "iconFriend"), "buttonPraise" and "buttonStep" praise or mark the player down once,
// "playerInfoView" asks for the profile. Scene file "friendListBattle.ccbi" (root class
// "friendListBattle"); named "teammate<id>".
//
// Made, it asks for the teammates once (getTeammate_req, whose reply it leaves alone) and observes
// the praise and the application replies until it leaves the stage: every row on stage gets them, and
// only the row of the reply's player changes; a refused application shows the limit hint in every row.

#include <string>

#include "core/FriendLinks.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "home/FriendBaseNode.h"

namespace GH {
class SendGood_res;
class SendManagedFriendInfo_res;
}  // namespace GH

class Applynew : public FriendBaseNode, public TeammateRowLink {
 public:
  static constexpr float kHeadX = 70;

  static Applynew* create() { return createScreen(new Applynew()); }
  const char* kind() const override { return "Applynew"; }

  // --- TeammateRowLink
  void initData(const std::string& name, const std::string& headIconName, int level, int friendId,
                int mainCardId, int prise, int deprise, int isFriend) override;
  void deleteMyself() override { removeAllChildren(); }

  void friendApplyCallback(stage::Ref* sender);
  void detailCallback(stage::Ref* sender);
  void praise(stage::Ref* sender);
  void step(stage::Ref* sender);

  void getgoodCallBack(const GH::SendGood_res& reply);
  void sendManagedFriendCallBack(const GH::SendManagedFriendInfo_res& reply);

  int getLastAction() const { return m_lastAction; }
  int getPraiseCount() const { return m_praiseCount; }
  int getStepCount() const { return m_stepCount; }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  Applynew() = default;
  void sendGood(int goodType);

  int m_lastAction = 0;  // 1 praise, -1 step, 0 none
  int m_praiseCount = 0;
  int m_stepCount = 0;
  stage::RefPtr<stage::Sprite> m_iconFriend;
  stage::RefPtr<stage::Sprite> m_typeApply;
  stage::RefPtr<stage::MenuItem> m_buttonApply;
  stage::RefPtr<stage::MenuItem> m_buttonPraise;
  stage::RefPtr<stage::MenuItem> m_buttonStep;
  stage::RefPtr<stage::LabelTTF> m_praiseNumber;
  stage::RefPtr<stage::LabelTTF> m_stepNumber;
};

using CardApplynewNodeLoader = ScreenLoader<Applynew>;

class CreateApplynewItem {
 public:
  static Applynew* createApplynewListItem();
};
