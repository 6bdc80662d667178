#pragma once
// One cell of the home carousel: a player's picture (the image_feature of the leader card), rank and
// name, or an empty place with the "addFriend" button that opens the friends screen. Scene file
// "friendFrame.ccbi" (root class "friendFrame"); named "ring<player id>" or "ringEmpty<n>".

#include <string>

#include "core/GameScreen.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

class FightingCapacity : public GameScreen {
 public:
  static constexpr int kAddMenuPriority = -26;

  static FightingCapacity* create() { return createScreen(new FightingCapacity()); }
  const char* kind() const override { return "FightingCapacity"; }

  // kind -2: an empty place (capacity 0, no rank, no name); any other kind: the player's cell, its
  // picture from the file (none when the file is empty), the add button hidden.
  void initData(int id, int kind, int capacity, const std::string& name, const std::string& picture);
  // The player's own cell: the name in yellow.
  void markAsOwn();
  // The rank number ("%d", hidden on an empty place).
  void setCrown(int rank);
  bool isMe() const;
  bool isBlank() const { return m_isBlank; }
  int getCapacity() const { return m_capacity; }
  int getPlayerId() const { return m_playerId; }
  stage::Sprite* getPlayerImage() const { return m_playerImage.get(); }
  // Whether the point (in the window) lies on the picture of a filled cell.
  bool touchesPicture(const stage::Point& point) const;

  void addButtonCallBack(stage::Ref* sender);

 protected:
  bool init() override;

 private:
  FightingCapacity() = default;

  bool m_isBlank = true;
  int m_capacity = 0;
  int m_playerId = 0;
  stage::RefPtr<stage::Sprite> m_playerImage;
  stage::RefPtr<stage::LabelTTF> m_rankNumber;
  stage::RefPtr<stage::LabelTTF> m_playerName;
  stage::RefPtr<stage::MenuItem> m_buttonAdd;
};

using CapacityNodeLoader = ScreenLoader<FightingCapacity>;

class CreateCapacityNode {
 public:
  static FightingCapacity* createCapacityNode();
};
