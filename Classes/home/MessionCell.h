#pragma once
// One mission, a row of the missions screen: its description, reward text, progress ("number/total",
// hidden for a total of 0), picture, claim button and claimed stamp. Scene file "questNode.ccbi"
// (root class "questNode"); it binds no members and finds its nodes by tag. The row is named
// "dailyMission<id>" or "mainMission<id>" for the rig and the desktop host.
//
// The texts and the picture come from the mission's record of the daily table (kind 1) or the task
// table (kind 2); a mission without a record shows empty texts and no picture. The status decides
// the button: 2 (claimable) enables the button's menu, 1 (in progress) disables the button, -1
// (claimed) shows the stamp and disables the button; any other status leaves the row as its file
// has it (the menu disabled). The claim button ("buttonGet") sends GetGift_req with the mission and
// its kind and shows the waiting overlay.

#include <string>

#include "core/GameScreen.h"
#include "engine/Sprite.h"

class MessionCell : public GameScreen {
 public:
  static constexpr int kDescriptionTag = 1;
  static constexpr int kRewardTag = 2;
  static constexpr int kProgressTag = 3;
  static constexpr int kMenuTag = 4;
  static constexpr int kButtonTag = 5;
  static constexpr int kStampTag = 6;
  static constexpr int kPictureTag = 7;
  static constexpr int kMenuPriority = 26;
  // Mission kinds: the list a mission comes from, sent back with its claim.
  static constexpr int kDaily = 1;
  static constexpr int kMain = 2;
  // Statuses.
  static constexpr int kInProgress = 1;
  static constexpr int kClaimed = -1;

  static MessionCell* create() { return createScreen(new MessionCell()); }
  const char* kind() const override { return "MessionCell"; }

  void initData(int missionId, int status, int number, int total, int kind, int index);
  void getGift(stage::Ref* sender);

  int getMissionId() const { return m_missionId; }
  int getMissionKind() const { return m_kind; }
  int getIndex() const { return m_index; }
  // The mission's picture, or null (no record).
  stage::Sprite* getPicture() const { return m_picture.get(); }
  // The row's name for a mission of the kind.
  static std::string rowName(int kind, int missionId);

 protected:
  bool init() override;
  void onStageEntered() override;

 private:
  MessionCell() = default;

  int m_missionId = -1;
  int m_kind = 0;
  int m_index = -1;
  stage::RefPtr<stage::Sprite> m_picture;
};

using CardMessionViewLoader = ScreenLoader<MessionCell>;

class CreateMessionItem {
 public:
  // A new mission row read from its file (null, logged, when the file gives none).
  static MessionCell* createMessionItem();
};
