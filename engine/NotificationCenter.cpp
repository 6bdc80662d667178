/*
 * Keeps one list of observers in registration order and calls the matching ones directly inside
 * postNotification. Entries are shared pointers because a running post holds its own copy of the
 * matches while handlers may change the list. The removed flag links the two: removal sets it on
 * the shared entry, and the post checks it before each call.
 */
#include "engine/NotificationCenter.h"

#include <algorithm>
#include <utility>

namespace stage {

NotificationCenter* NotificationCenter::getInstance() {
  static NotificationCenter centre;
  return &centre;
}

void NotificationCenter::addObserver(Ref* target, SelNotify selector, const std::string& name, Ref* sender) {
  if (target == nullptr || selector == nullptr) return;
  // Only target and name are compared, so a second registration with another handler or sender is
  // dropped.
  if (isObserving(target, name)) return;
  observers_.push_back(std::make_shared<Observer>(Observer{target, selector, nullptr, name, sender}));
}

void NotificationCenter::addObserver(Ref* target, Callback callback, const std::string& name, Ref* sender) {
  if (target == nullptr || !callback) return;
  if (isObserving(target, name)) return;
  observers_.push_back(
      std::make_shared<Observer>(Observer{target, nullptr, std::move(callback), name, sender}));
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
  auto it = std::find_if(observers_.begin(), observers_.end(),
                         [&](const auto& o) { return o->target == target && o->name == name; });
  // Erasing alone would not stop a post already under way, whose copy still holds the entry; the
  // flag does.
  if (it == observers_.end()) return;
  (*it)->removed = true;
  observers_.erase(it);
}

int NotificationCenter::removeAllObservers(Ref* target) {
  int removed = 0;
  for (auto& o : observers_) {
    if (o->target == target) {
      o->removed = true;
      ++removed;
    }
  }
  observers_.erase(
      std::remove_if(observers_.begin(), observers_.end(), [](const auto& o) { return o->removed; }),
      observers_.end());
  return removed;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
  // With A and B registered, if A's handler removes B, B is still in this copy but is skipped as
  // removed. The copy also keeps a callback alive while it removes its own observer.
  std::vector<std::shared_ptr<Observer>> snapshot;
  for (const auto& o : observers_)
    if (o->name == name) snapshot.push_back(o);
  for (const auto& o : snapshot) {
    if (o->removed) continue;
    // An observer with a sender also misses posts that carry no object.
    if (o->sender != nullptr && o->sender != object) continue;
    if (o->selector != nullptr) {
      (o->target->*(o->selector))(object);
    } else {
      o->callback(object);
    }
  }
}

bool NotificationCenter::isObserving(const Ref* target, const std::string& name) const {
  return std::any_of(observers_.begin(), observers_.end(),
                     [&](const auto& o) { return o->target == target && o->name == name; });
}

int NotificationCenter::observerCount(const std::string& name) const {
  return static_cast<int>(
      std::count_if(observers_.begin(), observers_.end(), [&](const auto& o) { return o->name == name; }));
}

int NotificationCenter::observerCount(const Ref* target) const {
  return static_cast<int>(std::count_if(observers_.begin(), observers_.end(),
                                        [&](const auto& o) { return o->target == target; }));
}

}  // namespace stage
