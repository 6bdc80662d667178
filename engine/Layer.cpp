/*
 * Ties a layer's touch registration to its time on stage. Touch settings changed while the layer
 * is not running are just stored, and onEnter() passes them to the dispatcher; while it runs, the
 * setters pass changes on at once. onExit() and the destructor take the registration back.
 */
#include "engine/Layer.h"

#include <cstdio>

#include "engine/Director.h"

namespace stage {
namespace {

TouchDispatcher* dispatcher() {
  return Director::getInstance()->getTouchDispatcher();
}

}  // namespace

Layer* Layer::create() {
  return autoreleased(new Layer());
}

Layer::Layer() {
  ignoreAnchorPointForPosition(true);
  setAnchorPoint(Point(0.5f, 0.5f));
  // Takes the window size at construction; nothing here follows later changes to it.
  setContentSize(Director::getInstance()->getWinSize());
}

// Keeps the dispatcher from holding a pointer to a destroyed layer. In a destructor the call goes
// to Layer's own version, even if a subclass has one.
Layer::~Layer() {
  unregisterWithTouchDispatcher();
}

void Layer::setTouchEnabled(bool enabled) {
  if (enabled == touchEnabled_) return;
  touchEnabled_ = enabled;
  if (!isRunning()) return;
  if (enabled)
    registerWithTouchDispatcher();
  else
    unregisterWithTouchDispatcher();
}

void Layer::setTouchPriority(int priority) {
  if (priority == touchPriority_) return;
  touchPriority_ = priority;
  // Without a registration there is nothing to update: registerWithTouchDispatcher() reads the
  // stored priority later.
  if (touchEnabled_ && isRunning()) dispatcher()->setPriority(this, priority);
}

void Layer::setSwallowsTouches(bool swallows) {
  if (swallows == swallowsTouches_) return;
  swallowsTouches_ = swallows;
  if (touchEnabled_ && isRunning()) dispatcher()->setSwallows(this, swallows);
}

bool Layer::isTouchRegistered() const {
  return dispatcher()->isRegistered(this);
}

void Layer::registerWithTouchDispatcher() {
  dispatcher()->addTargetedHandler(this, touchPriority_, swallowsTouches_);
}

void Layer::unregisterWithTouchDispatcher() {
  dispatcher()->removeHandler(this);
}

void Layer::onEnter() {
  Node::onEnter();
  if (touchEnabled_) registerWithTouchDispatcher();
}

// Reverses the order of onEnter(): the handler goes first, then the node leaves.
void Layer::onExit() {
  if (touchEnabled_) unregisterWithTouchDispatcher();
  Node::onExit();
}

bool Layer::onTouchBegan(Touch*) {
  return false;
}

LayerColor* LayerColor::create(const Color4B& color) {
  return autoreleased(new LayerColor(color));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  LayerColor* layer = create(color);
  // Replaces the window size that the Layer constructor set.
  layer->setContentSize(Size(width, height));
  return layer;
}

// The alpha goes into the node's opacity, apart from the color, so fades and tints can each change
// their own share.
LayerColor::LayerColor(const Color4B& color) {
  setColor(Color3B(color.r, color.g, color.b));
  setOpacity(color.a);
}

std::string LayerColor::describeContent() const {
  // The longest text, with four values of 255, is 23 characters, so it fits.
  char text[48];
  std::snprintf(text, sizeof text, "color=(%d,%d,%d,%d)", getColor().r, getColor().g, getColor().b,
                getOpacity());
  return text;
}

}  // namespace stage
