#pragma once
// One of the player's own friend applications: head, name, level and the time of the application;
// "cancelApply" withdraws it, "playerInfoView" asks for the profile. Scene file
// "friendListApply.ccbi" (root class "friendListApply"); named "applied<id>".

#include <string>

#include "home/FriendBaseNode.h"

class Applied : public FriendBaseNode {
 public:
  static constexpr float kHeadX = 72;

  static Applied* create() { return createScreen(new Applied()); }
  const char* kind() const override { return "Applied"; }

  // hasMessage is not used.
  void initData(const std::string& name, const std::string& headIconName, int level, int friendId,
                int applyTime, int hasMessage, int mainCardId);

  void cancelCallback(stage::Ref* sender);
  void detailCallback(stage::Ref* sender);

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  Applied() = default;

  stage::RefPtr<stage::LabelTTF> m_playerLastTime;
};

using CardAppliedNodeLoader = ScreenLoader<Applied>;

class CreateAppliedItem {
 public:
  static Applied* createAppliedListItem();
};
