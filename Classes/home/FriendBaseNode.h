#pragma once
// What every row of another player shares (the friend row, the search, application and request rows,
// the teammate row): the player's id, the name and level labels ("player_name", "player_level"), the
// head picture of the player's leader card, and the profile request. A row is read from its own file
// and named after its kind and the player's id ("friend2001", "apply2001").

#include <string>

#include "core/GameScreen.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"

// The hint of a refused friend request ("%s<255;255;255>%s<255;183;001>" with maxNum and
// highLightMaxNum).
std::string friendLimitHint(const std::string& maxNum, const std::string& highLightMaxNum);

class FriendBaseNode : public GameScreen {
 public:
  static constexpr int kMenuTag = 1;  // the row's button menu, or the node that holds it
  static constexpr int kInnerMenuTag =
      10;  // the menu under kMenuTag in the friend, application and request rows
  static constexpr int kMenuPriority = 26;  // the rows' button menus, after the table's scrolling
  static constexpr float kHeadY = 80;

  int getFriendId() const { return m_friendId; }
  stage::Sprite* getHead() const { return m_head.get(); }

 protected:
  FriendBaseNode() = default;

  // Binds "player_name" and "player_level".
  void bindNameAndLevel();
  // The fill every row starts with: the log line (a format with one %s, given the head image name),
  // the head sprite of the template mainCardId's image_head at (headX, 80), depth 1 (none, with a log
  // line, when the tables lack the template), the friend id, the level and name texts, and the row's
  // name (prefix and id).
  void fillPlayer(const char* logFormat, const std::string& headIconName, int mainCardId, float headX,
                  int friendId, int level, const std::string& name, const std::string& namePrefix);
  // The waiting overlay, then FriendDetail_req for the row's player.
  void askForDetail();
  // The menu gets the rows' touch priority (on stage).
  static void raiseMenu(stage::Node* menu);

  int m_friendId = -1;
  stage::RefPtr<stage::Sprite> m_head;
  stage::RefPtr<stage::LabelTTF> m_playerName;
  stage::RefPtr<stage::LabelTTF> m_playerLevel;
};
