/*
 * Keeps a list of running actions per node and steps them in update(). An entry sits both in a
 * vector, which fixes the stepping order, and in a map for lookup, and the two must change
 * together. A step may add or remove actions, so update() walks copies and checks the entry again
 * before stepping. The order number given by addAction() is compared with the frame mark to hold
 * back actions added after it.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Node.h"

namespace stage {

std::shared_ptr<ActionManager::Entry> ActionManager::find(const Node* target) const {
  auto it = byTarget_.find(target);
  return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::dropEntry(const std::shared_ptr<Entry>& entry) {
  // An update() in progress may still hold this entry in its copy; the flag makes it pass over it.
  // The caller needs its own shared_ptr, as both containers let go here.
  entry->gone = true;
  byTarget_.erase(entry->target);
  entries_.erase(std::remove(entries_.begin(), entries_.end(), entry), entries_.end());
}

bool ActionManager::takeOut(Entry& entry, const Action* action) {
  auto it = std::find_if(entry.actions.begin(), entry.actions.end(),
                         [&](const Running& r) { return r.action.get() == action; });
  if (it == entry.actions.end()) return false;
  RefPtr<Action> keep = it->action;  // stopped and released once the entry is consistent
  entry.actions.erase(it);
  keep->stop();
  return true;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (action == nullptr || target == nullptr) return;
  // The target doubles as the running mark; Action::stop() clears it, after which the action can
  // be run again.
  if (action->getTarget() != nullptr) {
    logAssertion("action is already running", __FUNCTION__, __LINE__);
    return;
  }
  std::shared_ptr<Entry> entry = find(target);
  if (!entry) {
    entry = std::make_shared<Entry>();
    entry->target = target;
    entry->paused = paused;
    entries_.push_back(entry);
    byTarget_[target] = entry;
  }
  entry->actions.push_back(Running{RefPtr<Action>(action), nextOrder_++});
  action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
  if (action == nullptr) return;
  std::shared_ptr<Entry> entry = find(action->getTarget());
  if (!entry) return;
  takeOut(*entry, action);
  // An entry dropped when empty takes the paused state and the place in the stepping order with
  // it.
  if (entry->actions.empty()) dropEntry(entry);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  std::shared_ptr<Entry> entry = find(target);
  if (!entry) return;
  for (const Running& r : entry->actions) {
    if (r.action->getTag() == tag) {
      takeOut(*entry, r.action.get());
      // The erase invalidates the loop's iterators, so it must end here; a second action with the
      // same tag stays.
      break;
    }
  }
  if (entry->actions.empty()) dropEntry(entry);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  std::shared_ptr<Entry> entry = find(target);
  if (!entry) return;
  // Dropped before the stop() calls, so an action added by one of them gets a new entry and
  // survives.
  dropEntry(entry);
  std::vector<Running> actions;
  actions.swap(entry->actions);
  for (Running& r : actions) r.action->stop();
}

void ActionManager::removeAllActions() {
  std::vector<std::shared_ptr<Entry>> entries;
  entries.swap(entries_);
  byTarget_.clear();
  for (auto& entry : entries) {
    entry->gone = true;
    std::vector<Running> actions;
    actions.swap(entry->actions);
    for (Running& r : actions) r.action->stop();
  }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  std::shared_ptr<Entry> entry = find(target);
  if (!entry) return nullptr;
  for (const Running& r : entry->actions)
    if (r.action->getTag() == tag) return r.action.get();
  return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
  std::shared_ptr<Entry> entry = find(target);
  return entry ? entry->actions.size() : 0;
}

std::vector<Action*> ActionManager::actionsOf(const Node* target) const {
  std::vector<Action*> out;
  if (std::shared_ptr<Entry> entry = find(target))
    for (const Running& r : entry->actions) out.push_back(r.action.get());
  return out;
}

void ActionManager::pauseTarget(Node* target) {
  if (std::shared_ptr<Entry> entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (std::shared_ptr<Entry> entry = find(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
  std::shared_ptr<Entry> entry = find(target);
  return entry && entry->paused;
}

void ActionManager::update(double dt) {
  const uint64_t mark = frameMark_;
  // A mark serves one update(). With mark 5, orders 0 to 4 are stepped and 5 waits; with the
  // maximum, none is held back.
  frameMark_ = std::numeric_limits<uint64_t>::max();

  std::vector<std::shared_ptr<Entry>> entries = entries_;
  for (const auto& entry : entries) {
    if (entry->gone || entry->paused) continue;
    // A step may release the node's last other reference; this one keeps it until its entry is
    // finished with.
    RefPtr<Node> keep(entry->target);
    std::vector<Running> actions = entry->actions;
    for (const Running& r : actions) {
      if (entry->gone || entry->paused) break;
      if (r.order >= mark) continue;
      // An earlier action's step may have removed this one, which the copy still lists.
      bool present = std::any_of(entry->actions.begin(), entry->actions.end(),
                                 [&](const Running& e) { return e.action == r.action; });
      if (!present) continue;
      r.action->step(dt);
      if (!entry->gone && r.action->isDone()) takeOut(*entry, r.action.get());
    }
    if (!entry->gone && entry->actions.empty()) dropEntry(entry);
  }
}

}  // namespace stage
