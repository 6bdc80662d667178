/*
 * Counts owners down and deletes the object with the last one; autorelease lends the pool a
 * reference that drain later gives up.
 */
#include "engine/Ref.h"

#include <algorithm>

#include "engine/Log.h"

namespace stage {

void Ref::release() {
  if (count_ == 0) {
    logAssertion("release of an object that is already gone", __FUNCTION__, __LINE__);
    return;
  }
  if (--count_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::current().add(this);
  return this;
}

AutoreleasePool& AutoreleasePool::current() {
  static AutoreleasePool pool;
  return pool;
}

void AutoreleasePool::drain() {
  std::vector<Ref*> objects;
  // Swapped out first, so a destructor that autoreleases appends to the emptied member and not to
  // the list being walked.
  objects.swap(objects_);
  for (Ref* o : objects) o->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace stage
