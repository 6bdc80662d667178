/*
 * Implements the scene tree: parent and child links, transforms, passage on and off stage, and
 * timers and actions, which go to the Director's scheduler and action manager with the node as
 * target. Adding a child to a running node runs its onEnter, then onEnterTransitionDidFinish;
 * removing it runs onExitTransitionDidStart, then onExit, before the link is cut. These steps may
 * change the tree during a walk, so such walks use a snapshot and check each child again.
 * Overrides of onEnter and onExit must call the base, which keeps running_ and passes the step on.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Touch.h"

namespace stage {
namespace {

// Counts up from 1 at each construction, addChild and reorder. There is no lock, so nodes belong
// to one thread.
uint64_t nextArrival() {
  static uint64_t arrival = 0;
  return ++arrival;
}

Scheduler* scheduler() {
  return Director::getInstance()->getScheduler();
}
ActionManager* actions() {
  return Director::getInstance()->getActionManager();
}

// Holds a reference to each child, so one removed during the walk stays alive until the walk ends.
std::vector<RefPtr<Node>> snapshot(const RefVector<Node>& children) {
  return std::vector<RefPtr<Node>>(children.begin(), children.end());
}

}  // namespace

Node* Node::create() {
  return makeAutoreleased<Node>();
}

Node::Node() : arrival_(nextArrival()) {}

Node::~Node() {
  scheduler()->unscheduleAllForTarget(this);
  actions()->removeAllActionsFromTarget(this);
  // A child may outlive this node through another reference and must not keep a pointer to it.
  for (Node* child : children_) child->parent_ = nullptr;
}

// --- tree

void Node::addChild(Node* child) {
  if (child != nullptr) addChild(child, child->zOrder_, child->tag_);
}

void Node::addChild(Node* child, int zOrder) {
  if (child != nullptr) addChild(child, zOrder, child->tag_);
}

void Node::addChild(Node* child, int zOrder, int tag) {
  if (child == nullptr) {
    logAssertion("addChild of a null node", __FUNCTION__, __LINE__);
    return;
  }
  if (child->parent_ != nullptr || child == this) {
    logAssertion("addChild of a node that already has a parent", __FUNCTION__, __LINE__);
    return;
  }
  // insertChild places by zOrder_, so it is set first; the child enters the stage last, when its
  // links are complete.
  child->zOrder_ = zOrder;
  child->tag_ = tag;
  child->arrival_ = nextArrival();
  child->parent_ = this;
  insertChild(child);
  if (running_) enterStage(child);
}

// The children stay in z order, those of one z in the order they came: the new one goes after the
// last child whose z is not above its own, found by halving, so that a list of nodes added in order
// is built in time linear in its length.
void Node::insertChild(Node* child) {
  // With z values 0, 0, 5 and a new 0: middle 1 holds 0, so low becomes 2; middle 2 holds 5, so
  // high becomes 2, and the child goes in at index 2.
  size_t low = 0;
  size_t high = children_.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    if (children_.at(middle)->zOrder_ <= child->zOrder_)
      low = middle + 1;
    else
      high = middle;
  }
  children_.insert(low, child);
}

Node* Node::getChildByTag(int tag) const {
  for (Node* child : children_)
    if (child->tag_ == tag) return child;
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  for (Node* child : children_)
    if (child->name_ == name) return child;
  return nullptr;
}

void Node::reorderChild(Node* child, int zOrder) {
  if (child == nullptr || child->parent_ != this) return;
  RefPtr<Node> keep(child);
  children_.eraseObject(child);
  child->zOrder_ = zOrder;
  // Even with an unchanged z the child now comes after its siblings of that z. It stays on stage
  // throughout.
  child->arrival_ = nextArrival();
  insertChild(child);
}

void Node::setZOrder(int zOrder) {
  if (parent_ != nullptr)
    parent_->reorderChild(this, zOrder);
  else
    zOrder_ = zOrder;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  if (parent_ != nullptr) parent_->removeChild(this, cleanup);
}

void Node::takeOffStage(Node* child) {
  // leaving_ means the exit steps are already under way, as when a node removes itself in its own
  // onExit; they must not start again.
  if (child->running_ && !child->leaving_) leaveStage(child);
}

void Node::removeChild(Node* child, bool cleanupChild) {
  if (child == nullptr || child->parent_ != this || child->removing_) return;
  RefPtr<Node> keep(child);
  child->removing_ = true;  // a node that removes itself again from its exit steps finds nothing to do
  // The parent link is cut only after the exit steps and cleanup, so they can still reach the
  // parent.
  takeOffStage(child);
  if (cleanupChild) child->cleanup();
  child->parent_ = nullptr;
  children_.eraseObject(child);
  child->removing_ = false;
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
  Node* child = getChildByTag(tag);
  if (child != nullptr) removeChild(child, cleanupChild);
}

void Node::removeAllChildrenWithCleanup(bool cleanupChildren) {
  for (const RefPtr<Node>& child : snapshot(children_)) removeChild(child.get(), cleanupChildren);
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllSelectors();
  for (const RefPtr<Node>& child : snapshot(children_)) child->cleanup();
}

// --- look

unsigned char Node::getDisplayedOpacity() const {
  // Only the direct parent's flag counts at each level. An opacity of 128 under a displayed 128
  // gives 128 * 128 / 255 = 64, rounded down.
  if (parent_ == nullptr || !parent_->cascadeOpacity_) return opacity_;
  return static_cast<unsigned char>(opacity_ * parent_->getDisplayedOpacity() / 255);
}

Color3B Node::getDisplayedColor() const {
  if (parent_ == nullptr || !parent_->cascadeColor_) return color_;
  Color3B p = parent_->getDisplayedColor();
  return Color3B(static_cast<unsigned char>(color_.r * p.r / 255),
                 static_cast<unsigned char>(color_.g * p.g / 255),
                 static_cast<unsigned char>(color_.b * p.b / 255));
}

// --- space

AffineTransform Node::nodeToParentTransform() const {
  // The minus makes positive angles turn clockwise with y up: 90 gives c = 0 and s = -1, so the x
  // axis maps to (0, -1).
  const double radians = -rotation_ * M_PI / 180.0;
  const float c = static_cast<float>(std::cos(radians));
  const float s = static_cast<float>(std::sin(radians));
  const Point anchor = getAnchorPointInPoints();
  AffineTransform t;
  t.a = c * scaleX_;
  t.b = s * scaleX_;
  t.c = -s * scaleY_;
  t.d = c * scaleY_;
  float x = position_.x, y = position_.y;
  // position_ then places the corner of the unscaled box: with anchor (50, 50), scale 1 and
  // position (0, 0), x becomes 50 and tx is 50 - 50 = 0. Scale and rotation still work about the
  // anchor.
  if (ignoreAnchor_) {
    x += anchor.x;
    y += anchor.y;
  }
  // The anchor point lands on (x, y).
  t.tx = x - (t.a * anchor.x + t.c * anchor.y);
  t.ty = y - (t.b * anchor.x + t.d * anchor.y);
  return t;
}

AffineTransform Node::nodeToWorldTransform() const {
  AffineTransform t = nodeToParentTransform();
  for (const Node* p = parent_; p != nullptr; p = p->parent_) t = t.followedBy(p->nodeToParentTransform());
  return t;
}

Point Node::convertTouchToNodeSpace(const Touch* touch) const {
  return touch == nullptr ? Point() : convertToNodeSpace(touch->getLocation());
}

Rect Node::getBoundingBox() const {
  return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

bool Node::containsWorldPoint(const Point& world) const {
  // The point is brought into the node's space, so a rotated node is tested against its true
  // outline, not a box around it.
  return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(convertToNodeSpace(world));
}

// --- stage

void Node::enterStage(Node* child) {
  child->onEnter();
  finishEnter(child);
}

void Node::finishEnter(Node* node) {
  // A child added while its parent was already running has finished through its own enterStage;
  // the flag keeps the parent's walk from finishing it twice. onExit resets it for the next stay.
  if (!node->running_ || node->enterFinished_) return;
  node->enterFinished_ = true;
  node->onEnterTransitionDidFinish();
}

void Node::leaveStage(Node* child) {
  child->leaving_ = true;
  child->onExitTransitionDidStart();
  child->onExit();
  child->leaving_ = false;
}

void Node::onEnter() {
  // Set first, so children added during the walk enter through addChild. The walk skips those
  // already running and stops if a child's onEnter took this node off stage.
  running_ = true;
  resumeSchedulerAndActions();
  for (const RefPtr<Node>& child : snapshot(children_)) {
    if (!running_) break;
    if (child->parent_ == this && !child->running_) child->onEnter();
  }
}

void Node::onEnterTransitionDidFinish() {
  for (const RefPtr<Node>& child : snapshot(children_))
    if (child->parent_ == this) finishEnter(child.get());
}

void Node::onExitTransitionDidStart() {
  for (const RefPtr<Node>& child : snapshot(children_))
    if (child->parent_ == this && child->running_) child->onExitTransitionDidStart();
}

void Node::onExit() {
  for (const RefPtr<Node>& child : snapshot(children_)) {
    if (child->parent_ == this && child->running_ && !child->leaving_) {
      child->leaving_ = true;
      child->onExit();
      child->leaving_ = false;
    }
  }
  // Paused, not dropped, so that onEnter can resume them; cleanup is what drops them.
  pauseSchedulerAndActions();
  running_ = false;
  enterFinished_ = false;
}

bool Node::isVisibleOnStage() const {
  if (!running_) return false;
  for (const Node* n = this; n != nullptr; n = n->parent_)
    if (!n->visible_) return false;
  return true;
}

// --- timers

void Node::schedule(SelSchedule selector) {
  schedule(selector, 0.0f, kRepeatForever, 0.0f);
}

void Node::schedule(SelSchedule selector, float interval) {
  schedule(selector, interval, kRepeatForever, 0.0f);
}

void Node::schedule(SelSchedule selector, float interval, unsigned repeat, float delay) {
  // Off stage the timer starts paused, and onEnter resumes it.
  scheduler()->schedule(selector, this, interval, repeat, delay, !running_);
}

void Node::scheduleOnce(SelSchedule selector, float delay) {
  schedule(selector, 0.0f, 0, delay);
}

void Node::unschedule(SelSchedule selector) {
  scheduler()->unschedule(selector, this);
}

bool Node::isScheduled(SelSchedule selector) const {
  return scheduler()->isScheduled(selector, const_cast<Node*>(this));
}

void Node::scheduleUpdateWithPriority(int priority) {
  scheduler()->scheduleUpdate(this, priority, !running_);
}

void Node::unscheduleUpdate() {
  scheduler()->unscheduleUpdate(this);
}

void Node::unscheduleAllSelectors() {
  scheduler()->unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
  scheduler()->pauseTarget(this);
  actions()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
  scheduler()->resumeTarget(this);
  actions()->resumeTarget(this);
}

void Node::update(float) {}

// --- actions

Action* Node::runAction(Action* action) {
  if (action == nullptr) {
    logAssertion("runAction with a null action", __FUNCTION__, __LINE__);
    return nullptr;
  }
  actions()->addAction(action, this, !running_);
  return action;
}

void Node::stopAllActions() {
  actions()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
  // This node is not passed on, so nothing here checks that the action is its own.
  actions()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
  actions()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
  return actions()->getActionByTag(tag, this);
}

size_t Node::numberOfRunningActions() const {
  return actions()->numberOfRunningActionsInTarget(this);
}

}  // namespace stage
