/*
 * Stores entries in a linked list, which gives the order and the stable addresses, and finds them
 * through a hash index from key to list node. The two must stay in step: try_emplace adds to both,
 * Retire and clear remove from both, and erase, operator[] and copying go through these. Retire
 * moves a node to the caller's list instead of destroying it, so pointers to its value stay usable
 * for as long as that list keeps it.
 */
#pragma once

#include <initializer_list>
#include <list>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorvel {

// A map that walks in insertion order and never moves a value.
template <typename Key, typename Value>
class OrderedMap {
  using Entries = std::list<std::pair<const Key, Value>>;

 public:
  using key_type = Key;
  using mapped_type = Value;
  using value_type = typename Entries::value_type;
  using iterator = typename Entries::iterator;
  using const_iterator = typename Entries::const_iterator;
  // Keeps an erased entry alive at its address.
  using Graveyard = Entries;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> entries) {
    // A key given twice keeps its first value.
    for (const auto& [key, value] : entries) try_emplace(key, value);
  }
  // The index is rebuilt here, since copied iterators would still point into the other map's list.
  OrderedMap(const OrderedMap& other) {
    for (const auto& [key, value] : other) try_emplace(key, value);
  }
  OrderedMap(OrderedMap&&) noexcept = default;
  // Taking the argument by value serves both copy and move assignment. Swapping lists keeps
  // iterators valid, so the index still fits the nodes it travels with.
  OrderedMap& operator=(OrderedMap other) noexcept {
    entries_.swap(other.entries_);
    index_.swap(other.index_);
    return *this;
  }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  bool contains(const Key& key) const { return index_.contains(key); }
  // Order counts: maps with equal pairs inserted in a different order are unequal.
  bool operator==(const OrderedMap& other) const { return entries_ == other.entries_; }

  // Null when the key is absent.
  Value* Find(const Key& key) { return Lookup(key); }
  const Value* Find(const Key& key) const { return Lookup(key); }

  Value& at(const Key& key) { return index_.at(key)->second; }
  const Value& at(const Key& key) const { return index_.at(key)->second; }
  // An absent key is appended with a value-initialized Value.
  Value& operator[](const Key& key) { return try_emplace(key).first->second; }

  template <typename... Args>
  std::pair<iterator, bool> try_emplace(const Key& key, Args&&... args) {
    if (const auto found = index_.find(key); found != index_.end()) return {found->second, false};
    // Building the pair in place means that Value need be neither copyable nor movable.
    const auto entry = entries_.emplace(entries_.end(), std::piecewise_construct, std::forward_as_tuple(key),
                                        std::forward_as_tuple(std::forward<Args>(args)...));
    index_.emplace(key, entry);
    return {entry, true};
  }

  bool erase(const Key& key) {
    // The entry is destroyed only when this list goes, after both containers have let go of it, so
    // `key` may even refer to the entry's own key.
    Graveyard dropped;
    return Retire(key, dropped);
  }

  // Takes the entry out of the map but leaves it readable, at the same address, in `graveyard`.
  bool Retire(const Key& key, Graveyard& graveyard) {
    const auto found = index_.find(key);
    if (found == index_.end()) return false;
    // The splice uses the iterator held in the index node, so it must precede erasing that node.
    graveyard.splice(graveyard.end(), entries_, found->second);
    index_.erase(found);
    return true;
  }

  void clear() {
    index_.clear();
    entries_.clear();
  }

  // Snapshots, safe to walk while the map changes.
  std::vector<Key> Keys() const {
    std::vector<Key> keys;
    for (const auto& entry : entries_) keys.push_back(entry.first);
    return keys;
  }
  // Insertions leave these pointers intact. An entry removed during a walk must be retired into a
  // graveyard to stay readable.
  std::vector<Value*> Values() {
    std::vector<Value*> values;
    for (auto& entry : entries_) values.push_back(&entry.second);
    return values;
  }

 private:
  // The index holds mutable iterators even in a const map, which lets one lookup serve both Find
  // overloads.
  Value* Lookup(const Key& key) const {
    const auto found = index_.find(key);
    return found == index_.end() ? nullptr : &found->second->second;
  }

  Entries entries_;
  std::unordered_map<Key, iterator> index_;
};

}  // namespace quorvel
