#pragma once
// One player's card on the recruit screen: the head picture of the leader's card template, the name,
// the level, and for a player of level 21 or more the mark "areadyget1.png". Scene file
// "recruitPlayerNode.ccbi" (root class "recruitPlayerNode"); it has no buttons. A template the tables
// lack, or one that names no head picture (logged once), leaves the card without a head picture.

#include <string>

#include "core/GameScreen.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"

class PlayerNode : public GameScreen {
 public:
  static constexpr int kMarkLevel = 21;

  static PlayerNode* create() { return createScreen(new PlayerNode()); }
  const char* kind() const override { return "PlayerNode"; }

  void initData(int leaderCardIndex, const std::string& playerName, int playerLevel);

  stage::Sprite* getHead() const { return m_head.get(); }
  stage::Sprite* getMarker() const { return m_marker.get(); }

 protected:
  bool init() override;

 private:
  PlayerNode() = default;

  stage::RefPtr<stage::LabelTTF> m_playerName;
  stage::RefPtr<stage::LabelTTF> m_playerLevel;
  stage::RefPtr<stage::Sprite> m_head;
  stage::RefPtr<stage::Sprite> m_marker;
};

using playerNodeLoader = ScreenLoader<PlayerNode>;

class getPlayerNode {
 public:
  // A new player card read from its file (null, logged, when the file gives none).
  static PlayerNode* createPlayNode();
};
