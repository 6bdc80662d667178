/*
 * Implements actions that do their whole work in a single execute call. The factories hand out
 * autoreleased objects, and the call actions get null instead when there is nothing to call. Show,
 * Hide and RemoveSelf act on target_ and do nothing without one, while the call actions run a
 * stored function or a member function of a retained receiver.
 */
#include "engine/InstantActions.h"

#include "engine/Node.h"

namespace stage {

Show* Show::create() {
  return autoreleased(new Show());
}
void Show::execute() {
  if (target_ != nullptr) target_->setVisible(true);
}

Hide* Hide::create() {
  return autoreleased(new Hide());
}
void Hide::execute() {
  if (target_ != nullptr) target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
  return autoreleased(new RemoveSelf(cleanup));
}
void RemoveSelf::execute() {
  // Keep this the last step: removal can let go of the node and, with it, this action.
  if (target_ != nullptr) target_->removeFromParentAndCleanup(cleanup_);
}

// Requiring both parts here lets execute use the receiver and selector unchecked when function_ is
// empty.
CallFunc* CallFunc::create(Ref* target, SelCall selector) {
  if (target == nullptr || selector == nullptr) return nullptr;
  return autoreleased(new CallFunc(target, selector, nullptr));
}

CallFunc* CallFunc::create(std::function<void()> function) {
  if (!function) return nullptr;
  return autoreleased(new CallFunc(nullptr, nullptr, std::move(function)));
}

void CallFunc::execute() {
  if (function_) {
    // The copy keeps the function and its captures alive until the call returns, even if function_
    // is destroyed meanwhile.
    std::function<void()> f = function_;  // the call may end this action
    f();
  } else {
    // Holds a reference of its own, so the receiver outlives the call even if the action drops
    // receiver_.
    RefPtr<Ref> keep = receiver_;
    (keep.get()->*selector_)();
  }
}

CallFuncN* CallFuncN::create(Ref* target, SelCallNode selector) {
  if (target == nullptr || selector == nullptr) return nullptr;
  return autoreleased(new CallFuncN(target, selector, nullptr));
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
  if (!function) return nullptr;
  return autoreleased(new CallFuncN(nullptr, nullptr, std::move(function)));
}

void CallFuncN::execute() {
  // The node is passed on without a null check, so the callback gets null when the action has no
  // target.
  Node* node = target_;
  if (function_) {
    std::function<void(Node*)> f = function_;
    f(node);
  } else {
    RefPtr<Ref> keep = receiver_;
    (keep.get()->*selector_)(node);
  }
}

CallFuncND* CallFuncND::create(Ref* target, SelCallNodeData selector, void* data) {
  if (target == nullptr || selector == nullptr) return nullptr;
  return autoreleased(new CallFuncND(target, selector, data));
}

// data_ goes through untouched and is never freed here, so the caller must keep what it points to
// valid until the action has run.
void CallFuncND::execute() {
  RefPtr<Ref> keep = receiver_;
  (keep.get()->*selector_)(target_, data_);
}

}  // namespace stage
