/*
 * Runs a screen's life on stage and builds the scenes that hold screens. SceneFactory reads a
 * scene file, and while it is read the named nodes and handlers aimed at a GameScreen are matched
 * against the names that the screen registered with its bind calls, so those must be in place
 * before the read. Entering the stage publishes the screen's codes to the GameManager and loads
 * its sheets; leaving undoes most of this in a fixed order. The add calls move the GameManager's
 * shared views into the new scene, which show() then hands to the scene switch.
 */
#include "core/GameScreen.h"

#include <cxxabi.h>

#include <cstdlib>

#include "core/ClassFactory.h"
#include "core/GameManager.h"
#include "core/NewWorkConnection.h"
#include "core/SceneSwitch.h"
#include "engine/Director.h"
#include "engine/NodeLoaderLibrary.h"
#include "engine/NotificationCenter.h"
#include "engine/SceneReader.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "net/MessageCenter.h"

// --- GameScreen

GameScreen::GameScreen() : m_gameManager(GameManager::getInstance()) {}

GameScreen::~GameScreen() {
  stage::NotificationCenter::getInstance()->removeAllObservers(this);
  if (m_gameManager->getCurrentView() == this) m_gameManager->setCurrentView(nullptr);
}

// True means only that the target was this screen: an unknown name, or a node of the wrong kind,
// still counts as handled. If a name was bound twice, only the first binding gets the node.
bool GameScreen::assignMember(stage::Ref* target, const std::string& name, stage::Node* node) {
  if (target != this) return false;
  for (auto& [memberName, binding] : m_members) {
    if (memberName != name) continue;
    if (!binding.assign(node)) {
      const std::string message = "scene member \"" + name + "\" (" + (node ? node->kind() : "null") +
                                  ") does not fit the screen's member; left empty";
      stage::logAssertion(message.c_str(), binding.file, "assignMember", binding.line);
    }
    break;
  }
  return true;
}

// Null for another target or an unregistered name. The search runs in registration order, so the
// first of two handlers under one name wins.
stage::SelNotify GameScreen::resolveMenuHandler(stage::Ref* target, const std::string& name) {
  if (target != this) return nullptr;
  for (const auto& [handlerName, handler] : m_menuHandlers)
    if (handlerName == name) return handler;
  return nullptr;
}

stage::SelControl GameScreen::resolveControlHandler(stage::Ref* target, const std::string& name) {
  if (target != this) return nullptr;
  for (const auto& [handlerName, handler] : m_controlHandlers)
    if (handlerName == name) return handler;
  return nullptr;
}

std::vector<std::string> GameScreen::memberNames() const {
  std::vector<std::string> names;
  for (const auto& entry : m_members) names.push_back(entry.first);
  return names;
}

std::vector<std::string> GameScreen::menuHandlerNames() const {
  std::vector<std::string> names;
  for (const auto& entry : m_menuHandlers) names.push_back(entry.first);
  return names;
}

stage::SceneBindings GameScreen::sceneBindings() const {
  stage::SceneBindings bindings;
  for (const auto& [name, binding] : m_members) bindings.members.emplace_back(name, binding.kind);
  for (const auto& entry : m_menuHandlers) bindings.menuHandlers.push_back(entry.first);
  for (const auto& entry : m_controlHandlers) bindings.controlHandlers.push_back(entry.first);
  return bindings;
}

// Gives the class name without its namespace: "stage::Sprite" has its last "::" at index 5, so the
// text from index 7, "Sprite", is returned. If demangling fails, the raw type name goes through
// the same cut.
std::string GameScreen::kindName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
  // The demangler allocates its result with malloc, so it is freed here, after the copy into name;
  // freeing null does nothing.
  std::free(demangled);
  const size_t colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

void GameScreen::bindMenuHandler(const std::string& name, stage::SelNotify handler) {
  m_menuHandlers.emplace_back(name, handler);
}

void GameScreen::bindControlHandler(const std::string& name, stage::SelControl handler) {
  m_controlHandlers.emplace_back(name, handler);
}

// Records the name without registering an observer. Each name is kept once, so stopObserving()
// removes it once.
void GameScreen::noteObserved(const std::string& name) {
  for (const std::string& observed : m_observed)
    if (observed == name) return;
  m_observed.push_back(name);
}

void GameScreen::stopObserving() {
  stage::NotificationCenter* centre = stage::NotificationCenter::getInstance();
  for (const std::string& name : m_observed) centre->removeObserver(this, name);
  m_observed.clear();
}

// Does nothing while there is no MessageCenter, as before the first contentserver().
void GameScreen::pumpReplies() {
  if (MessageCenter* centre = GameManager::getInstance()->getMessageCenter()) centre->UpdateSession();
}

// Takes effect at the next onEnter(). onExit() reads the same fields, so changing the resource id
// while on stage would unload a different set of sheets from the one loaded.
void GameScreen::setStageSettings(int sceneResourceId, int screenCode, int viewType) {
  m_sceneResourceId = sceneResourceId;
  m_screenCode = screenCode;
  m_viewType = viewType;
}

void GameScreen::addExtraSheet(const std::string& plist, const std::string& texture) {
  m_extraSheets.emplace_back(plist, texture);
}

// The shared codes are set and the sheets loaded before onStageEntered(), so that hook can already
// use both.
void GameScreen::onEnter() {
  stage::Layer::onEnter();
  if (m_becomesCurrentView) m_gameManager->setCurrentView(this);
  if (m_screenCode != kNoScreenCode) m_gameManager->m_screenCode = m_screenCode;
  if (m_viewType != kKeepViewType) m_gameManager->m_viewType = m_viewType;
  if (m_sceneResourceId != kNoSceneResource) m_gameManager->sceneReleaseResource(m_sceneResourceId, 1);
  for (const auto& [plist, texture] : m_extraSheets)
    stage::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist, texture);
  onStageEntered();
}

void GameScreen::onExit() {
  // The current view is a counted reference and may be the last one to this screen; without this
  // extra one, the steps below could run on a destroyed object.
  stage::RefPtr<GameScreen> keep(this);
  stage::Layer::onExit();
  // Reset without checking whose code is stored, so the old screen has to exit before the next one
  // enters, or the new code would be lost. The view type is left as it was.
  if (m_screenCode != kNoScreenCode) m_gameManager->m_screenCode = -1;
  stopObserving();
  // A shared screen keeps its children and bindings for its next scene. Any other is taken apart
  // here, before its sheets are unloaded below.
  if (!m_shared) {
    unscheduleUpdate();
    removeAllChildren();
    for (auto& entry : m_members) entry.second.clear();
  }
  if (m_sceneResourceId != kNoSceneResource) m_gameManager->sceneReleaseResource(m_sceneResourceId, 0);
  for (const auto& [plist, texture] : m_extraSheets) {
    stage::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plist);
    stage::TextureCache::getInstance()->removeTextureForKey(texture);
  }
  // Another view may have become current in the meantime, and that one must stay.
  if (m_gameManager->getCurrentView() == this) m_gameManager->setCurrentView(nullptr);
}

// --- SceneFactory

stage::Node* SceneFactory::readScreen(const std::string& file, const std::string& rootClass,
                                      stage::NodeLoader* loader) {
  return readScreen(file, rootClass, loader, this);
}

stage::Node* SceneFactory::readScreen(const std::string& file, const std::string& rootClass,
                                      stage::NodeLoader* loader, stage::Ref* owner) {
  // Holds the loader for the whole read, so one that nobody else owns is released on return, even
  // after a failed read.
  stage::RefPtr<stage::NodeLoader> keepLoader(loader);
  stage::NodeLoaderLibrary* library = stage::NodeLoaderLibrary::create();
  if (loader != nullptr) library->registerLoader(rootClass, loader);
  stage::RefPtr<stage::SceneReader> reader = stage::SceneReader::create(library);
  stage::Node* node = reader->readFile(file, owner);
  if (node == nullptr) {
    stage::log("scene file \"%s\" gave no node; the running scene stays", file.c_str());
    return nullptr;
  }
  stage::AnimationManager* manager = reader->getAnimationManager();
  node->setUserData(manager);
  // The root need not be a GameScreen; a plain node carries the manager only as its user data.
  if (auto* screen = dynamic_cast<GameScreen*>(node)) screen->setAnimationManager(manager);
  return node;
}

// Accepts null, so the result of a failed readScreen() can be passed straight in.
void SceneFactory::addScreen(stage::Node* screen, int z) {
  if (screen != nullptr) addChild(screen, z);
}

// The frame is one shared view: fetching it takes it out of the previous scene, which leaves it
// free to be added here.
stage::Layer* SceneFactory::addPlayerFrame(int z) {
  stage::Layer* frame = GameManager::getInstance()->getPlayerInfoInit();
  if (frame != nullptr) addChild(frame, z);
  return frame;
}

stage::Layer* SceneFactory::addCardDetail(int z) {
  stage::Layer* detail = GameManager::getInstance()->getCardInfoInit();
  if (detail == nullptr) return nullptr;
  // The shared view may still be visible from its last scene, so it is hidden before it joins this
  // one.
  detail->setVisible(false);
  addChild(detail, z);
  return detail;
}

stage::Layer* SceneFactory::addCardBag(int z, bool visible) {
  stage::Layer* bag = GameManager::getInstance()->getCardBagInit();
  if (bag == nullptr) return nullptr;
  bag->setVisible(visible);
  addChild(bag, z);
  return bag;
}

stage::LayerColor* SceneFactory::addBlackCover(int z, bool visible) {
  stage::LayerColor* cover = GameManager::getInstance()->getBalckLayerInit();
  cover->setVisible(visible);
  addChild(cover, z);
  return cover;
}

// A state other than Shown or Hidden leaves the overlay as the previous scene had it.
NewWorkConnection* SceneFactory::addWaitingOverlay(int z, Overlay state) {
  NewWorkConnection* overlay = GameManager::getInstance()->getConnectWaitingViewInit();
  if (overlay == nullptr) return nullptr;
  if (state == Overlay::Shown) overlay->setNetWorkConnection(1);
  if (state == Overlay::Hidden) overlay->setNetWorkConnection(0);
  addChild(overlay, z);
  return overlay;
}

void SceneFactory::show() {
  switchScene(this);
}
