#pragma once
// The friends screen: the friends, my applications and the requests to me, and a friend search, each
// as a list of rows (FriendList). Scene file "friend.ccbi" (root class "Friend"), opened by the player
// frame's "gotoFriend" and the home carousel's "addFriend" (ScreenLinks::kFriendScene), and by the
// chat's way back.
//
// The tabs: "friendList" (view type 13, so that new-message notices make the friend's row blink),
// "friendApplyQuest" with its sub-tabs "friendApply" and "friendAccept" and "friendSearch" (view type
// -1). The lists come through GameManager (FriendsScreenLink); the search, the managed-friend and the
// profile replies are the screen's own. A friend's delete is confirmed on a panel ("buttonYes",
// "buttonNo") under the dimmer; a profile popup is shown under the dimmer too, and its close hides it.
// The search box ("searchBox") is made on the first visit to the search tab. Main thread only.

#include <string>

#include "core/FriendInfo.h"
#include "core/FriendLinks.h"
#include "core/GameScreen.h"
#include "engine/EditBox.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/RefContainers.h"
#include "engine/Sprite.h"
#include "home/FriendList.h"
#include "home/TouchLayer.h"

namespace GH {
class searchFriend_res;
class SendManagedFriendInfo_res;
class FriendDetail_res;
}  // namespace GH

class Friend : public GameScreen,
               public FriendsScreenLink,
               public FriendDetailOpener,
               public stage::EditBoxDelegate {
 public:
  static constexpr int kViewFriendList = 13;
  static constexpr int kViewOtherTab = -1;
  static constexpr int kScreenCode = 6;
  static constexpr int kDimmerZ = 2;
  static constexpr int kPopupZ = 100;
  static constexpr float kListX = 0;
  static constexpr float kListY = 120;

  static Friend* create() { return createScreen(new Friend()); }
  const char* kind() const override { return "Friend"; }
  // The friends screen a node lies in, or null.
  static Friend* screenOf(stage::Node* node);
  // The level a search box text asks for: its leading decimal number (after spaces, with a sign),
  // held to the int range; 0 when it has no leading digits.
  static int levelOfText(const std::string& text);

  // --- buttons (each plays "ui_button.mp3" first)
  void firendListCallback(stage::Ref* sender);
  void requestAffirmCallback(stage::Ref* sender);
  void searchCallback(stage::Ref* sender);
  void teamChatCallback(stage::Ref* sender);
  void applyButtonCallback(stage::Ref* sender);
  void requestButtonCallback(stage::Ref* sender);
  void systemSearchCallBack(stage::Ref* sender);
  void levelSearchCallBack(stage::Ref* sender);
  void nameSearchCallBack(stage::Ref* sender);
  void requestFriendSearch(stage::Ref* sender);
  void deleteButtonCallback(stage::Ref* sender);
  void deleteCancelCallback(stage::Ref* sender);

  // --- replies
  void confirmSearchCallBack(const GH::searchFriend_res& reply);
  void sendManagedFriendCallBack(const GH::SendManagedFriendInfo_res& reply);
  void getFriendDetailCallBack(const GH::FriendDetail_res& reply);

  // --- FriendsScreenLink, FriendDetailOpener
  void friendListArrived(const GH::GetFriendBag_res& reply) override;
  void friendMessageArrived(int friendId) override;
  void friendDetailClosed() override { setDeleteFrame(false, 0); }

  // --- the edit box's events only log
  void onEditingBegan(stage::EditBox* box) override;
  void onEditingEnded(stage::EditBox* box) override;
  void onEditTextChanged(stage::EditBox* box, const std::string& text) override;
  void onEditReturn(stage::EditBox* box) override;

  void setFriendNumber(int count, int limit);
  // Enables the tab chosen before, disables and chooses tabItem, hides the search frame and shows
  // exactly the given highlight.
  void setLabelVisiable(stage::Sprite* highlight, stage::MenuItem* tabItem);
  // false: "my applications" chosen; true: "requests to me" chosen.
  void setApplyRequestButton(bool requests);
  // The delete panel (z 100) and the dimmer shown or hidden; the friend to delete on "buttonYes".
  void setDeleteFrame(bool visible, int friendId);
  // Builds the list of that kind (0 friends, -1 my applications, -2 requests to me, -3 search
  // results); nothing while a list is built.
  void addFriendList(int kind);
  void removeFriendList();

  void update(float dt) override;
  void onExit() override;

  // --- state, for tests
  FriendList* getList() const { return m_list.get(); }
  TouchLayer* getDimmer() const { return m_dimmer.get(); }
  stage::EditBox* getSearchBox() const { return m_searchBox.get(); }
  int getSearchType() const { return m_searchType; }
  int getPendingDeleteId() const { return m_pendingDeleteId; }
  const stage::RefIntMap<FriendInfo>& getRecords() const { return m_records; }
  const std::string& getPlaceholder() const { return m_placeholder; }

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  Friend() = default;

  void markFriendsTab();
  void askForList(int kind);
  void hideSearchBox();
  void chooseSearchType(int type, stage::Sprite* highlight);
  void showBadges(bool shown);
  void fillRecords(const GH::GetFriendBag_res& reply);

  float m_yOffset = 0;
  int m_searchType = 0;
  int m_pendingDeleteId = 0;
  std::string m_placeholder;
  stage::RefPtr<FriendList> m_list;
  stage::RefPtr<TouchLayer> m_dimmer;
  stage::RefPtr<stage::EditBox> m_searchBox;
  stage::RefPtr<stage::MenuItem> m_selectedTab;
  stage::RefVector<stage::Sprite> m_highlights;  // friends, team chat, applications, search
  stage::RefIntMap<FriendInfo> m_records;        // the application lists and the search results

  stage::RefPtr<stage::MenuItem> m_friendList;
  stage::RefPtr<stage::MenuItem> m_friendTeamChat;
  stage::RefPtr<stage::MenuItem> m_friendApplyQuest;
  stage::RefPtr<stage::MenuItem> m_friendSearch;
  stage::RefPtr<stage::Sprite> m_typeFriendYellow;
  stage::RefPtr<stage::Sprite> m_teamChatYellow;
  stage::RefPtr<stage::Sprite> m_friendRequestYellow;
  stage::RefPtr<stage::Sprite> m_friendSearchYellow;
  stage::RefPtr<stage::Sprite> m_friendSearchFrame;
  stage::RefPtr<stage::LabelTTF> m_friendNumber;
  stage::RefPtr<stage::Sprite> m_friendDeleteFrame;
  stage::RefPtr<stage::Sprite> m_friendRequestFrame;
  stage::RefPtr<stage::MenuItem> m_friendApply;
  stage::RefPtr<stage::MenuItem> m_friendAccept;
  stage::RefPtr<stage::Sprite> m_typeApplyYellow;
  stage::RefPtr<stage::Sprite> m_typeWaitYellow;
  stage::RefPtr<stage::Menu> m_friendMenu;
  stage::RefPtr<stage::Menu> m_friendSearchMenu;
  stage::RefPtr<stage::Sprite> m_typeSystemYellow;
  stage::RefPtr<stage::Sprite> m_typeLevelYellow;
  stage::RefPtr<stage::Sprite> m_typeNameYellow;
  stage::RefPtr<stage::Sprite> m_iconFriendQuest;
  stage::RefPtr<stage::Sprite> m_iconFriendAccept;
};

using FriendViewLoader = ScreenLoader<Friend>;

// The friends scene: the player frame (10), the card-detail popup (10, hidden), then the screen.
class GotoFriendView : public SceneFactory {
 public:
  void createFriendScene();
  // The screen read from "friend.ccbi" (null, logged, when the file gives none).
  stage::Node* createFriendView();
};
