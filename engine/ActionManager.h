#pragma once
// Runs the actions of every node, once a frame, driven by the Director.
//
// Nodes are stepped in the order they got their first action, each node's actions in the order they
// were run. An action run during a frame is first stepped in the next frame; one run between frames
// (a touch, a test) is stepped by the next frame with that frame's full delta. A finished action is
// stopped and removed in the step that finished it. Paused is a state of the node (a node that is not
// on stage runs its actions paused); a node gets the `paused` argument with its first action.
//
// The manager does not retain the nodes (a node removes its actions in its destructor) but retains
// the actions, and each node while its actions are stepped.

#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Action.h"
#include "engine/Ref.h"

namespace stage {

class Node;

class ActionManager {
 public:
  ActionManager() = default;
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  // Starts the action on the node (taking its start values now).
  void addAction(Action* action, Node* target, bool paused);
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  // Every action of every node.
  void removeAllActions();

  Action* getActionByTag(int tag, const Node* target) const;
  size_t numberOfRunningActionsInTarget(const Node* target) const;
  std::vector<Action*> actionsOf(const Node* target) const;
  size_t targetCount() const { return entries_.size(); }

  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  bool isTargetPaused(const Node* target) const;

  void markFrameStart() { frameMark_ = nextOrder_; }
  void update(double dt);

 private:
  struct Running {
    RefPtr<Action> action;
    uint64_t order;
  };
  struct Entry {
    Node* target = nullptr;
    bool paused = false;
    bool gone = false;
    std::vector<Running> actions;
  };

  std::shared_ptr<Entry> find(const Node* target) const;
  void dropEntry(const std::shared_ptr<Entry>& entry);
  // Takes the action out of the entry (stopping it); false when it was not there.
  bool takeOut(Entry& entry, const Action* action);

  std::vector<std::shared_ptr<Entry>> entries_;  // in the order the nodes got their first action
  std::unordered_map<const Node*, std::shared_ptr<Entry>> byTarget_;
  uint64_t nextOrder_ = 0;
  uint64_t frameMark_ = std::numeric_limits<uint64_t>::max();
};

}  // namespace stage
