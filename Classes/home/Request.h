#pragma once
// An application made to the player: head, name, level and the time of the application;
// "friendAgree" accepts it, "friendRefuse" refuses it, "playerInfoView" asks for the profile. Scene
// file "friendListQuest.ccbi" (root class "friendListQuest"); named "request<id>".

#include <string>

#include "home/FriendBaseNode.h"

class Request : public FriendBaseNode {
 public:
  static constexpr float kHeadX = 70;

  static Request* create() { return createScreen(new Request()); }
  const char* kind() const override { return "Request"; }

  // hasMessage is not used.
  void initData(const std::string& name, const std::string& headIconName, int level, int friendId,
                int applyTime, int hasMessage, int mainCardId);

  void agreeCallback(stage::Ref* sender);
  void refuseCallback(stage::Ref* sender);
  void detailCallback(stage::Ref* sender);

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  Request() = default;
  void answer(int requestType);

  stage::RefPtr<stage::LabelTTF> m_playerLastTime;
};

using CardRequestNodeLoader = ScreenLoader<Request>;

class CreateRequestItem {
 public:
  static Request* createRequestListItem();
};
