#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "script/frontend/meter.h"

namespace quorvel::script {

class ReferenceVisitor;

// Anything that scripts keep alive by reference. A cell goes with its last reference; `CollectGarbage` finds the
// cells that only keep each other alive. References from outside (the host, a coroutine frame) need no registering.
class Cell {
 public:
  // Inline, as scripts make cells all the time.
  Cell() { List(); }
  Cell(const Cell&) = delete;
  Cell& operator=(const Cell&) = delete;
  virtual ~Cell() = default;

  static void* operator new(std::size_t size) { return Meter::Allocate(size); }
  static void operator delete(void* cell, std::size_t size) noexcept { Meter::Free(cell, size); }

  // Shows the visitor every reference that this cell owns. One that is left out keeps its cycle alive.
  virtual void VisitReferences(ReferenceVisitor&) {}

  void Retain() noexcept { ++references_; }
  void Release() noexcept {
    if (--references_ == 0) Destroy();
  }
  // As `Release`, for a cell of a final class let go of where cells end already: its last reference ends it here,
  // without the wait in the list of dying cells or a virtual call. What it holds still waits there.
  template <std::derived_from<Cell> Final>
  requires std::is_final_v<Final>
  [[gnu::always_inline]] static void ReleaseAtOnce(Final* cell) noexcept {
    Cell& base = *cell;
    if (--base.references_ != 0) return;
    base.link_.Remove();
    delete cell;
  }

 protected:
  // A cell that the collector does not see until `List` puts it in the list of all cells: only for one that nothing
  // can reach through a cycle until then. Left unlisted, it keeps what it refers to alive, as anything outside does.
  struct Unlisted {};
  explicit Cell(Unlisted) noexcept {}
  void List() noexcept {
    link_.next = live_cells_;
    link_.previous = &live_cells_;
    if (live_cells_) live_cells_->link_.previous = &link_.next;
    live_cells_ = this;
    ++live_cell_count_;
  }
  bool Listed() const { return link_.previous != nullptr; }
  bool Shared() const { return references_ > 1; }

 private:
  friend class Heap;
  friend std::size_t LiveCells();

  // A cell's place in the list of all cells, which it leaves even when a derived constructor throws.
  struct Link {
    // An unlisted cell ends without a call.
    ~Link() {
      if (previous) Remove();
    }
    void Remove() noexcept;

    Cell* next = nullptr;
    Cell** previous = nullptr;
  };

  void Destroy() noexcept;

  // The list of all cells that the collector sees, newest first.
  static inline Cell* live_cells_ = nullptr;
  static inline std::size_t live_cell_count_ = 0;

  std::uint32_t references_ = 0;
  std::uint32_t outside_references_ = 0;  // used during a collection
  Link link_;
};

// A counted reference to a cell, or null.
template <typename T>
class Ref {
 public:
  Ref() = default;
  [[gnu::always_inline]] Ref(T* cell) : cell_(cell) {
    if (cell_) cell_->Retain();
  }
  Ref(const Ref& other) : Ref(other.cell_) {}
  template <std::derived_from<T> U>
  Ref(const Ref<U>& other) : Ref(other.get()) {}
  Ref(Ref&& other) noexcept : cell_(std::exchange(other.cell_, nullptr)) {}
  Ref& operator=(Ref other) noexcept {
    std::swap(cell_, other.cell_);
    return *this;
  }
  ~Ref() {
    if (cell_) cell_->Release();
  }

  // Takes on a count that the cell holds already, as one given up by `Detach`.
  [[nodiscard]] static Ref Adopt(T* cell) noexcept {
    Ref held;
    held.cell_ = cell;
    return held;
  }
  // Gives the reference up to the caller, who must end it.
  [[nodiscard]] T* Detach() noexcept { return std::exchange(cell_, nullptr); }

  T* get() const { return cell_; }
  T* operator->() const { return cell_; }
  T& operator*() const { return *cell_; }
  explicit operator bool() const { return cell_ != nullptr; }

 private:
  T* cell_ = nullptr;
};

template <typename T, typename... Args>
Ref<T> MakeRef(Args&&... args) {
  return new T(std::forward<Args>(args)...);
}

// Walks a cell's references, and empties them when the cell is garbage.
class ReferenceVisitor {
 public:
  // Takes a `Ref` or a `Value`.
  template <typename Reference>
  void operator()(Reference& reference) {
    if (Cell* cell = CellOf(reference); cell && Visit(*cell)) reference = {};
  }

 protected:
  ~ReferenceVisitor() = default;

 private:
  // Returns whether to empty the reference.
  virtual bool Visit(Cell& cell) = 0;
};

template <typename T>
Cell* CellOf(const Ref<T>& reference) {
  return reference.get();
}

// Frees the cycles that nothing outside them refers to.
void CollectGarbage();
// When the next collection is due: once the bytes held have doubled since the last one, and grown by 4 MB at least.
// Only what is held decides it, so that a script's run, and what it is charged, do not depend on what ran before.
std::size_t NextCollectionAt();
// The cells that a collection looks at: its work.
std::size_t LiveCells();

}  // namespace quorvel::script
