/*
 * Builds one row of a ranking list: createRankItem reads it from its scene file, then initData
 * fills in the rank sign, the head picture and the texts. RankRules decides from the rank alone
 * which sign to draw and where; this code turns that description into child nodes. initData adds
 * nodes without removing earlier ones, so fill a row only once.
 */
#include "home/RankCell.h"

#include "core/ClassFactory.h"
#include "core/ScreenHelpers.h"
#include "engine/LabelTTF.h"
#include "home/RankRules.h"

RankCell* CreateRankItem::createRankItem() {
  return dynamic_cast<RankCell*>(
      ClassFactory::produceViewNode("rankListNode.ccbi", "rankListNode", CardRankViewLoader::loader()));
}

bool RankCell::init() {
  GH_BIND_MEMBER("frame_myself_bg", m_background);
  setBecomesCurrentView(false);
  setShared(true);  // moved from cell to cell: keeps its children off stage
  return true;
}

void RankCell::addSign(stage::Node* node, const stage::Point& position) {
  node->setPosition(position);
  addChild(node);
  m_signNodes.emplace_back(node);
}

void RankCell::initData(const std::string& name, int level, int points, int index, const std::string& image,
                        int rank, bool isMe, int userId) {
  // index counts rows from 0, while rank is the placing drawn: an own row appended after 20 others
  // has index 20, hence the name rankRow21, but may show rank 57.
  m_index = index;
  m_userId = userId;
  m_highlighted = isMe;
  setName("rankRow" + std::to_string(index + 1));
  if (isMe && m_background) m_background->setDisplayFrameName(kOwnFrame);

  const RankSign sign = RankRules::rankSign(rank);
  switch (sign.kind) {
    case RankSign::Kind::Medal:
      addSign(stage::Sprite::createWithSpriteFrameName(sign.medalFrame), sign.medalPosition);
      break;
    case RankSign::Kind::BigDigit:
    case RankSign::Kind::SmallDigits:
      for (const RankSign::Digit& digit : sign.digits)
        addSign(stage::Sprite::create(digit.image, digit.rect), digit.position);
      break;
    case RankSign::Kind::Text:
      addSign(stage::LabelTTF::create(sign.text, RankRules::kTextFont, RankRules::kTextFontSize),
              sign.textPosition);
      break;
    case RankSign::Kind::None:
      break;
  }
  // The rank mark and the head are tested apart from the kind, so neither depends on which case
  // ran above.
  if (sign.rankMark)
    addSign(stage::Sprite::createWithSpriteFrameName(RankRules::kRankMark), sign.rankMarkPosition);
  if (sign.head && !image.empty()) {
    m_head = stage::Sprite::create(image);
    if (m_head) {
      m_head->setPosition(sign.headPosition);
      addChild(m_head.get());
    }
  }

  setTaggedText(this, 1, name);
  setTaggedText(this, 2, std::to_string(level));
  setTaggedText(this, 3, std::to_string(points));
}
