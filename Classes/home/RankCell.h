#pragma once
// One row of a ranking, read from "rankListNode.ccbi" (loader "rankListNode"): the rank sign
// (RankRules), the head picture of the ranked player's card, the name (tag 1), the level (tag 2) and
// the points (tag 3); the player's own row shows the "frame_ranklist_myself.png" background. Named
// "rankRow<position>" (from 1) for the rig and the desktop host.

#include <string>
#include <vector>

#include "core/GameScreen.h"
#include "engine/Sprite.h"

class RankCell : public GameScreen {
 public:
  static constexpr const char* kOwnFrame = "frame_ranklist_myself.png";

  static RankCell* create() { return createScreen(new RankCell()); }
  const char* kind() const override { return "RankCell"; }

  // index: the 0-based position in the list; image: the head picture's file (empty: none).
  void initData(const std::string& name, int level, int points, int index, const std::string& image, int rank,
                bool isMe, int userId);

  int getIndex() const { return m_index; }
  int getUserId() const { return m_userId; }
  bool isHighlighted() const { return m_highlighted; }
  stage::Sprite* getHead() const { return m_head.get(); }
  // The nodes of the rank sign, in the order drawn (digits or medal or text, then the mark).
  const std::vector<stage::RefPtr<stage::Node>>& getSignNodes() const { return m_signNodes; }
  stage::Sprite* getBackground() const { return m_background.get(); }

 protected:
  bool init() override;

 private:
  RankCell() = default;
  void addSign(stage::Node* node, const stage::Point& position);

  int m_index = -1;
  int m_userId = 0;
  bool m_highlighted = false;
  stage::RefPtr<stage::Sprite> m_head;
  std::vector<stage::RefPtr<stage::Node>> m_signNodes;
  stage::RefPtr<stage::Sprite> m_background;
};

using CardRankViewLoader = ScreenLoader<RankCell>;

class CreateRankItem {
 public:
  // A new row read from its file (null, logged, when the file gives none).
  static RankCell* createRankItem();
};
