/*
 * Shows the gift code panel and redeems the typed code. onStageEntered makes the box,
 * buttonSureClick sends its text, and the reply comes to buttonSureClickCallBack, which shows the
 * server's texts as a hint. Closing only hides the panel and turns its touches off; leaving the
 * stage takes it out of its parent.
 */
#include "home/ConvertGift.h"

#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "core/TextBox.h"
#include "core/TipsLabel.h"
#include "engine/Scale9Sprite.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

ConvertGift* goConvertGift::gotoConvertGift() {
  return dynamic_cast<ConvertGift*>(
      ClassFactory::produceViewNode("platformGift.ccbi", "platformGift", ConvertGiftLoader::loader()));
}

bool ConvertGift::init() {
  bindMenuHandler("buttonSure", STAGE_SEL_NOTIFY(ConvertGift::buttonSureClick));
  bindMenuHandler("buttonRedClose", STAGE_SEL_NOTIFY(ConvertGift::buttonCloseClick));
  observe(&ConvertGift::buttonSureClickCallBack);
  setBecomesCurrentView(false);
  return true;
}

void ConvertGift::onStageEntered() {
  // Coming on stage with a box still held replaces it, so two boxes never lie on each other.
  if (m_codeBox) m_codeBox->removeFromParent();
  m_codeBox =
      makeTextBox(kBoxName, stage::Scale9Sprite::create("hint.png"), stage::Size(275, 73), kCodeLength, 40);
  m_codeBox->setPosition(142, -70);
  m_codeBox->setEnabled(true);
  m_codeBox->setVisible(true);
  m_codeBox->setTouchPriority(kBoxPriority);
  addChild(m_codeBox.get());
}

void ConvertGift::buttonSureClick(stage::Ref*) {
  if (!m_codeBox || m_codeBox->getText().empty()) return;
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->ConvertGiftBag(m_gameManager->m_playerInfo.uid, m_codeBox->getText());
}

void ConvertGift::buttonSureClickCallBack(const GH::GiftPack_res& reply) {
  // Only an accepted code is cleared; a refused one stays in the box to be corrected. The hint
  // appears either way.
  if (reply.ret() == 1 && m_codeBox) m_codeBox->setText("");
  TipsLabel* hint = TipsLabel::create();
  hint->setTipsText(TipsLabel::serverText(reply.content_1(), reply.highlightcontent(), reply.content_2()),
                    TipsLabel::kDefaultDuration, stage::Point(0, 200));
  addChild(hint, kHintZ);
}

void ConvertGift::buttonCloseClick(stage::Ref*) {
  setVisible(false);
  setTouchEnabled(false);
  if (m_codeBox) {
    m_codeBox->setVisible(false);
    m_codeBox->setTouchEnabled(false);
  }
}

void ConvertGift::onExit() {
  // The parent may hold the last reference, so removeFromParent could destroy the panel while this
  // method still runs; keep holds it until the return.
  stage::RefPtr<ConvertGift> keep(this);
  GameScreen::onExit();
  m_codeBox.reset();
  removeFromParent();
}
