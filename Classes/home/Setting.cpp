/*
 * Runs the settings screen from loading to the server's replies. Creation binds the buttons and
 * starts observing two replies; the boxes and sliders follow when the screen comes on stage,
 * together with the request for the stone count. Both text changes go out through setUserName and
 * come back to one handler, where m_pendingChange tells which text was changed. Only the name
 * passes through the confirmation, and it stays in its hidden box meanwhile.
 */
#include "home/Setting.h"

#include "core/ConfigTables.h"
#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "core/ScreenHelpers.h"
#include "core/ScreenLinks.h"
#include "core/StringFileTexts.h"
#include "core/TextBox.h"
#include "core/TipsLabel.h"
#include "engine/Scale9Sprite.h"
#include "engine/SoundEngine.h"
#include "engine/SpriteFrameCache.h"
#include "engine/UserDefault.h"
#include "home/JudgingLength.h"
#include "net/MessageCenter.h"
#include "proto/Glimmerhold.pb.h"

// The screen is read before anything is added, so a file that gives nothing ends the visit without
// a half-built scene.
void GoToSettingScene::gotoSettingScene() {
  stage::Node* screen = readScreen("gameSetting.ccbi", "gameSetting", SettingViewLoader::loader());
  if (screen == nullptr) return;  // logged; the running scene stays
  addPlayerFrame(10);
  addScreen(screen, 0);
  show();
}

bool Setting::init() {
  GH_BIND_MEMBER("nameChangeFrame", m_nameChangeFrame);
  bindMenuHandler("nameButtonSure", STAGE_SEL_NOTIFY(Setting::changeNameClicked));
  bindMenuHandler("SignButtonSure", STAGE_SEL_NOTIFY(Setting::changeSignClicked));
  bindMenuHandler("buttonYes", STAGE_SEL_NOTIFY(Setting::sureClicked));
  bindMenuHandler("buttonNo", STAGE_SEL_NOTIFY(Setting::cancleClicked));
  observe(&Setting::changeNameCallBack);
  observe(&Setting::getCurrentStateCallBack);
  setStageSettings(GAME_SCENE_SETTINGS, kNoScreenCode, kKeepViewType);
  m_gameManager->setCurrentView(this);
  // Loaded ahead of onStageEntered, which makes the box and slider sprites by frame name from this
  // cache.
  stage::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("setting.plist", "setting.png");
  if (NewWorkConnection* overlay = m_gameManager->getConnectWaitingViewInit()) {
    addChild(overlay, kOverlayZ);
    overlay->setNetWorkConnection(0);
  }
  return true;
}

// The current name and signature are set as placeholders, not as text, so an untouched box reads
// as empty and its button does nothing. Both boxes carry the same tag, so they are reached through
// their members; the sliders have no member and are found by tag.
void Setting::onStageEntered() {
  const playInfo& player = m_gameManager->m_playerInfo;
  m_nameBox =
      makeTextBox(kNameBoxName, stage::Scale9Sprite::createWithSpriteFrameName("frame_install_white02.png"),
                  stage::Size(358, 57), 8, 20);
  m_nameBox->setPlaceHolder(player.name);
  m_nameBox->setPosition(265, 540);
  m_nameBox->setEnabled(true);
  addChild(m_nameBox.get(), kBoxZ, kBoxTag);

  m_signBox =
      makeTextBox(kSignBoxName, stage::Scale9Sprite::createWithSpriteFrameName("frame_install_white01.png"),
                  stage::Size(358, 79), 16, 20);
  m_signBox->setPlaceHolder(player.signature);
  m_signBox->setPosition(265, 415);
  m_signBox->setEnabled(true);
  addChild(m_signBox.get(), kBoxZ, kBoxTag);

  stage::SoundEngine* sound = stage::SoundEngine::getInstance();
  addChild(makeSlider(sound->getBackgroundMusicVolume(), stage::Point(320, 738), kMusicSliderTag));
  // Until the reply sets m_stoneCount it is 0, and sureClicked answers with the stone hint.
  if (MessageCenter* centre = m_gameManager->getMessageCenter()) centre->updateIndex(player.uid);
  addChild(makeSlider(sound->getEffectsVolume(), stage::Point(320, 640), kEffectsSliderTag));
  setShown(m_nameChangeFrame, false);
}

// The position is the middle of the slider's top edge, because of the anchor at (0.5, 1). The tag
// is what valueChanged later uses to tell music from effects.
stage::Slider* Setting::makeSlider(float value, const stage::Point& position, int tag) {
  stage::Slider* slider =
      stage::Slider::create(stage::Sprite::createWithSpriteFrameName("settingCasting.png"),
                            stage::Sprite::createWithSpriteFrameName("settingCastingLight.png"),
                            stage::Sprite::createWithSpriteFrameName("settingPoint.png"));
  slider->setAnchorPoint(stage::Point(0.5f, 1.0f));
  slider->setMinimumValue(0);
  slider->setMaximumValue(1);
  slider->setValue(value);
  slider->setPosition(position);
  slider->setTag(tag);
  // Added last, so that setting the range and the starting value cannot run valueChanged and write
  // to the store.
  slider->addHandler(this, STAGE_SEL_CONTROL(Setting::valueChanged), stage::ControlEvent::ValueChanged);
  return slider;
}

stage::Slider* Setting::getSlider(int tag) const {
  return dynamic_cast<stage::Slider*>(getChildByTag(tag));
}

// ---- the volumes

void Setting::valueChanged(stage::Ref* sender, stage::ControlEvent) {
  auto* slider = dynamic_cast<stage::Slider*>(sender);
  if (slider == nullptr) return;
  stage::SoundEngine* sound = stage::SoundEngine::getInstance();
  stage::UserDefault* store = stage::UserDefault::getInstance();
  if (slider->getTag() == kMusicSliderTag) {
    sound->setBackgroundMusicVolume(slider->getValue());
    store->setFloatForKey("bagckground", slider->getValue());
  } else if (slider->getTag() == kEffectsSliderTag) {
    sound->setEffectsVolume(slider->getValue());
    store->setFloatForKey("effectVolume", slider->getValue());
  } else {
    // A slider with another tag changes no volume and skips the flush.
    return;
  }
  store->flush();
}

// ---- the stones, the name and the signature

void Setting::getCurrentStateCallBack(const GH::UpdateIndex_res& reply) {
  // A ret of 0 counts as success here, whereas changeNameCallBack takes 0 as a refusal. A negative
  // ret keeps the earlier count.
  if (reply.ret() >= 0) m_stoneCount = reply.moneynum();
}

// Shows the hint itself when the text is refused, so callers only have to return.
bool Setting::lengthAccepted(const stage::EditBox* box, int limit) const {
  if (JudgingLength::accepts(box->getText(), limit)) return true;
  hintEachStringFileText("dialogTipsLength");
  return false;
}

// The boxes are hidden, not removed or emptied: sureClicked and changeNameCallBack still read the
// new name from m_nameBox while the confirmation is up.
void Setting::showConfirmation(bool up) {
  setShown(m_nameChangeFrame, up);
  setShown(m_nameBox, !up);
  setShown(m_signBox, !up);
  for (int tag : {kMusicSliderTag, kEffectsSliderTag})
    if (stage::Node* slider = getChildByTag(tag)) slider->setVisible(!up);
}

// Sends nothing: it checks the text and raises the confirmation, and sureClicked makes the
// request. Empty text is ignored without a hint.
void Setting::changeNameClicked(stage::Ref*) {
  playButtonSound();
  if (!m_nameBox || m_nameBox->getText().empty()) return;
  if (!lengthAccepted(m_nameBox.get(), JudgingLength::kNameLimit)) return;
  showConfirmation(true);
  m_pendingChange = kNameChange;
}

void Setting::sureClicked(stage::Ref*) {
  if (m_renameOutstanding || !m_nameBox) return;  // once per press until the reply
  // Exactly 100 stones pass and 99 do not. On the hint the confirmation stays up, so the player
  // still has to cancel it.
  if (m_stoneCount < kRenameStones) {
    hintEachStringFileText("dialogTipsstone");
    return;
  }
  // Raised before the request goes out, so further presses return at the top; changeNameCallBack
  // lowers it whether the change was accepted or refused.
  m_renameOutstanding = true;
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->setUserName(m_gameManager->m_playerInfo.uid, m_nameBox->getText(), kNameChange);
  showWaitingOverlay(true);
}

void Setting::cancleClicked(stage::Ref*) {
  showConfirmation(false);
}

// Takes the same text checks as the name but needs no stones and no confirmation, so the request
// leaves on this press.
void Setting::changeSignClicked(stage::Ref*) {
  playButtonSound();
  if (!m_signBox || m_signBox->getText().empty()) return;
  if (!lengthAccepted(m_signBox.get(), JudgingLength::kSignatureLimit)) return;
  showWaitingOverlay(true);
  if (MessageCenter* centre = m_gameManager->getMessageCenter())
    centre->setUserName(m_gameManager->m_playerInfo.uid, m_signBox->getText(), kSignatureChange);
  m_pendingChange = kSignatureChange;
}

// Handles the answer to either change. The flag and the overlay are cleared first, whatever the
// result. A refusal shows only the server's hint: the player record is untouched, and a name
// confirmation stays up for another try or a cancel.
void Setting::changeNameCallBack(const GH::Rename_res& reply) {
  m_renameOutstanding = false;
  showWaitingOverlay(false);
  const std::string hint =
      TipsLabel::serverText(reply.content_1(), reply.highlightcontent(), reply.content_2());
  playInfo& player = m_gameManager->m_playerInfo;
  if (reply.ret() <= 0) {
    m_gameManager->addhint(hint, nullptr, 0);
  } else if (m_pendingChange == kNameChange) {
    showConfirmation(false);
    m_gameManager->addhint(hint, nullptr, 0);
    // The accepted name is read back from the box, as the reply is used only for its result and
    // hint texts. The record is updated even when no player frame is there to show the name.
    const std::string name = m_nameBox ? m_nameBox->getText() : std::string();
    if (auto* frame = dynamic_cast<PlayerFrameLink*>(m_gameManager->getPlayerInfoView()))
      frame->setPlayerNameInfo(name);
    player.name = name;
  } else if (m_pendingChange == kSignatureChange) {
    m_gameManager->addhint(hint, nullptr, 0);
    player.signature = m_signBox ? m_signBox->getText() : std::string();
  }
}
