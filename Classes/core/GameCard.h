#pragma once
// The card as the player sees it: a framed picture with star, level, skill and badges, and the numbers
// derived from the card's level. Made only by ClassFactory::produceCard from a CardBagCell.
//
// The card node (the frame sprite) is what screens place; its user data points back to the GameCard,
// so that grids and the battle find the card from a touched node. The bag grid keeps the card's grid
// cell in the card's own user data (setGridCell / getGridCell). When the card goes, the card node
// leaves its parent and forgets the card, so a node that outlives its card never points at it.
//
// Layout of the card node (coordinates in the frame's space, depths relative to it):
//   picture      template image_src, scale (0.9, 1.1), centre of the frame + 10 up     z 0
//   star         template star, anchor (1, 0), (frame width - 5, 10)                   z 0
//   skill icon   the skill's icon, (175, 274); its level digits at (43, 42) inside it z 0
//   "lv.png"     (30, 37)                                                              z 100
//   level digits (10, 8)                                                               z 100
//   evolution    "evolveIcon.png", (33, 274)                                           z 10, tag 10
//   team badge   frame "InTeam.png" on the picture: (120, 180), or (72, 108) at 0.6    z 11
//   element icon frame "icon_<breed>card.png", scale 1.2, (33, 275)                    z 10, tag 199
//   poker number frame "number_<n>.png", scale 1.2, (33, 275)                          z 10, tag 199
//   stone        "Stone001.png" .. "Stone005.png", (104, 156)                          z 20, tag 12313
//   black cover  black colour layer, opacity 90, the frame's size, at the origin       z 99
// Digits are drawn from "SpriteNumber.png" (glyphs 15 x 14, first glyph "0"). Main thread only.

#include <string>

#include "core/CardBagCell.h"
#include "core/ConfigRecords.h"
#include "engine/LabelAtlas.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

// An engine node (never on stage itself) that owns one displayed node, the card node.
class BaseEntity : public stage::Node {
 public:
  ~BaseEntity() override;

  void update(float dt) override = 0;
  virtual void removeNodeFromParent() {}
  virtual void playAnimation() = 0;

  stage::Sprite* getCardNode() const { return m_cardNode.get(); }

  // Values only the battle scene gives a meaning to.
  std::string m_entityText;
  int m_entityValues[5] = {-1, 1, 1, 3, 0};

 protected:
  BaseEntity() = default;
  stage::RefPtr<stage::Sprite> m_cardNode;
};

class GameCard : public BaseEntity {
 public:
  static constexpr int kEvolutionSignTag = 10;
  static constexpr int kPokerTag = 199;
  static constexpr int kStoneTag = 12313;
  static constexpr int kStoneFree = 1;
  static constexpr int kStoneCovered = -1;

  // Builds the card node for the template (quality and skill records looked up in GameManager's
  // tables; a skill id the tables lack counts as no skill). Use ClassFactory::produceCard.
  explicit GameCard(CardsProperties* cardTemplate);
  ~GameCard() override;

  void update(float) override {}
  void playAnimation() override {}

  // --- records
  CardsProperties* getCardProperty() const { return m_cardProperty.get(); }
  CardQualityProperties* getQualityProperty() const { return m_qualityProperty.get(); }
  CardSkill* getSkillProperty() const { return m_skillProperty.get(); }
  bool hasSkill() const { return m_skillProperty != nullptr; }
  CardBagCell* getCardBagCell() const { return m_cardBagCell.get(); }
  void setCardBagCell(CardBagCell* cell) { m_cardBagCell = cell; }

  // --- stats (-1 until cardPopertyInit)
  // hp, attack and armor = base x ((lv - 1) x growth + 1) in single precision, truncated; cost =
  // the template's; experience of the level = (lv - 1)(lv + 2) / 2 + 2(lv - 1) + 90. Shows the level.
  void cardPopertyInit();
  int getAttack() const { return m_attack; }
  int getHp() const { return m_hp; }
  int getLevelExp() const { return m_levelExp; }
  int getArmor() const { return m_armor; }
  int getCost() const { return m_cost; }

  // --- parts of the card node
  void setCardLevel(int level);
  // Shown when the template evolves (preview_id not -1), the cell's level is the quality's
  // max_level and the template is no material; removed in every other case.
  void addEvolutionSign();
  int getEvolutionFlag() const { return m_evolutionFlag; }  // 0 while shown, -1 otherwise
  // The skill level digits inside the skill icon (only when the card has a skill).
  void addSkillLevel(int level);

  // The team badge "InTeam.png" on the picture node at the point (replacing the card's badge), or
  // removed.
  void addTeamBadge(const stage::Point& position = stage::Point(120, 180));
  // The badge after an evolution: on the picture node at (72, 108), scale 0.6.
  void addRefreshedTeamBadge();
  void removeTeamBadge();
  stage::Sprite* getTeamBadge() const { return m_teamBadge.get(); }
  int getTeamPosition() const { return m_teamPosition; }
  void setTeamPosition(int position) { m_teamPosition = position; }

  // Battle: the poker number badge and the element icon (none for a breed other than 0, 1, 2).
  void addPokeNum(int number);
  int getPokeNum() const { return m_pokeNum; }
  // Battle: the stone cover; nothing when the card node already has one. Five hit() calls free it.
  void addStoneSign();
  void hit();
  int getStoneState() const { return m_stoneState; }
  int getStoneTapsLeft() const { return m_stoneTapsLeft; }
  void cardSuperLinkAnimation();
  // Tap feedback: scale to 0.63 in 0.1 s, then to 0.58 in 0.1 s.
  void selfClicked();
  void setCardContentBlack();
  void managerParticle(bool) {}

  stage::Sprite* getPicture() const { return m_picture.get(); }
  stage::Sprite* getStar() const { return m_star.get(); }
  stage::Sprite* getSkillIcon() const { return m_skillIcon.get(); }
  stage::LabelAtlas* getSkillLevelLabel() const { return m_skillLevelLabel.get(); }
  stage::Sprite* getLvSprite() const { return m_lvSprite.get(); }
  stage::LabelAtlas* getLevelLabel() const { return m_levelLabel.get(); }
  stage::Sprite* getEvolutionSign() const { return m_evolutionSign.get(); }
  stage::Sprite* getPokeSprite() const { return m_pokeSprite.get(); }
  stage::Sprite* getElementIcon() const { return m_elementIcon.get(); }
  stage::LayerColor* getBlackCover() const { return m_blackCover.get(); }

  // The bag grid's cell that shows this card (the card's user data; not owned).
  void setGridCell(stage::Node* cell) { setUserData(cell); }
  stage::Node* getGridCell() const { return static_cast<stage::Node*>(getUserData()); }

  // Takes the card out of every scene: the card node leaves its parent and forgets the card, the grid
  // cell is forgotten. What the card's owner does when it destroys the card; the destructor does it too.
  void detachCard();

 private:
  static stage::LabelAtlas* makeDigits(const std::string& text);

  stage::RefPtr<CardsProperties> m_cardProperty;
  stage::RefPtr<CardQualityProperties> m_qualityProperty;
  stage::RefPtr<CardSkill> m_skillProperty;
  stage::RefPtr<CardBagCell> m_cardBagCell;

  int m_attack = -1;
  int m_hp = -1;
  int m_levelExp = -1;  // experience needed for the next level
  int m_armor = -1;
  int m_cost = -1;

  stage::RefPtr<stage::Sprite> m_picture;
  stage::RefPtr<stage::Sprite> m_star;
  stage::RefPtr<stage::Sprite> m_skillIcon;
  stage::RefPtr<stage::LabelAtlas> m_skillLevelLabel;
  stage::RefPtr<stage::Sprite> m_lvSprite;
  stage::RefPtr<stage::LabelAtlas> m_levelLabel;
  stage::RefPtr<stage::Sprite> m_evolutionSign;
  int m_evolutionFlag = -1;
  stage::RefPtr<stage::Sprite> m_teamBadge;
  int m_teamPosition = -1;
  int m_pokeNum = -1;
  stage::RefPtr<stage::Sprite> m_pokeSprite;
  stage::RefPtr<stage::Sprite> m_elementIcon;
  int m_stoneState = kStoneFree;
  int m_stoneTapsLeft = 0;
  stage::RefPtr<stage::LayerColor> m_blackCover;
};
