#pragma once
// Actions that happen at one moment: show, hide, remove the node, and calls into the client. Each
// create() returns an autoreleased action. The call actions retain their target object until the
// action goes away.

#include <functional>

#include "engine/Action.h"

namespace stage {

class Show : public ActionInstant {
 public:
  static Show* create();
  const char* kind() const override { return "Show"; }

 protected:
  void execute() override;
};

class Hide : public ActionInstant {
 public:
  static Hide* create();
  const char* kind() const override { return "Hide"; }

 protected:
  void execute() override;
};

// Removes the node from its parent (with clean-up by default, which also stops this action's
// sequence).
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create(bool cleanup = true);
  const char* kind() const override { return "RemoveSelf"; }

 protected:
  void execute() override;

 private:
  explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
  bool cleanup_;
};

// target->*selector(), or a function.
class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(Ref* target, SelCall selector);
  static CallFunc* create(std::function<void()> function);
  const char* kind() const override { return "CallFunc"; }

 protected:
  void execute() override;

 private:
  CallFunc(Ref* target, SelCall selector, std::function<void()> function)
      : receiver_(target), selector_(selector), function_(std::move(function)) {}
  RefPtr<Ref> receiver_;
  SelCall selector_;
  std::function<void()> function_;
};

// target->*selector(node), or function(node), with the node the action runs on.
class CallFuncN : public ActionInstant {
 public:
  static CallFuncN* create(Ref* target, SelCallNode selector);
  static CallFuncN* create(std::function<void(Node*)> function);
  const char* kind() const override { return "CallFuncN"; }

 protected:
  void execute() override;

 private:
  CallFuncN(Ref* target, SelCallNode selector, std::function<void(Node*)> function)
      : receiver_(target), selector_(selector), function_(std::move(function)) {}
  RefPtr<Ref> receiver_;
  SelCallNode selector_;
  std::function<void(Node*)> function_;
};

// target->*selector(node, data), with the node the action runs on and the caller's data.
class CallFuncND : public ActionInstant {
 public:
  static CallFuncND* create(Ref* target, SelCallNodeData selector, void* data);
  const char* kind() const override { return "CallFuncND"; }

 protected:
  void execute() override;

 private:
  CallFuncND(Ref* target, SelCallNodeData selector, void* data)
      : receiver_(target), selector_(selector), data_(data) {}
  RefPtr<Ref> receiver_;
  SelCallNodeData selector_;
  void* data_;
};

}  // namespace stage
