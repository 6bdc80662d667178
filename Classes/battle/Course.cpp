/*
 * Leads a new player through naming, choosing a starting card and sending the choice, by switching
 * panels on and off. The guide layer and this screen take turns: the screen calls initData on the
 * layer to move it on, and the layer's steps come back through setNextStep. m_chosenCardId carries
 * the choice to infoOKClick, and m_requestSent and m_revealed let guideCallBack take one good
 * reply. The chosen card's node sits in the card layer, so dropChosenCard has to run before the
 * card is replaced or given up.
 */
#include "battle/Course.h"

#include <vector>

#include "battle/CourseRules.h"
#include "core/CardBagCell.h"
#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "core/ScreenLinks.h"
#include "core/ServerList.h"
#include "core/StringFileTexts.h"
#include "core/TextBox.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scale9Sprite.h"
#include "engine/Touch.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

namespace {

// Higher numbers are drawn on top. The show layer lies above the fade, but it stays hidden until a
// card is confirmed.
constexpr int kFadeZ = 12;
constexpr int kShowLayerZ = 13;
constexpr int kCardLayerZ = 12;
constexpr int kBreedLayerZ = 11;
constexpr int kNameLayerZ = 1;

// A starting card as the course shows it: level 1, not in the bag or the team.
stage::RefPtr<GameCard> courseCard(int cardId) {
  auto cell = stage::RefPtr<CardBagCell>::adopt(new CardBagCell());
  cell->cardId = cardId;
  cell->level = 1;
  cell->skillLevel = 1;
  cell->exp = 0;
  cell->bagIndex = -1;
  cell->cardIndex = -1;
  cell->teamPosition = -1;
  // Null when the card tables lack the template; both callers check for it.
  return stage::RefPtr<GameCard>(ClassFactory::produceCard(cell.get()));
}

}  // namespace

bool Course::init() {
  GH_BIND_MEMBER("showLayer", m_showLayer);
  GH_BIND_MEMBER("cardLayer", m_cardLayer);
  GH_BIND_MEMBER("breedLayer", m_breedLayer);
  GH_BIND_MEMBER("nameLayer", m_nameLayer);
  GH_BIND_MEMBER("cardImage", m_cardImage);
  GH_BIND_MEMBER("playerName", m_playerName);
  GH_BIND_MEMBER("chooseCard", m_chooseCard);
  bindMenuHandler("buttonSure", STAGE_SEL_NOTIFY(Course::nameOKClick));
  bindMenuHandler("buttonYes", STAGE_SEL_NOTIFY(Course::cardOKClick));
  bindMenuHandler("buttonNo", STAGE_SEL_NOTIFY(Course::cardNOClick));
  bindMenuHandler("buttonOk", STAGE_SEL_NOTIFY(Course::infoOKClick));
  bindMenuHandler("buttonCancel", STAGE_SEL_NOTIFY(Course::infoNOClick));
  observe(&Course::guideCallBack);
  setStageSettings(kNoSceneResource, kNoScreenCode, kKeepViewType);
  m_heightOffset = tallLayoutOffset();
  setTouchMode(stage::TouchMode::OneByOne);
  scheduleUpdate();
  return true;
}

void Course::onStageEntered() {
  using namespace stage;
  LayerColor* fade = LayerColor::create(Color4B(0, 0, 0, 255));
  addChild(fade, kFadeZ);
  // The guide starts once the black has cleared, and the spent fade layer then removes itself.
  fade->runAction(Sequence::create(
      {FadeOut::create(kFadeSeconds), CallFunc::create([this] { startGuide(); }), RemoveSelf::create()}));

  Sprite* background = Sprite::create("Gamebeijing.jpg");
  background->setPosition(320, 568);
  addChild(background, -1);

  for (auto [layer, z] :
       {std::pair{m_showLayer.get(), kShowLayerZ}, std::pair{m_cardLayer.get(), kCardLayerZ},
        std::pair{m_breedLayer.get(), kBreedLayerZ}}) {
    if (layer == nullptr) continue;
    layer->setVisible(false);
    reorderChild(layer, z);
  }

  m_nameEditBox =
      makeTextBox(kNameEditBoxName, Scale9Sprite::createWithSpriteFrameName("guide_card_name_background.png"),
                  Size(328, 52), kMaxNameLength, 20);
  m_nameEditBox->setPlaceHolder(m_gameManager->m_playerInfo.name);
  m_nameEditBox->setPosition(320, 210);
  m_nameEditBox->setEnabled(true);
  if (m_nameLayer) {
    m_nameLayer->addChild(m_nameEditBox.get(), 2, kNameEditBoxTag);
    reorderChild(m_nameLayer.get(), kNameLayerZ);
    m_nameLayer->setVisible(false);
  }
}

void Course::startGuide() {
  m_gameManager->enterGuideLayer(this, stage::Point(320, m_heightOffset + 694), 1);
}

// The typed name is read at step 2, after nameOKClick has accepted it. Other steps change nothing
// here.
void Course::setNextStep(int step) {
  if (step == 1) {
    setShown(m_nameLayer, true);
  } else if (step == 2) {
    setShown(m_breedLayer, true);
    if (m_playerName && m_nameEditBox) m_playerName->setString(m_nameEditBox->getText());
    setTouchEnabled(true);
  }
}

// ---------------------------------------------------------------- the name

void Course::nameOKClick(stage::Ref*) {
  playButtonSound();
  if (!m_nameEditBox) return;
  const std::string& name = m_nameEditBox->getText();
  // An empty name is ignored without a hint; a name that nameFits refuses gets the hint and leaves
  // the panel open.
  if (name.empty()) return;
  if (CourseRules::nameFits(name)) {
    // The cards are not shown here: that waits until setNextStep is called with 2.
    if (GuideLayer* layer = GuideLayer::current()) layer->initData(2);
    setShown(m_nameLayer, false);
    return;
  }
  hintEachStringFileText("dialogTipsLength", this, 1);
}

// ---------------------------------------------------------------- the starting card

bool Course::onTouchBegan(stage::Touch*) {
  // Claiming the touch is what makes onTouchEnded arrive for it.
  return true;
}

void Course::onTouchEnded(stage::Touch* touch) {
  if (!m_breedLayer || !m_breedLayer->isVisible()) return;
  // Bounding boxes are in the parent's coordinates, so the point is brought into the breed layer's
  // space before the test.
  const stage::Point point = m_breedLayer->convertToNodeSpace(touch->getLocation());
  // Tags double as element numbers; the first card that contains the point wins, so a touch picks
  // at most one.
  for (int element = 0; element < CourseRules::kElements; ++element) {
    stage::Node* card = m_breedLayer->getChildByTag(element);
    if (card != nullptr && card->getBoundingBox().containsPoint(point)) {
      chooseCard(element);
      return;
    }
  }
}

void Course::chooseCard(int element) {
  const CourseRules::StartingCard* card = CourseRules::startingCard(element);
  if (card == nullptr) return;
  if (m_nameLayer) {
    stage::Node* menu = m_nameLayer->getChildByTag(kNameMenuTag);
    // The tagged node may be a menu or a single item, so both casts are tried.
    if (auto* asMenu = dynamic_cast<stage::Menu*>(menu)) asMenu->setEnabled(false);
    if (auto* asItem = dynamic_cast<stage::MenuItem*>(menu)) asItem->setEnabled(false);
  }
  setShown(m_cardLayer, true);
  setShown(m_breedLayer, false);
  m_chosenCardId = card->cardId;
  GuideLayer* layer = GuideLayer::current();
  if (layer != nullptr) layer->setSelectCard(element);
  // Takes any earlier card's node out of the layer before the new one goes in.
  dropChosenCard();
  m_chosenCard = courseCard(card->cardId);
  if (m_chosenCard && m_cardLayer) {
    if (m_cardImage) m_chosenCard->getCardNode()->setPosition(m_cardImage->getPosition());
    m_cardLayer->addChild(m_chosenCard->getCardNode());
  }
  if (layer != nullptr) layer->initData(3);
}

// Does nothing without a card, so the handlers, the reply and onExit can call it without checking
// first.
void Course::dropChosenCard() {
  if (!m_chosenCard) return;
  m_chosenCard->detachCard();
  m_chosenCard.reset();
}

void Course::cardOKClick(stage::Ref*) {
  playButtonSound();
  setShown(m_cardLayer, false);
  setShown(m_showLayer, true);
  if (m_showLayer) {
    m_description = stage::Sprite::create(CourseRules::descriptionPicture(m_chosenCardId));
    if (m_chooseCard) m_description->setPosition(m_chooseCard->getPosition());
    m_showLayer->addChild(m_description.get());
  }
  // Hidden, not removed, since infoNOClick shows it again when the player goes back.
  if (GuideLayer* layer = GuideLayer::current()) layer->setVisible(false);
}

void Course::cardNOClick(stage::Ref*) {
  playButtonSound();
  setShown(m_cardLayer, false);
  dropChosenCard();
  setShown(m_breedLayer, true);
  setTouchEnabled(true);
}

// The chosen card was kept while its description was shown, so going back needs no rebuild.
void Course::infoNOClick(stage::Ref*) {
  playButtonSound();
  setShown(m_cardLayer, true);
  setShown(m_showLayer, false);
  if (GuideLayer* layer = GuideLayer::current()) layer->setVisible(true);
}

// ---------------------------------------------------------------- the choice and its reply

void Course::infoOKClick(stage::Ref*) {
  if (m_requestSent) return;
  // Set before sending and not cleared again, so a second tap does nothing; guideCallBack also
  // takes it as the sign that a reply is meant for this screen.
  m_requestSent = true;
  playButtonSound();
  const std::string name = m_nameEditBox ? m_nameEditBox->getText() : std::string();
  playInfo& player = m_gameManager->m_playerInfo;
  player.mainCardId = m_chosenCardId;
  player.name = name;
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->Guide(m_gameManager->m_deviceUserId, name, m_chosenCardId);
}

void Course::guideCallBack(const GH::Guide_res& reply) {
  if (!m_requestSent || m_revealed) return;  // not this course's request, or answered already
  // m_revealed is still false here, so a later reply with ret 1 or more would be taken.
  if (reply.ret() < 1) {
    stage::log("Guide_res: ret %d; the course stays", reply.ret());
    return;
  }
  m_revealed = true;
  dropChosenCard();
  // kept holds the cards while makeLotteryResult reads the bare pointers in cards; it lets go when
  // this function ends.
  std::vector<stage::RefPtr<GameCard>> kept;
  std::vector<GameCard*> cards;
  constexpr int kMaxStartingCards = 20;  // the course gives three starting cards
  for (int cardId : readUpTo(reply.cardid(), kMaxStartingCards, "starting cards")) {
    stage::RefPtr<GameCard> card = courseCard(cardId);
    if (!card) {
      stage::log("the course's reply names card %d, which the tables lack: left out of the reveal", cardId);
      continue;
    }
    kept.push_back(card);
    cards.push_back(card.get());
  }
  m_gameManager->m_playerInfo.uid = reply.uid();
  stage::Node* reveal = ScreenLinks::makeLotteryResult(true, cards);
  setVisible(false);
  setTouchEnabled(false);
  stage::Node* parent = getParent();
  if (reveal == nullptr || parent == nullptr) {
    stage::log("the starting cards are not revealed: the course goes on to its home step");
    ScreenLinks::openScene(ScreenLinks::kCourseHomeScene);
    return;
  }
  // Added beside this screen, not under it: children of a hidden node are not drawn.
  parent->addChild(reveal);
}

// ---------------------------------------------------------------- per frame and off stage

void Course::update(float) {
  pumpReplies();
}

void Course::onExit() {
  // The guide layer was given this screen as its listener, so it goes before the screen's own
  // parts do.
  m_gameManager->removeGuideLayer();
  dropChosenCard();
  GameScreen::onExit();
  m_nameEditBox.reset();
  m_description.reset();
}

Course* CreateCourseSence::GotoCourseSence() {
  return dynamic_cast<Course*>(readScreen("newPlayer.ccbi", "newPlayer", CourseViewLoader::loader()));
}
