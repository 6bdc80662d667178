#pragma once
// The notification centre: named, synchronous posts to observers (target + member function).
//
// Rules the client relies on:
//  - A post reaches the observers registered under its name when the post started, in registration
//    order; an observer removed while the post runs is skipped; one added meanwhile waits for the next
//    post.
//  - Registering the same target under the same name again keeps the one registration (the first).
//  - Observers do not retain their targets: a target removes its observers before it goes away.
//  - Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace stage {

class NotificationCenter {
 public:
  static NotificationCenter* getInstance();

  // A handler that is not a member function of the target: the target still names the observer
  // (for the rules above and for removal).
  using Callback = std::function<void(Ref* object)>;

  // sender, when given, limits the observer to posts that carry that object.
  void addObserver(Ref* target, SelNotify selector, const std::string& name, Ref* sender = nullptr);
  void addObserver(Ref* target, Callback callback, const std::string& name, Ref* sender = nullptr);
  void removeObserver(Ref* target, const std::string& name);
  // Removes every observer of the target; returns how many there were.
  int removeAllObservers(Ref* target);
  void postNotification(const std::string& name, Ref* object = nullptr);

  // For tests and tools.
  bool isObserving(const Ref* target, const std::string& name) const;
  int observerCount(const std::string& name) const;
  int observerCount(const Ref* target) const;

 private:
  struct Observer {
    Ref* target;
    SelNotify selector;
    Callback callback;
    std::string name;
    Ref* sender;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace stage
