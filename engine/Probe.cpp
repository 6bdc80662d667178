#include "engine/Probe.h"

#include <cstdio>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Control.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ProgressTimer.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"

namespace stage {
namespace inspect {

bool isReachable(const Node* node) {
  if (node == nullptr || !node->isVisibleOnStage()) return false;
  if (const auto* item = dynamic_cast<const MenuItem*>(node)) return item->isEnabled();
  if (const auto* control = dynamic_cast<const Control*>(node)) return control->isEnabled();
  return true;
}

bool tapNode(Node* node) {
  if (!isReachable(node)) return false;
  const Size& size = node->getContentSize();
  auto* item = dynamic_cast<MenuItem*>(node);
  if (item != nullptr && (size.width <= 0 || size.height <= 0)) {
    auto* menu = dynamic_cast<Menu*>(item->getParent());
    if (menu == nullptr || !menu->isEnabled()) return false;
    item->activate();
    return true;
  }
  const Point centre = node->convertToWorldSpace(Point(size.width / 2, size.height / 2));
  Director::getInstance()->getTouchDispatcher()->tap(centre);
  return true;
}
namespace {

std::string number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

void collect(Node* node, const std::string& name, std::vector<Node*>* out, bool firstOnly) {
  if (node == nullptr || (firstOnly && !out->empty())) return;
  if (node->getName() == name) {
    out->push_back(node);
    if (firstOnly) return;
  }
  for (Node* child : node->getChildren()) collect(child, name, out, firstOnly);
}

void dump(const Node* node, int depth, std::string* out) {
  out->append(static_cast<size_t>(depth) * 2, ' ');
  out->append(describeNode(node));
  out->push_back('\n');
  for (Node* child : node->getChildren()) dump(child, depth + 1, out);
}

}  // namespace

Node* findByTagPath(Node* root, const std::vector<int>& tags) {
  Node* node = root;
  for (int tag : tags) {
    if (node == nullptr) return nullptr;
    node = node->getChildByTag(tag);
  }
  return node;
}

Node* findByName(Node* root, const std::string& name) {
  std::vector<Node*> found;
  collect(root, name, &found, true);
  return found.empty() ? nullptr : found.front();
}

std::vector<Node*> findAllByName(Node* root, const std::string& name) {
  std::vector<Node*> found;
  collect(root, name, &found, false);
  return found;
}

std::string textOf(const Node* node) {
  auto* label = dynamic_cast<const TextLabel*>(node);
  return label == nullptr ? std::string() : label->getString();
}

std::string imageOf(const Node* node) {
  if (auto* sprite = dynamic_cast<const Sprite*>(node)) return sprite->imageName();
  if (auto* nine = dynamic_cast<const Scale9Sprite*>(node)) return nine->imageName();
  if (auto* item = dynamic_cast<const MenuItemSprite*>(node)) return imageOf(item->shownImage());
  if (auto* toggle = dynamic_cast<const MenuItemToggle*>(node)) return imageOf(toggle->selectedItem());
  return {};
}

float percentageOf(const Node* node) {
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

std::string dumpTree(const Node* root) {
  std::string out;
  if (root != nullptr) dump(root, 0, &out);
  return out;
}

}  // namespace inspect
}  // namespace stage
