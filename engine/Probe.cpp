/*
 * Searches a live node tree, judges whether a finger could use a node, sends touches to it and
 * writes nodes out as text. Name and kind lookups run through one depth-first walk, and reachOf is
 * the one judgement that findReachable, tapNode and ScrollTo share. Drag, Stillness and ScrollTo
 * keep their progress between calls and are stepped once a frame by the caller. ScrollTo repeats a
 * cycle of drag, wait, compare and decide, using a Drag for the touches. The other functions keep
 * no state of their own.
 */
#include "engine/Probe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Control.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ProgressTimer.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

namespace stage {
namespace inspect {

namespace {

// The menu an item sits in, or null.
const Menu* menuOf(const Node* node) {
  return node->getParent() != nullptr ? dynamic_cast<const Menu*>(node->getParent()) : nullptr;
}

bool hasNoSize(const Node* node) {
  const Size& size = node->getContentSize();
  return size.width <= 0 || size.height <= 0;
}

// Climbs to the topmost ancestor and compares it with the running scene. With no running scene
// nothing matches, since the root is never null.
bool onRunningScene(const Node* node) {
  const Node* root = node;
  while (root->getParent() != nullptr) root = root->getParent();
  return root == static_cast<const Node*>(Director::getInstance()->getRunningScene()) && node->isRunning();
}

// The nodes of the subtree (root included) that match, depth first in child order; only the first
// when firstOnly.
template <typename Match>
void collect(Node* node, const Match& match, std::vector<Node*>* out, bool firstOnly) {
  // The second test ends the search in later siblings once a deeper call has found a node. With
  // firstOnly the list must therefore start out empty.
  if (node == nullptr || (firstOnly && !out->empty())) return;
  if (match(node)) {
    out->push_back(node);
    if (firstOnly) return;
  }
  for (Node* child : node->getChildren()) collect(child, match, out, firstOnly);
}

std::vector<Node*> collectNameOrKind(Node* root, const std::string& nameOrKind, bool firstOnly = false) {
  const auto matches = [&](const Node* node) { return hasNameOrKind(node, nameOrKind); };
  std::vector<Node*> found;
  collect(root, matches, &found, firstOnly);
  return found;
}

}  // namespace

// The middle is taken in the node's own space and then converted, so a node without a size gives
// its own origin. The node must not be null.
Point centreInWorld(const Node* node) {
  const Size& size = node->getContentSize();
  return node->convertToWorldSpace(Point(size.width / 2, size.height / 2));
}

Node* clippingAncestor(const Node* node) {
  if (node == nullptr) return nullptr;
  const Point centre = centreInWorld(node);
  // Climbs from the parent outwards, so with one list inside another the inner one is returned
  // first if both clip the centre.
  for (const Node* up = node->getParent(); up != nullptr; up = up->getParent()) {
    Rect area;
    if (up->childrenAreaInWorld(&area) && !area.containsPoint(centre)) return const_cast<Node*>(up);
  }
  return nullptr;
}

// The first test that fails names the reason, so the order matters. A row beyond its list's area
// and also beyond the frame reads as Clipped, which startDrag accepts without looking for a list.
// A disabled item that is clipped reads as Clipped until it is scrolled into view, and only then
// as Disabled.
Reach reachOf(const Node* node) {
  if (node == nullptr) return Reach::Missing;
  if (!onRunningScene(node)) return Reach::OffStage;
  if (!node->isVisibleOnStage()) return Reach::Hidden;
  if (clippingAncestor(node) != nullptr) return Reach::Clipped;
  const Size frame = Director::getInstance()->getWinSize();
  if (!Rect(0, 0, frame.width, frame.height).containsPoint(centreInWorld(node))) return Reach::OutsideFrame;
  if (const auto* item = dynamic_cast<const MenuItem*>(node)) {
    if (hasNoSize(item)) return Reach::NoSize;
    const Menu* menu = menuOf(item);
    // An item whose parent is not a Menu is judged by its own flag alone.
    if (!item->isEnabled() || (menu != nullptr && (!menu->isEnabled() || !menu->isTouchEnabled())))
      return Reach::Disabled;
  }
  if (const auto* control = dynamic_cast<const Control*>(node)) {
    if (hasNoSize(control)) return Reach::NoSize;
    if (!control->isEnabled()) return Reach::Disabled;
  }
  return Reach::Reachable;
}

const char* describeReach(Reach reach) {
  switch (reach) {
    case Reach::Reachable:
      return "reachable";
    case Reach::Missing:
      return "not found";
    case Reach::OffStage:
      return "not on the running scene";
    case Reach::Hidden:
      return "hidden";
    case Reach::OutsideFrame:
      return "outside the frame";
    case Reach::Clipped:
      return "clipped";
    case Reach::NoSize:
      return "without a size";
    case Reach::Disabled:
      return "disabled";
  }
  return "unknown";
}

bool isReachable(const Node* node) {
  return reachOf(node) == Reach::Reachable;
}

bool hasNameOrKind(const Node* node, const std::string& nameOrKind) {
  // The kind is compared as text, so a subclass that reports its own kind does not match its
  // base's. An empty text matches nothing, not even nodes without a name.
  return node != nullptr && !nameOrKind.empty() &&
         (node->getName() == nameOrKind || nameOrKind == node->kind());
}

Node* findByNameOrKind(Node* root, const std::string& nameOrKind) {
  const std::vector<Node*> found = collectNameOrKind(root, nameOrKind, true);
  return found.empty() ? nullptr : found.front();
}

Node* findReachable(Node* root, const std::string& nameOrKind) {
  // Gathers all matches, not just the first, because an earlier one may be hidden while a later
  // one can be used.
  for (Node* node : collectNameOrKind(root, nameOrKind))
    if (isReachable(node)) return node;
  return nullptr;
}

Reach reachOfName(Node* root, const std::string& nameOrKind) {
  const std::vector<Node*> found = collectNameOrKind(root, nameOrKind);
  if (found.empty()) return Reach::Missing;
  for (Node* node : found)
    if (isReachable(node)) return Reach::Reachable;
  // When no match is reachable the first one gives the reason, even if later ones fail for
  // another.
  return reachOf(found.front());
}

// At least one move is kept because next() divides by the count. With 12 moves and 3 hold frames,
// event 0 presses, 1 to 12 move, 13 to 15 hold and 16 releases: 17 events, the total finished()
// tests for.
Drag::Drag(const Point& from, const Point& to, int moves, int holdFrames)
    : from_(from), to_(to), moves_(moves < 1 ? 1 : moves), hold_(holdFrames < 0 ? 0 : holdFrames) {}

bool Drag::next() {
  if (finished()) return false;
  TouchDispatcher* touch = Director::getInstance()->getTouchDispatcher();
  const int event = sent_++;
  if (event == 0) {
    touch->press(from_);
  } else if (event <= moves_) {
    // The fraction runs from 1/moves to exactly 1, so the last move lands on the end point. From x
    // 0 to 100 in 10 moves, event 3 is at 30.
    const float t = static_cast<float>(event) / static_cast<float>(moves_);
    touch->touchMoved(Point(from_.x + (to_.x - from_.x) * t, from_.y + (to_.y - from_.y) * t));
  } else if (event <= moves_ + hold_) {
    touch->touchMoved(to_);
  } else {
    touch->release();
  }
  return true;
}

bool movedApart(const Point& a, const Point& b) {
  return std::fabs(a.x - b.x) > 0.5f || std::fabs(a.y - b.y) > 0.5f;
}

// The look that starts a wait, or that sees a move, counts as the first still one: with stillLooks
// 3, a node at rest settles on the third look. The node must not be null.
bool Stillness::settled(const Node* node) {
  const Point at = centreInWorld(node);
  // The stored place changes only when the node has moved apart from it, so slow drift adds up. At
  // 0.3 points a look, the second look after the stored one is 0.6 away and restarts the count.
  if (looks_ == 0 || movedApart(at, at_)) {
    at_ = at;
    still_ = 0;
  }
  ++looks_;
  if (++still_ < stillLooks_ && looks_ < maxLooks_) return false;
  looks_ = 0;
  return true;
}

namespace {

// Leaves out the node itself, since a list stays put while its content moves. The fixed child
// order lets two snapshots be compared entry by entry.
void worldCentres(const Node* node, std::vector<Point>* out) {
  for (const Node* child : node->getChildren()) {
    out->push_back(centreInWorld(child));
    worldCentres(child, out);
  }
}

bool samePlaces(const std::vector<Point>& a, const std::vector<Point>& b) {
  // Rows attached or removed during a drag change the count, which is taken as movement.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (movedApart(a[i], b[i])) return false;
  return true;
}

// The first list of the tree that shows its children in an area a finger can reach.
Node* firstList(Node* node) {
  // A hidden node ends the search of its whole subtree, while a visible one that fails the area
  // tests below still has its children searched.
  if (node == nullptr || !node->isVisibleOnStage()) return nullptr;
  Rect area;
  if (node->childrenAreaInWorld(&area) && clippingAncestor(node) == nullptr) {
    const Size frame = Director::getInstance()->getWinSize();
    if (area.intersects(Rect(0, 0, frame.width, frame.height)) && area.size.width > 0 && area.size.height > 0)
      return node;
  }
  for (Node* child : node->getChildren())
    if (Node* found = firstList(child)) return found;
  return nullptr;
}

// The list that holds the node: the nearest ancestor whose area the node lies outside, else the
// nearest with an area at all.
Node* listOf(const Node* node) {
  // The fallback below serves a node that lies inside its list's area but outside the frame, where
  // nothing clips it.
  if (Node* clipping = clippingAncestor(node)) return clipping;
  Rect area;
  for (const Node* up = node->getParent(); up != nullptr; up = up->getParent())
    if (up->childrenAreaInWorld(&area)) return const_cast<Node*>(up);
  return nullptr;
}

// The area a drag of the holder stays in: its own, within the frame.
Rect dragArea(const Node* holder) {
  Rect area;
  holder->childrenAreaInWorld(&area);
  const Size frame = Director::getInstance()->getWinSize();
  const float minX = std::max(area.minX(), 0.0f), maxX = std::min(area.maxX(), frame.width);
  const float minY = std::max(area.minY(), 0.0f), maxY = std::min(area.maxY(), frame.height);
  // An area wholly outside the frame would give negative lengths, so they are held at zero.
  return Rect(minX, minY, std::max(maxX - minX, 0.0f), std::max(maxY - minY, 0.0f));
}

}  // namespace

ScrollTo::ScrollTo(std::string nameOrKind) : name_(std::move(nameOrKind)) {}

// GaveUp is final: next() returns at once from then on. The drag and the hold on the list are
// dropped here.
ScrollTo::State ScrollTo::giveUp(const std::string& why) {
  state_ = State::GaveUp;
  reason_ = why;
  drag_.reset();
  holder_.reset();
  return state_;
}

// Picks a target and a list, then prepares a drag without sending a touch. False means giveUp()
// has already set the state, which is why next() can ignore the result and return state_.
bool ScrollTo::startDrag(Node* root) {
  const std::vector<Node*> found = collectNameOrKind(root, name_);
  Node* target = nullptr;
  // Takes the first match that scrolling could bring in, so a hidden copy earlier in the tree does
  // not block a clipped one after it.
  for (Node* node : found)
    if (reachOf(node) == Reach::Clipped ||
        (reachOf(node) == Reach::OutsideFrame && listOf(node) != nullptr)) {
      target = node;
      break;
    }
  if (target == nullptr && !found.empty()) {
    giveUp(std::string("it is ") + describeReach(reachOf(found.front())) +
           ", which scrolling does not change");
    return false;
  }
  missing_ = target == nullptr;
  Node* holder = missing_ ? firstList(root) : listOf(target);
  if (holder == nullptr) {
    giveUp("it is not found and no list is there to scroll");
    return false;
  }
  const Rect area = dragArea(holder);
  const Point middle(area.midX(), area.midY());
  Point shift;
  if (missing_) {
    // With no target to aim at, the drag covers 0.8 of the area. In an area 400 high, a forward
    // drag goes 320 up, from 160 below the middle to 160 above it.
    const auto* view = dynamic_cast<const ScrollView*>(holder);
    const bool sideways = view != nullptr && view->getDirection() == ScrollDirection::Horizontal;
    if (sideways)
      shift.x = -0.8f * area.size.width * static_cast<float>(direction_);
    else
      shift.y = 0.8f * area.size.height * static_cast<float>(direction_);
  } else {
    const Point at = centreInWorld(target);
    // An axis moves only when the centre is outside the area on it. For an area from y 100 to 500
    // and a row at -50, the way to the middle is 350, cut to 320, and a further drag does the
    // rest.
    if (at.y < area.minY() || at.y > area.maxY())
      shift.y = std::max(-0.8f * area.size.height, std::min(0.8f * area.size.height, middle.y - at.y));
    if (at.x < area.minX() || at.x > area.maxX())
      shift.x = std::max(-0.8f * area.size.width, std::min(0.8f * area.size.width, middle.x - at.x));
  }
  // The list is held until the next decision, so the places after the drag are read from the same
  // list as those before it.
  holder_ = holder;
  before_.clear();
  worldCentres(holder, &before_);
  // Centred on the middle, the drag reaches at most 0.4 of the area to either side, so both ends
  // stay inside the list.
  drag_ = std::make_unique<Drag>(middle - shift * 0.5f, middle + shift * 0.5f, kMoves, kHoldFrames);
  ++drags_;
  return true;
}

// The first call has no drag to wait for and goes straight to the decision, so a node already
// reachable gives Reached with no drag. After startDrag, 17 calls send touches and the 57th makes
// the next decision.
ScrollTo::State ScrollTo::next(Node* root) {
  if (state_ != State::Scrolling) return state_;
  if (drag_) {
    if (drag_->next()) return state_;
    drag_.reset();
    // Control falls through, so the call that finds the drag over also counts as the first frame
    // of waiting.
    settle_ = kSettleFrames;
  }
  if (settle_ > 0) {
    if (--settle_ > 0) return state_;
    std::vector<Point> after;
    worldCentres(holder_.get(), &after);
    if (samePlaces(before_, after)) {
      ++stillDrags_;
      // A missing node gets one turn: the first still drag forward reverses the search, and a
      // still drag back ends it. A node that is in the tree is given up after two still drags in a
      // row.
      if (missing_ && direction_ == 1) {
        direction_ = -1;  // the list's end: look back the other way
        stillDrags_ = 0;
      } else if (stillDrags_ >= 2 || missing_) {
        return giveUp("the list ends before it");
      }
    } else {
      stillDrags_ = 0;
    }
  }
  if (findReachable(root, name_) != nullptr) {
    state_ = State::Reached;
    holder_.reset();
    return state_;
  }
  if (drags_ >= kMaxDrags) return giveUp("it was not reached in " + std::to_string(kMaxDrags) + " drags");
  startDrag(root);
  return state_;
}

// A null node is refused too, since reachOf gives Missing for it.
bool tapNode(Node* node) {
  if (!isReachable(node)) return false;
  Director::getInstance()->getTouchDispatcher()->tap(centreInWorld(node));
  return true;
}

namespace {

// Two decimals are always printed first, so stripping zeros stops at the point and 100 stays
// "100". 12.5 gives "12.5", and -0.001 goes from "-0.00" to "-0" to "0".
std::string number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

void dump(const Node* node, int depth, std::string* out) {
  out->append(static_cast<size_t>(depth) * 2, ' ');
  out->append(describeNode(node));
  out->push_back('\n');
  for (Node* child : node->getChildren()) dump(child, depth + 1, out);
}

}  // namespace

// A tag with no match at any level gives null for the whole path.
Node* findByTagPath(Node* root, const std::vector<int>& tags) {
  Node* node = root;
  for (int tag : tags) {
    if (node == nullptr) return nullptr;
    node = node->getChildByTag(tag);
  }
  return node;
}

// Unlike findByNameOrKind, an empty name is not refused here: it finds the first node without a
// name.
Node* findByName(Node* root, const std::string& name) {
  const auto named = [&](const Node* node) { return node->getName() == name; };
  std::vector<Node*> found;
  collect(root, named, &found, true);
  return found.empty() ? nullptr : found.front();
}

std::vector<Node*> findAllByName(Node* root, const std::string& name) {
  const auto named = [&](const Node* node) { return node->getName() == name; };
  std::vector<Node*> found;
  collect(root, named, &found, false);
  return found;
}

std::string textOf(const Node* node) {
  auto* label = dynamic_cast<const TextLabel*>(node);
  return label == nullptr ? std::string() : label->getString();
}

// Menu items are followed down to the image they show now: a toggle leads to its selected item,
// and that item to its shown image. A null anywhere on the way gives an empty text.
std::string imageOf(const Node* node) {
  if (auto* sprite = dynamic_cast<const Sprite*>(node)) return sprite->imageName();
  if (auto* nine = dynamic_cast<const Scale9Sprite*>(node)) return nine->imageName();
  if (auto* item = dynamic_cast<const MenuItemSprite*>(node)) return imageOf(item->shownImage());
  if (auto* toggle = dynamic_cast<const MenuItemToggle*>(node)) return imageOf(toggle->selectedItem());
  return {};
}

float percentageOf(const Node* node) {
  // Progressable is an interface beside Node, so the dynamic_cast crosses over to it. A
  // ProgressTimer keeps 0 to 100, so -1 cannot be one of its values.
  auto* progress = dynamic_cast<const Progressable*>(node);
  return progress == nullptr ? -1.0f : progress->getPercentage();
}

std::vector<std::string> runningActions(const Node* node) {
  std::vector<std::string> out;
  for (Action* a : Director::getInstance()->getActionManager()->actionsOf(node)) out.push_back(a->describe());
  return out;
}

std::vector<TimerInfo> timersOf(const Ref* target) {
  return Director::getInstance()->getScheduler()->timersOf(target);
}

std::vector<TouchHandlerInfo> touchHandlers() {
  return Director::getInstance()->getTouchDispatcher()->handlers();
}

std::string describeNode(const Node* node) {
  if (node == nullptr) return "(null)";
  std::string line = node->kind();
  line += " tag=" + std::to_string(node->getTag());
  if (!node->getName().empty()) line += " name=\"" + node->getName() + "\"";
  line += " pos=(" + number(node->getPositionX()) + "," + number(node->getPositionY()) + ")";
  line += node->isVisible() ? " visible=1" : " visible=0";
  std::string content = node->describeContent();
  if (!content.empty()) line += " " + content;
  return line;
}

// A null root gives an empty text here, where describeNode gives "(null)".
std::string dumpTree(const Node* root) {
  std::string out;
  if (root != nullptr) dump(root, 0, &out);
  return out;
}

}  // namespace inspect
}  // namespace stage
