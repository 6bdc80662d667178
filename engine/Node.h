#pragma once
// The scene graph's element: a node with children, a place, a look and its own timers and actions.
//
// Tree rules:
//  - Children are kept in child order: by z-order, equal z in the order they were added (reordering
//    a child puts it last among its new equals). getChildByTag/getChildByName give the first match
//    in child order.
//  - A node is on stage (isRunning) while it is part of the running scene. Coming on stage the
//    parent is marked running first, then its children come on stage; leaving, the children leave
//    first, then the parent. onEnterTransitionDidFinish follows onEnter, onExitTransitionDidStart
//    precedes onExit (there are no transitions, so they come right after and right before).
//  - Children are walked over a snapshot: a child may remove itself, or a sibling, while its parent
//    enters or leaves; a removed child is skipped, a child added meanwhile enters through addChild.
//  - Removing a child that is on stage takes it off stage first. With clean-up its actions and
//    timers (and those of its descendants) are stopped; without, they stay, paused.
//  - Timers and actions of a node that is not on stage wait, paused, until it comes on stage.
//
// Geometry: position is the anchor point's place in the parent (for nodes that ignore the anchor
// point, scenes and layers, the bottom-left corner's). Rotation is in degrees, clockwise. A negative
// scale mirrors. Transforms apply anchor, scale, rotation, then position.

#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/RefContainers.h"
#include "engine/Scheduler.h"
#include "engine/Transform.h"

namespace stage {

class Action;
class Touch;

constexpr int kInvalidTag = -1;

class Node : public Ref, public Updatable {
 public:
  static Node* create();
  Node();
  ~Node() override;

  // The kind of node, for dumps and messages ("Node", "Sprite", ...).
  virtual const char* kind() const { return "Node"; }

  // --- tree
  void addChild(Node* child);
  void addChild(Node* child, int zOrder);
  virtual void addChild(Node* child, int zOrder, int tag);
  Node* getParent() const { return parent_; }
  const RefVector<Node>& getChildren() const { return children_; }
  size_t getChildrenCount() const { return children_.size(); }
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  virtual void reorderChild(Node* child, int zOrder);
  void removeFromParent() { removeFromParentAndCleanup(true); }
  void removeFromParentAndCleanup(bool cleanup);
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeAllChildren() { removeAllChildrenWithCleanup(true); }
  virtual void removeAllChildrenWithCleanup(bool cleanup);
  // Stops the actions and timers of this node and its descendants.
  virtual void cleanup();

  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  const std::string& getName() const { return name_; }
  void setName(const std::string& name) { name_ = name; }
  int getZOrder() const { return zOrder_; }
  // Reorders the node in its parent (or just records the value when it has none).
  void setZOrder(int zOrder);

  // --- place and look
  const Point& getPosition() const { return position_; }
  void setPosition(const Point& position) { position_ = position; }
  void setPosition(float x, float y) { setPosition(Point(x, y)); }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setPositionX(float x) { setPosition(Point(x, position_.y)); }
  void setPositionY(float y) { setPosition(Point(position_.x, y)); }

  const Point& getAnchorPoint() const { return anchorPoint_; }
  void setAnchorPoint(const Point& anchor) { anchorPoint_ = anchor; }
  Point getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
  }
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
  void ignoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }

  const Size& getContentSize() const { return contentSize_; }
  virtual void setContentSize(const Size& size) { contentSize_ = size; }

  float getScale() const { return scaleX_; }  // the x scale: meaningful when both are equal
  void setScale(float scale) { setScale(scale, scale); }
  void setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
  }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  void setScaleX(float s) { setScale(s, scaleY_); }
  void setScaleY(float s) { setScale(scaleX_, s); }

  float getRotation() const { return rotation_; }
  void setRotation(float degrees) { rotation_ = degrees; }

  bool isVisible() const { return visible_; }
  virtual void setVisible(bool visible) { visible_ = visible; }

  // Opacity 0..255 and colour. With cascading on, a node's displayed value is its own combined with
  // its parent's displayed value (opacity: multiplied; colour: multiplied per channel).
  unsigned char getOpacity() const { return opacity_; }
  virtual void setOpacity(unsigned char opacity) { opacity_ = opacity; }
  unsigned char getDisplayedOpacity() const;
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
  const Color3B& getColor() const { return color_; }
  virtual void setColor(const Color3B& color) { color_ = color; }
  Color3B getDisplayedColor() const;
  bool isCascadeColorEnabled() const { return cascadeColor_; }
  void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }

  // An untyped pointer of the user's (not owned) and a retained user object.
  void* getUserData() const { return userData_; }
  void setUserData(void* data) { userData_ = data; }
  Ref* getUserObject() const { return userObject_.get(); }
  void setUserObject(Ref* object) { userObject_ = object; }

  // --- space
  AffineTransform nodeToParentTransform() const;
  AffineTransform nodeToWorldTransform() const;
  AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
  Point convertToNodeSpace(const Point& world) const { return worldToNodeTransform().apply(world); }
  Point convertToWorldSpace(const Point& local) const { return nodeToWorldTransform().apply(local); }
  // The same, measured from the anchor point.
  Point convertToNodeSpaceAR(const Point& world) const {
    return convertToNodeSpace(world) - getAnchorPointInPoints();
  }
  Point convertToWorldSpaceAR(const Point& local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
  }
  Point convertTouchToNodeSpace(const Touch* touch) const;
  // The content rectangle in the parent's space.
  Rect getBoundingBox() const;
  // Whether a world point lies inside the content rectangle.
  bool containsWorldPoint(const Point& world) const;

  // --- stage
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  virtual void onExit();
  bool isRunning() const { return running_; }
  // Brings a root (a scene, or a node just added to a running parent) on stage: onEnter, then
  // onEnterTransitionDidFinish; takes it off: onExitTransitionDidStart, then onExit.
  static void enterStage(Node* root);
  static void leaveStage(Node* root);
  // On stage, and neither this node nor an ancestor is hidden.
  bool isVisibleOnStage() const;
  // A node that shows its children only inside a rectangle (a scroll view's view, a clipping node's
  // stencil, a list that attaches and takes touches only within its band) sets that rectangle, in
  // world space, and says true; other nodes say false. Nothing is clipped (nothing is drawn): the
  // rig and the desktop host ask it, to tell whether a person could see and tap a child.
  virtual bool childrenAreaInWorld(Rect* /*area*/) const { return false; }

  // --- timers (on the Director's scheduler; paused while the node is not on stage)
  void schedule(SelSchedule selector);  // every frame
  void schedule(SelSchedule selector, float interval);
  void schedule(SelSchedule selector, float interval, unsigned repeat, float delay);
  void scheduleOnce(SelSchedule selector, float delay);
  void unschedule(SelSchedule selector);
  bool isScheduled(SelSchedule selector) const;
  void scheduleUpdate() { scheduleUpdateWithPriority(0); }
  void scheduleUpdateWithPriority(int priority);
  void unscheduleUpdate();
  void unscheduleAllSelectors();  // timers and the per-frame update
  void pauseSchedulerAndActions();
  void resumeSchedulerAndActions();
  void update(float dt) override;

  // --- actions (on the Director's action manager)
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  size_t numberOfRunningActions() const;

  // What a dump shows of the node beyond kind, tag, name, position and visibility (text or image).
  virtual std::string describeContent() const { return {}; }

 private:
  void insertChild(Node* child);
  void takeOffStage(Node* child);
  static void finishEnter(Node* node);

  Node* parent_ = nullptr;
  RefVector<Node> children_;
  int tag_ = kInvalidTag;
  std::string name_;
  int zOrder_ = 0;
  uint64_t arrival_ = 0;

  Point position_;
  Point anchorPoint_;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  bool ignoreAnchor_ = false;
  bool visible_ = true;
  unsigned char opacity_ = 255;
  Color3B color_;
  bool cascadeOpacity_ = false, cascadeColor_ = false;

  void* userData_ = nullptr;
  RefPtr<Ref> userObject_;

  bool running_ = false;
  bool leaving_ = false;        // its exit steps are running
  bool removing_ = false;       // its removal from the parent is running
  bool enterFinished_ = false;  // onEnterTransitionDidFinish was called for this stay
};

}  // namespace stage
