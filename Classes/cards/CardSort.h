#pragma once
// The sort and the element filter of the card screens' lists (the bag grid, the card book).
//
// exchangeSort: the bag grid's sort keys, the card book's owned cards.
// For i from 0 and j from i + 1, items i and j are exchanged when their values are in the wrong order:
// ascending for a positive key, descending for a negative one, by the value keyOf(item, |key|). Equal
// values are never exchanged, yet the sort is not stable: an exchange moves item i past the items
// between, so equal items may change their order (A 2, B 2, C 1 ascending gives C, B, A). Key 0 never
// reorders (keyOf gives every item the same value for it). exchanged(a, b) hears each exchange with
// the two items in their new places.

#include <utility>
#include <vector>

template <typename T, typename KeyOf, typename Exchanged>
void exchangeSort(std::vector<T>& items, int key, KeyOf keyOf, Exchanged exchanged) {
  if (key == 0) return;
  const int k = key < 0 ? -key : key;
  const size_t n = items.size();
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      const int vi = keyOf(items[i], k);
      const int vj = keyOf(items[j], k);
      if ((key > 0 && vi > vj) || (key < 0 && vi < vj)) {
        std::swap(items[i], items[j]);
        exchanged(items[i], items[j]);
      }
    }
  }
}

template <typename T, typename KeyOf>
void exchangeSort(std::vector<T>& items, int key, KeyOf keyOf) {
  exchangeSort(items, key, keyOf, [](T&, T&) {});
}

// The items of the element (breed), in their order; breed -1 keeps every item.
template <typename T, typename BreedOf>
std::vector<T> filterByBreed(const std::vector<T>& items, int breed, BreedOf breedOf) {
  std::vector<T> kept;
  for (const T& item : items)
    if (breed == -1 || breedOf(item) == breed) kept.push_back(item);
  return kept;
}
