#pragma once
// Reference counting for engine objects.
//
// Every node and engine object derives from Ref. A new Ref has a count of one, owned by whoever made
// it. retain() adds an owner, release() drops one and deletes the object at zero. autorelease() hands
// one reference to the current autorelease pool, which the Director drains at the end of every frame:
// an autoreleased object lives at least to the end of the frame in which it was autoreleased.
//
// Counts are not atomic: engine objects belong to the main thread. Other threads hand work to the
// main thread through Director::runOnMainThread and never touch a Ref.

#include <cstddef>
#include <utility>
#include <vector>

namespace stage {

class Ref {
 public:
  Ref() = default;
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref() = default;

  void retain() { ++count_; }
  void release();
  Ref* autorelease();
  unsigned referenceCount() const { return count_; }

 private:
  unsigned count_ = 1;
};

// Member-function handlers kept by the engine (notifications, menus, timers, call-function actions).
class Node;
using SelNotify = void (Ref::*)(Ref*);     // a notification's object, or a menu item as sender
using SelSchedule = void (Ref::*)(float);  // a timer or per-frame update, with elapsed seconds
using SelCall = void (Ref::*)();
using SelCallNode = void (Ref::*)(Node*);
using SelCallNodeData = void (Ref::*)(Node*, void*);

#define STAGE_SEL_NOTIFY(f) static_cast<::stage::SelNotify>(&f)
#define STAGE_SEL_SCHEDULE(f) static_cast<::stage::SelSchedule>(&f)
#define STAGE_SEL_CALL(f) static_cast<::stage::SelCall>(&f)
#define STAGE_SEL_CALLN(f) static_cast<::stage::SelCallNode>(&f)
#define STAGE_SEL_CALLND(f) static_cast<::stage::SelCallNodeData>(&f)

// The pool behind autorelease(). The Director drains it once a frame; tests without a Director may
// drain it themselves.
class AutoreleasePool {
 public:
  static AutoreleasePool& current();
  void add(Ref* object) { objects_.push_back(object); }
  // Releases every object added so far (objects autoreleased while draining wait for the next drain).
  void drain();
  size_t size() const { return objects_.size(); }
  bool contains(const Ref* object) const;

 private:
  std::vector<Ref*> objects_;
};

// A retaining pointer: holds one reference for as long as it points at the object.
template <typename T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(std::nullptr_t) {}
  RefPtr(T* p) : p_(p) {  // NOLINT(google-explicit-constructor): retains like an engine assignment
    if (p_) p_->retain();
  }
  RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
  RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <typename U>
  RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}  // NOLINT(google-explicit-constructor)
  ~RefPtr() { reset(); }

  RefPtr& operator=(const RefPtr& o) {
    RefPtr(o).swap(*this);
    return *this;
  }
  RefPtr& operator=(RefPtr&& o) noexcept {
    RefPtr(std::move(o)).swap(*this);
    return *this;
  }
  RefPtr& operator=(T* p) {
    RefPtr(p).swap(*this);
    return *this;
  }

  // Takes over a reference the caller already owns (a fresh object), without retaining again.
  static RefPtr adopt(T* p) {
    RefPtr r;
    r.p_ = p;
    return r;
  }

  void reset() {
    if (p_) std::exchange(p_, nullptr)->release();
  }
  void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  operator T*() const { return p_; }  // NOLINT(google-explicit-constructor)

 private:
  T* p_ = nullptr;
};

// new T(args...) and autorelease it: the engine's usual "create" shape.
template <typename T, typename... Args>
T* makeAutoreleased(Args&&... args) {
  T* t = new T(std::forward<Args>(args)...);
  t->autorelease();
  return t;
}

// Autoreleases an object made with new and returns it (for create() functions of classes whose
// constructors are not public).
template <typename T>
T* autoreleased(T* object) {
  if (object != nullptr) object->autorelease();
  return object;
}

}  // namespace stage
