#pragma once
// A player found by the friend search: head, name, level and last login; "friendApply" sends the
// friend application, "playerInfoView" asks for the profile. A player already marked as a friend
// shows "iconFriend" and no buttons. Scene file "friendListSearch.ccbi" (root class
// "friendListSearch"); named "apply<id>".

#include <string>

#include "engine/Sprite.h"
#include "home/FriendBaseNode.h"

class Apply : public FriendBaseNode {
 public:
  static constexpr float kHeadX = 70;

  static Apply* create() { return createScreen(new Apply()); }
  const char* kind() const override { return "Apply"; }

  void initData(const std::string& name, const std::string& headIconName, int level, int friendId,
                int leftTime, int friendMarker, int mainCardId);

  void friendApplyCallback(stage::Ref* sender);
  void detailCallback(stage::Ref* sender);

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  Apply() = default;

  stage::RefPtr<stage::LabelTTF> m_playerLastTime;
  stage::RefPtr<stage::Sprite> m_iconFriend;
  stage::RefPtr<stage::Sprite> m_typeApply;
};

using CardApplyNodeLoader = ScreenLoader<Apply>;

class CreateApplyItem {
 public:
  static Apply* createApplyListItem();
};
