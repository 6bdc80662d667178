/*
 * Free functions that screens call to read the layout setting, fill nodes, make pictures and drive
 * the shared views. They keep no state here: the layout comes from the stored settings at each
 * call, and the shared views and the set of logged pictures belong to GameManager. Most lookups
 * that find nothing end quietly, so callers need few checks.
 */
#include "core/ScreenHelpers.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "core/ScreenLinks.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SoundEngine.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"

void playButtonSound() {
  stage::SoundEngine::getInstance()->playEffect("ui_button.mp3");
}

bool isTallLayout() {
  return stage::UserDefault::getInstance()->getIntegerForKey("SCREEN_TYPE") == 5;
}

float tallLayoutOffset() {
  return isTallLayout() ? 176.0f : 0.0f;
}

void setTaggedText(stage::Node* parent, int tag, const std::string& text) {
  // The cast gives null both for a missing child and for one that is not a label, and either is
  // skipped. The parent itself must not be null.
  if (auto* label = dynamic_cast<stage::LabelTTF*>(parent->getChildByTag(tag))) label->setString(text);
}

void showInCardDetail(GameCard* card) {
  stage::Layer* detail = GameManager::getInstance()->getCardInfoView();
  if (detail == nullptr) return;
  detail->setVisible(true);
  // The popup is known only as a layer, so the cast finds its card interface at run time.
  if (auto* link = dynamic_cast<CardDetailLink*>(detail)) link->showCardInfo(card);
}

void showWaitingOverlay(bool on) {
  if (NewWorkConnection* overlay = GameManager::getInstance()->getConnectWaitingView())
    overlay->setNetWorkConnection(on ? 1 : 0);
}

void logMissingPicture(const std::string& what) {
  // insert() reports true only for a name not yet in the set, which limits the log to one line per
  // name.
  if (GameManager::getInstance()->m_missingPictures.insert(what).second)
    stage::log("%s: the image name is empty; left out", what.c_str());
}

stage::Sprite* namedPicture(const std::string& image, const std::string& what) {
  if (image.empty()) {
    logMissingPicture(what);
    return nullptr;
  }
  return stage::Sprite::create(image);
}

stage::Sprite* copyOfPicture(const stage::Sprite* picture, const std::string& what) {
  stage::Texture* texture = picture != nullptr ? picture->getTexture() : nullptr;
  if (texture == nullptr) {
    logMissingPicture(what);
    return nullptr;
  }
  return stage::Sprite::createWithTexture(texture);
}

void showPicture(stage::Sprite* sprite, const std::string& image) {
  if (stage::FileUtils::getInstance()->isFileExist(image)) {
    sprite->setTexture(stage::TextureCache::getInstance()->addImage(image));
  } else if (stage::SpriteFrame* frame = stage::SpriteFrameCache::getInstance()->spriteFrameByName(image)) {
    sprite->setDisplayFrame(frame);
  }
}

stage::ProgressTimer* leftFillingBar(stage::Sprite* sprite) {
  stage::ProgressTimer* bar = stage::ProgressTimer::create(sprite);
  bar->setType(stage::ProgressTimerType::Bar);
  bar->setMidpoint(stage::Point(0, 0));
  // Midpoint (0, 0) pins the left edge, and rate (1, 0) lets only the width change.
  bar->setBarChangeRate(stage::Point(1, 0));
  return bar;
}

double barPercent(int value, int total) {
  if (total <= 0) return 0;
  // Dividing as doubles keeps the fraction: 30 of 120 gives 25, where integers would give 0. The
  // clamp turns 150 of 100 into 100 and -1 of 100 into 0.
  const double percent = static_cast<double>(value) / static_cast<double>(total) * 100.0;
  return std::clamp(percent, 0.0, 100.0);
}
