#pragma once
// The recruit screen, opened from the player frame's "gotoRecruitNotice": the player names the player
// who recruited them by typing that player's recruit code, once, and sees the players they recruited.
// Read from "recruitInput.ccbi" (loader "recruitInput") by goToCallOnYourFriendView, anew for every
// visit, with a notice (GotoRecruit) on top.
//
// Coming on stage it asks for the recruited players and the recruiter (InviteView_req) behind the
// waiting overlay and makes the code box ("codeBox", at most 8 characters), disabled. Closing the
// notice enables the box while entering a code is allowed, which it is until the player has reached
// level 20, the list names a recruiter, or a code is accepted (Invite_res ret 1); the marker
// "areadyget2.png" shows once it is not. "buttonSure" sends the typed code (Invite_req) while it is
// allowed and the box is not empty; every answer shows the server's texts as a hint.
//
// The recruited players stand in a grid of two columns in a scroll view (PlayerNode "recruit1",
// "recruit2", ...), the recruiter's card ("recruiter") beside the box. The screen's own update does
// nothing: the player frame pumps the replies.

#include "core/GameScreen.h"
#include "engine/EditBox.h"
#include "engine/RefContainers.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "home/PlayerNode.h"

namespace GH {
class InviteView_res;
class Invite_res;
}  // namespace GH

class CallOnYourFriend : public GameScreen {
 public:
  static constexpr int kNoticeZ = 3;
  static constexpr int kBoxZ = 1;
  static constexpr int kBoxTag = 12;
  static constexpr int kCardsZ = 2;
  static constexpr int kHintZ = 20000;
  static constexpr int kOverlayZ = 99;
  static constexpr int kClosedLevel = 20;
  static constexpr int kCodeLength = 8;
  static constexpr const char* kBoxName = "codeBox";
  static constexpr const char* kRecruiterName = "recruiter";
  // The node of the file that holds "buttonSure", moved with the box on the tall layout.
  static constexpr const char* kTopName = "recruitTop";

  static CallOnYourFriend* create() { return createScreen(new CallOnYourFriend()); }
  const char* kind() const override { return "CallOnYourFriend"; }

  void buttonSureClick(stage::Ref* sender);  // "buttonSure"
  // The notice is closed: the box takes a code while one is allowed.
  void unlockCodeBox();

  // --- replies, observed from creation until the screen leaves the stage
  void initCallBack(const GH::InviteView_res& reply);
  void buttonSureClickCallBack(const GH::Invite_res& reply);

  // --- state, for tests
  bool isCodeAllowed() const { return m_codeAllowed; }
  stage::EditBox* getCodeBox() const { return m_codeBox.get(); }
  stage::Sprite* getMarker() const { return m_marker.get(); }
  const stage::RefVector<PlayerNode>& getCards() const { return m_cards; }
  stage::ScrollView* getScrollView() const { return m_scrollView.get(); }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  CallOnYourFriend() = default;

  // No more codes on this visit: the box disabled, the marker shown.
  void closeCodes();
  // The recruiter's card beside the box.
  void showRecruiter(int leaderCardIndex, const std::string& name, int level);

  float m_yOffset = 0;
  bool m_codeAllowed = true;
  stage::RefPtr<stage::EditBox> m_codeBox;
  stage::RefPtr<stage::Sprite> m_marker;
  stage::RefPtr<stage::ScrollView> m_scrollView;
  stage::RefVector<PlayerNode> m_cards;
  stage::RefPtr<stage::Sprite> m_recruit;
};

using CallOnYourFriendLoader = ScreenLoader<CallOnYourFriend>;

// The recruit scene: the screen, then the player frame (10).
class goToCallOnYourFriendView : public SceneFactory {
 public:
  void createScene();
};
