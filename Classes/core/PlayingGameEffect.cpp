#include "core/PlayingGameEffect.h"

#include "core/GameManager.h"
#include "core/ScreenHelpers.h"
#include "engine/Log.h"
#include "engine/NodeLoaderLibrary.h"
#include "engine/SceneReader.h"
#include "engine/SoundEngine.h"
#include "engine/Sprite.h"

namespace {

bool hasSound(const AnimationElementModel* record) {
  return record != nullptr && !record->soundEffect.empty() && record->soundEffect != "null";
}

bool hasFixedPosition(const AnimationElementModel* record) {
  return record->pointX != -1 && record->pointY != -1;
}

// The effects playing once: each is kept here from its playAnimationEffect() to its removeSelf(),
// so that its creator may let go of it at once. An effect whose root has left the screen before its
// timeline ended (its scene went) will never end: it is let go of at the next sweep. Never destroyed
// (effects are engine objects, gone before the engine at exit).
stage::RefVector<PlayingGameEffect>& playingOnce() {
  static auto* effects = new stage::RefVector<PlayingGameEffect>();
  return *effects;
}

void sweepPlayingOnce() {
  stage::RefVector<PlayingGameEffect>& effects = playingOnce();
  for (size_t i = effects.size(); i-- > 0;) {
    stage::Node* root = effects.at(i)->getRoot();
    if (root == nullptr || root->getParent() == nullptr) effects.erase(i);
  }
}

// The effects' scene files use only the engine's default loaders: one library serves every effect
// (making one is a good part of an effect's cost, and a battle tick starts several). Never
// destroyed, like the list above.
stage::NodeLoaderLibrary* effectLoaders() {
  static stage::NodeLoaderLibrary* library = [] {
    stage::NodeLoaderLibrary* made = stage::NodeLoaderLibrary::create();
    made->retain();
    return made;
  }();
  return library;
}

}  // namespace

PlayingGameEffect::PlayingGameEffect(int id) : m_id(id) {
  if (!build()) return;
  if (stage::Layer* view = GameManager::getInstance()->getCurrentView()) view->addChild(m_root.get(), 99);
  m_root->setVisible(false);
}

PlayingGameEffect::PlayingGameEffect(int id, stage::Node* parent, const stage::Point& first,
                                     const stage::Point& second, int rounds)
    : m_id(id), m_roundsLeft(rounds), m_roundsTotal(rounds) {
  if (!build()) return;
  m_manager->runTimeline(m_record->animationName, 1.0f);
  if (hasSound(m_record.get())) stage::SoundEngine::getInstance()->playEffect(m_record->soundEffect);
  if (!hasFixedPosition(m_record.get())) {
    m_root->setPosition(m_record->position == 0 ? first : second);
    if (parent != nullptr) parent->addChild(m_root.get(), 999);
  } else {
    m_root->setPosition(static_cast<float>(m_record->pointX), static_cast<float>(m_record->pointY));
    if (stage::Layer* view = GameManager::getInstance()->getCurrentView()) view->addChild(m_root.get(), 999);
  }
  applyImage();
}

PlayingGameEffect::~PlayingGameEffect() {
  if (m_manager) m_manager->clearCompletedCallback();
  if (m_root && m_root->getUserData() == this) m_root->setUserData(nullptr);
}

bool PlayingGameEffect::build() {
  m_record = GameManager::getInstance()->m_animationTable.get(m_id);
  if (!m_record) {
    stage::log("animation %d has no record; the effect is left out", m_id);
    return false;
  }
  stage::RefPtr<stage::SceneReader> reader = stage::SceneReader::create(effectLoaders());
  stage::Node* root = reader->readFile(m_record->ccbFile);
  if (root == nullptr) {
    stage::log("animation %d: scene file \"%s\" gave no node; the effect is left out", m_id,
               m_record->ccbFile.c_str());
    return false;
  }
  m_root = root;
  m_manager = reader->getAnimationManager();
  if (!m_manager) m_manager = stage::AnimationManager::forRoot(root);
  if (!m_manager) {
    m_root.reset();
    return false;
  }
  m_root->setUserData(this);
  return true;
}

void PlayingGameEffect::applyImage() {
  if (!m_root || m_record->imageName.empty() || m_record->imageName == "null") return;
  auto* picture = dynamic_cast<stage::Sprite*>(m_root->getChildByTag(1));
  if (picture != nullptr) showPicture(picture, m_record->imageName);
}

void PlayingGameEffect::playAnimationEffect() {
  if (!m_root) return;
  sweepPlayingOnce();
  if (!playingOnce().contains(this)) playingOnce().pushBack(this);
  // The list above keeps the effect; the callback does not, so nothing holds itself.
  m_manager->setCompletedCallback([this](const std::string&) { removeSelf(); });
  if (hasSound(m_record.get())) stage::SoundEngine::getInstance()->playEffect(m_record->soundEffect);
  m_manager->runTimeline(m_record->animationName);
  m_root->setVisible(true);
  if (hasFixedPosition(m_record.get()))
    m_root->setPosition(static_cast<float>(m_record->pointX),
                        static_cast<float>(m_record->pointY + (isTallLayout() ? 88 : 0)));
  applyImage();
}

void PlayingGameEffect::playAnimationEffectWithoutCallBack() {
  if (!m_root) return;
  m_manager->runTimeline(m_record->animationName);
  if (hasSound(m_record.get())) stage::SoundEngine::getInstance()->playEffect(m_record->soundEffect);
  m_root->setVisible(true);
  if (hasFixedPosition(m_record.get()))
    m_root->setPosition(static_cast<float>(m_record->pointX), static_cast<float>(m_record->pointY));
  applyImage();
}

void PlayingGameEffect::stopAnimationEffect() {
  if (m_root) m_root->stopAllActions();
}

void PlayingGameEffect::removeSelf() {
  stage::RefPtr<PlayingGameEffect> keep(this);
  stopAllActions();
  if (m_root) {
    m_root->stopAllActions();
    m_root->removeAllChildren();
    m_root->removeFromParent();
  }
  removeFromParent();
  if (m_manager) m_manager->clearCompletedCallback();
  playingOnce().eraseObject(this);
}
