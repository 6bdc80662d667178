/*
 * Builds the recruit scene and runs its code entry through two requests and their replies. Coming
 * on stage sends the first request and creates the box and marker; its reply fills the grid, and
 * the sure button sends the second. Either reply can end in showRecruiter and closeCodes.
 * m_codeAllowed is the gate they share: unlockCodeBox and buttonSureClick test it, and nothing
 * after init sets it back to true. m_yOffset, read once in init, shifts the box, marker,
 * recruiter's card and hints on the tall layout.
 */
#include "home/CallOnYourFriend.h"

#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "core/ScreenHelpers.h"
#include "core/ServerList.h"
#include "core/TextBox.h"
#include "core/TipsLabel.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "home/GotoRecruit.h"
#include "home/RecruitRules.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

void goToCallOnYourFriendView::createScene() {
  stage::Node* screen = readScreen("recruitInput.ccbi", "recruitInput", CallOnYourFriendLoader::loader());
  if (screen == nullptr) return;  // logged; the running scene stays
  addScreen(screen, 0);
  addPlayerFrame(10);
  show();
}

bool CallOnYourFriend::init() {
  GH_BIND_MEMBER("recruit", m_recruit);
  bindMenuHandler("buttonSure", STAGE_SEL_NOTIFY(CallOnYourFriend::buttonSureClick));
  observe(&CallOnYourFriend::initCallBack);
  observe(&CallOnYourFriend::buttonSureClickCallBack);
  m_yOffset = tallLayoutOffset();
  m_codeAllowed = true;
  return true;
}

void CallOnYourFriend::onStageEntered() {
  GameManager* gm = m_gameManager;
  GotoRecruit* notice = goToRecruitInput::goToNewScene();
  if (NewWorkConnection* overlay = gm->getConnectWaitingViewInit()) {
    addChild(overlay, kOverlayZ);
    overlay->setNetWorkConnection(1);
  }
  if (MessageCenter* centre = gm->getMessageCenter()) centre->CallOnYourFrient_Init(gm->m_playerInfo.uid);
  setVisible(true);
  setTouchEnabled(false);
  if (notice != nullptr) addChild(notice, kNoticeZ);
  if (stage::Node* top = getChildByName(kTopName)) top->setPositionY(top->getPositionY() + m_yOffset);

  m_marker = stage::Sprite::create("areadyget2.png");
  m_marker->setPosition(550, 831 + m_yOffset);
  m_marker->setVisible(false);
  addChild(m_marker.get());

  m_codeBox =
      makeTextBox(kBoxName, stage::Scale9Sprite::create("hint.png"), stage::Size(410, 70), kCodeLength, 40);
  m_codeBox->setPosition(235, 831 + m_yOffset);
  m_codeBox->setEnabled(false);
  addChild(m_codeBox.get(), kBoxZ, kBoxTag);

  // Level 19 still allows a code, level 20 does not. The box is already disabled here, so the flag
  // and the marker are enough.
  if (gm->m_playerInfo.level >= kClosedLevel) {
    m_codeAllowed = false;
    m_marker->setVisible(true);
  }
}

// The list reply may name a recruiter while the notice is still open; the flag then keeps the box
// disabled when the notice closes.
void CallOnYourFriend::unlockCodeBox() {
  if (m_codeAllowed && m_codeBox) m_codeBox->setEnabled(true);
}

// The null checks matter because replies are observed from init on, while the box and marker exist
// only from onStageEntered.
void CallOnYourFriend::closeCodes() {
  m_codeAllowed = false;
  if (m_codeBox) m_codeBox->setEnabled(false);
  if (m_marker) m_marker->setVisible(true);
}

void CallOnYourFriend::showRecruiter(int leaderCardIndex, const std::string& name, int level) {
  PlayerNode* card = getPlayerNode::createPlayNode();
  if (card == nullptr) return;
  card->initData(leaderCardIndex, name, level);
  card->setName(kRecruiterName);
  card->setPosition(475, 705 + m_yOffset);
  addChild(card, kCardsZ);
}

void CallOnYourFriend::initCallBack(const GH::InviteView_res& reply) {
  // A recruiter's players are a few dozen: the list is read up to this many.
  constexpr int kMaxRecruits = 200;
  const int players = readableLength("recruited players", reply.invitedplayer_size(), kMaxRecruits);
  const float height = RecruitRules::gridHeight(players);
  const float viewHeight = 480 + static_cast<float>(static_cast<int>(m_yOffset));
  stage::Layer* grid = stage::Layer::create();
  grid->setContentSize(stage::Size(640, height));
  // Aligns the grid's top edge with the view's: a grid 900 high in a view of 480 is placed at
  // -420.
  grid->setPosition(0, viewHeight - height);
  for (int i = 0; i < players; ++i) {
    const auto& player = reply.invitedplayer(i);
    PlayerNode* card = getPlayerNode::createPlayNode();
    // A card that cannot be made leaves its place empty, since name and position follow i.
    if (card == nullptr) continue;
    card->initData(player.leadercardindex(), player.playername(), player.playerlevel());
    card->setName("recruit" + std::to_string(i + 1));
    card->setPosition(RecruitRules::cardPosition(i, height));
    grid->addChild(card);
    m_cards.pushBack(card);
  }
  if (m_scrollView) m_scrollView->removeFromParent();  // a list asked for again replaces the one shown
  m_scrollView = stage::ScrollView::create(stage::Size(640, viewHeight), grid);
  m_scrollView->setDirection(stage::ScrollDirection::Vertical);
  m_scrollView->setPosition(0, 108);
  addChild(m_scrollView.get(), kCardsZ);

  // Only a list of exactly one entry counts as a recruiter; with none the code entry stays as it
  // was.
  if (reply.inviteme_size() == 1) {
    const auto& recruiter = reply.inviteme(0);
    showRecruiter(recruiter.leadercardindex(), recruiter.playername(), recruiter.playerlevel());
    closeCodes();
  }
  showWaitingOverlay(false);
}

void CallOnYourFriend::buttonSureClick(stage::Ref*) {
  if (!m_codeAllowed || !m_codeBox) return;  // a code was accepted or is no longer allowed
  const std::string code = m_codeBox->getText();
  // An empty code returns before the overlay goes up, since no reply would come to take it down.
  if (code.empty()) return;
  showWaitingOverlay(true);
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->CallOnYourFrient_Click(m_gameManager->m_playerInfo.uid, code);
}

void CallOnYourFriend::buttonSureClickCallBack(const GH::Invite_res& reply) {
  const std::string text =
      TipsLabel::serverText(reply.content_1(), reply.highlightcontent(), reply.content_2());
  stage::log("%d\n", reply.ret());
  TipsLabel* hint = TipsLabel::create();
  hint->setTipsText(text, TipsLabel::kDefaultDuration, stage::Point(320, 600 + m_yOffset));
  addChild(hint, kHintZ);
  showWaitingOverlay(false);
  // The hint and the overlay's removal above apply to every answer; after a refusal the box stays
  // enabled for another code.
  if (reply.ret() != 1) return;
  showRecruiter(reply.leadercardindex(), reply.playername(), reply.playerlevel());
  closeCodes();
}
