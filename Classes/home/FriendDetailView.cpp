/*
 * Shows another player's profile with the cards of the team, and opens the card detail for a
 * tapped card. initData sets the texts; initCard builds the pictures and keeps their cards in
 * m_cards, which the touch code searches. The move handler leaves its result in m_moved, and the
 * end handler looks for a card only while that is false, then resets it. Closing tells the opener
 * first and then removes the popup, whose onExit drops the cards and the opener.
 */
#include "home/FriendDetailView.h"

#include <cmath>

#include "core/ClassFactory.h"
#include "core/FriendHelpers.h"
#include "core/FriendInfo.h"
#include "core/GameManager.h"
#include "core/JsonFileAnalysis.h"
#include "core/ScreenHelpers.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "home/PlayerFrameRules.h"

namespace {

// A card's x is -243 + 83 * i, with i its place in the team: i = 1 gives -160 and i = 6 gives 255.
constexpr float kFirstCardX = -243;
constexpr float kCardStep = 83;

}  // namespace

bool FriendDetailView::init() {
  GH_BIND_MEMBER("playerName", m_playerName);
  GH_BIND_MEMBER("playerLv", m_playerLv);
  GH_BIND_MEMBER("playerFightNumber", m_playerFightNumber);
  GH_BIND_MEMBER("playerTitle", m_playerTitle);
  GH_BIND_MEMBER("playerSign", m_playerSign);
  GH_BIND_MEMBER("leftTime", m_leftTime);
  GH_BIND_MEMBER("playerID", m_playerID);
  bindMenuHandler("buttonClose", STAGE_SEL_NOTIFY(FriendDetailView::closeButtonClickButton));
  setBecomesCurrentView(false);
  setTouchMode(stage::TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setTouchEnabled(true);
  return true;
}

void FriendDetailView::onStageEntered() {
  if (auto* menu = dynamic_cast<stage::Menu*>(getChildByTag(kCloseMenuTag)))
    menu->setTouchPriority(kCloseMenuPriority);
}

void FriendDetailView::initData(const std::string& friendName, const std::string& friendSignature,
                                int friendFightCapacity, const std::string& friendId, int friendLevel,
                                int leftTimes, int popularityNum) {
  setLabelText(m_playerName, friendName);
  setLabelText(m_playerLv, std::to_string(friendLevel));
  setLabelText(m_playerFightNumber, std::to_string(friendFightCapacity));
  const std::vector<PlayerFrameRules::Title> titles =
      PlayerFrameRules::titlesOf(JsonFileAnalysis::getInstance()->getJsonFromFile("config_Title.json"));
  stage::log("****************** %d", popularityNum);
  const int title = PlayerFrameRules::titleIndex(titles, popularityNum);
  // A negative index means that no title was found, and the label then keeps the text it had.
  if (title >= 0) setLabelText(m_playerTitle, titles[static_cast<size_t>(title)].title);
  setLabelText(m_playerSign, friendSignature);
  setLabelText(m_leftTime, lastLoginText(leftTimes, kFriendMonthMinutes));
  setLabelText(m_playerID, friendId);
}

void FriendDetailView::initCard(stage::RefVector<FriendCardTeam>& cards) {
  GameManager* gm = m_gameManager;
  for (size_t i = 0; i < cards.size(); ++i) {
    const FriendCardTeam* record = cards.at(i);
    stage::RefPtr<CardBagCell> cell(stage::autoreleased(new CardBagCell()));
    cell->cardId = record->id;
    cell->level = record->lv;
    cell->skillLevel = record->skill_lv;
    cell->bagIndex = record->cardIndex;
    // An id of -1 gets no card built and takes the same way out as a card without a template.
    GameCard* card = record->id != -1 ? ClassFactory::produceCard(cell.get()) : nullptr;
    if (card == nullptr || card->getCardNode() == nullptr) {
      stage::log("profile: card %d of the team has no template; left out", record->id);
      // The index still counts on, so a left-out card leaves a gap and the others keep their
      // places.
      continue;
    }
    m_cards.pushBack(card);
    stage::Sprite* picture = card->getCardNode();
    // A node can have only one parent, so the picture is detached before it is added here.
    if (picture->getParent() != nullptr) picture->removeFromParent();
    picture->setScale(kCardScale);
    addChild(picture);
    const float x = kFirstCardX + kCardStep * static_cast<float>(i);
    // The first record is the leader: it stands apart from the two rows and also supplies the head
    // picture. If it was left out above, no head is shown either.
    if (i == 0) {
      picture->setPosition(-250, -140);
      if (const CardsProperties* leader = gm->getCardProperty(record->id))
        if (stage::Sprite* head = stage::Sprite::create(leader->image_head)) {
          head->setPosition(-240, 200);
          addChild(head);
        }
    } else if (i <= 6) {
      picture->setPosition(x, -70);
    } else {
      // 498 is six steps of 83, which puts the second row under the first: i = 7 gives 338 - 498 =
      // -160, the same x as i = 1.
      picture->setPosition(x - 498, -210);
    }
  }
  // This empties the caller's own list, so the records can't be read from it after the call.
  cards.clear();
}

bool FriendDetailView::onTouchBegan(stage::Touch*) {
  return true;
}

void FriendDetailView::onTouchMoved(stage::Touch* touch) {
  const stage::Point step = touch->getDelta();
  m_moved = std::fabs(step.x) > kMoveLimit || std::fabs(step.y) > kMoveLimit;
}

void FriendDetailView::onTouchEnded(stage::Touch* touch) {
  if (!m_moved) {
    // Bounding boxes are in the parent's space, and the pictures are children of this popup, so
    // the point is converted to its space.
    const stage::Point point = convertTouchToNodeSpace(touch);
    for (GameCard* card : m_cards) {
      if (!card->getCardNode()->getBoundingBox().containsPoint(point)) continue;
      showInCardDetail(card);
      stage::log(" friend card  touch ");
      // The first hit in team order wins, so one tap opens one card even where pictures overlap.
      break;
    }
  }
  m_moved = false;
}

void FriendDetailView::closeButtonClickButton(stage::Ref*) {
  playButtonSound();
  // Removal may drop the last reference to the popup, so this one keeps it alive until the method
  // returns.
  stage::RefPtr<FriendDetailView> keep(this);
  // Has to come before the removal, because onExit resets m_opener and the opener would not hear
  // of the close.
  if (auto* opener = dynamic_cast<FriendDetailOpener*>(m_opener.get())) opener->friendDetailClosed();
  removeFromParent();
}

void FriendDetailView::onExit() {
  stage::RefPtr<FriendDetailView> keep(this);
  m_cards.clear();
  m_opener.reset();
  setTouchEnabled(false);
  GameScreen::onExit();
}

FriendDetailView* CreateFriendInfo::createFriendInfoNode() {
  return dynamic_cast<FriendDetailView*>(
      ClassFactory::produceViewNode("playerInfoView", "playerInfoView", FriendDetailViewLoader::loader()));
}
