#pragma once
// Retaining containers of Refs, in place of engine arrays and dictionaries.
//
// RefVector<T> keeps its elements in order; RefMap<K, T> (RefIntMap<T>, RefStringMap<T>) iterates in
// insertion order: a new key goes to the end, replacing the value of a key keeps its place, erasing a
// key closes the gap. Both retain what they hold and release it when it leaves (erase, replace,
// clear, destruction). Null elements are not stored. Main thread only, like every Ref.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Ref.h"

namespace stage {

template <typename T>
class RefVector {
 public:
  using Storage = std::vector<RefPtr<T>>;

  // Iterates as T* (a plain pointer, valid while the element is held).
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = T* const*;
    using reference = T*;
    explicit const_iterator(typename Storage::const_iterator it) : it_(it) {}
    T* operator*() const { return it_->get(); }
    const_iterator& operator++() {
      ++it_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++it_;
      return old;
    }
    bool operator==(const const_iterator& o) const { return it_ == o.it_; }
    bool operator!=(const const_iterator& o) const { return it_ != o.it_; }
    difference_type operator-(const const_iterator& o) const { return it_ - o.it_; }

   private:
    typename Storage::const_iterator it_;
  };

  RefVector() = default;

  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  T* at(size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }
  T* front() const { return items_.empty() ? nullptr : items_.front().get(); }
  T* back() const { return items_.empty() ? nullptr : items_.back().get(); }

  void pushBack(T* object) {
    if (object != nullptr) items_.emplace_back(object);
  }
  // Inserts before index (at the end when index is past it).
  void insert(size_t index, T* object) {
    if (object == nullptr) return;
    items_.emplace(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())), object);
  }
  void replace(size_t index, T* object) {
    if (object != nullptr && index < items_.size()) items_[index] = object;
  }
  // Index of the first occurrence, or -1.
  long indexOf(const T* object) const {
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i].get() == object) return static_cast<long>(i);
    return -1;
  }
  bool contains(const T* object) const { return indexOf(object) >= 0; }
  // Removes the first occurrence; false when it was not there.
  bool eraseObject(const T* object) {
    long i = indexOf(object);
    if (i < 0) return false;
    items_.erase(items_.begin() + i);
    return true;
  }
  void erase(size_t index) {
    if (index < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  }
  void popBack() {
    if (!items_.empty()) items_.pop_back();
  }
  void swap(size_t a, size_t b) {
    if (a < items_.size() && b < items_.size()) std::swap(items_[a], items_[b]);
  }
  void clear() { Storage().swap(items_); }

  const_iterator begin() const { return const_iterator(items_.begin()); }
  const_iterator end() const { return const_iterator(items_.end()); }

 private:
  Storage items_;
};

template <typename K, typename T>
class RefMap {
 public:
  using Entry = std::pair<K, RefPtr<T>>;
  using List = std::list<Entry>;
  using const_iterator = typename List::const_iterator;

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  // Stores object under key (a null object erases the key). An existing key keeps its place.
  void set(const K& key, T* object) {
    if (object == nullptr) {
      erase(key);
      return;
    }
    auto found = index_.find(key);
    if (found != index_.end()) {
      found->second->second = object;
      return;
    }
    entries_.emplace_back(key, RefPtr<T>(object));
    index_.emplace(key, std::prev(entries_.end()));
  }
  T* get(const K& key) const {
    auto found = index_.find(key);
    return found == index_.end() ? nullptr : found->second->second.get();
  }
  bool contains(const K& key) const { return index_.count(key) != 0; }
  bool erase(const K& key) {
    auto found = index_.find(key);
    if (found == index_.end()) return false;
    RefPtr<T> keep = found->second->second;  // released after the map is consistent again
    entries_.erase(found->second);
    index_.erase(found);
    return true;
  }
  void clear() {
    List old;
    old.swap(entries_);
    index_.clear();
  }
  std::vector<K> keys() const {
    std::vector<K> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) out.push_back(e.first);
    return out;
  }
  // Entries in insertion order: it->first is the key, it->second the RefPtr.
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  List entries_;
  std::unordered_map<K, typename List::iterator> index_;
};

template <typename T>
using RefIntMap = RefMap<int, T>;
template <typename T>
using RefStringMap = RefMap<std::string, T>;

}  // namespace stage
