#pragma once
// Storage behind typed handles: each entry sits in a slot, and its handle names the slot plus the
// slot's generation, so a handle to an erased entry reads as gone even after the slot is reused.
//
// Two handle shapes are understood:
//   - `{index, generation}`: `index` is the slot plus one, 32-bit generation;
//   - `{value}`: one 32-bit word, low 20 bits the slot plus one, high 12 bits the generation.
// A zero generation or a zero slot field never names an entry, so a default handle means none.
//
// Generations count the lives of a slot: 1 for its first entry, one more for each reuse. A slot
// whose generation is used up retires for good instead of wrapping round, so a stale handle can
// never come back to life. With 12-bit generations that happens after 4095 reuses, which a texture
// made and dropped every frame reaches in about a minute; each retirement costs one idle slot.
//
// Everything here is a pure function of the calls made: freed slots are reused last-freed first
// and ForEach walks slots in index order, so the same sequence of calls gives the same handles
// and the same visiting order.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace crux {

// How a handle type stores a slot and a generation. Specialise it for another shape.
template <class Id>
struct SlotIdCodec;

template <class Id>
  requires requires(Id id) {
    { id.index } -> std::convertible_to<std::uint32_t>;
    { id.generation } -> std::convertible_to<std::uint32_t>;
  }
struct SlotIdCodec<Id> {
  static constexpr std::uint32_t kMaxGeneration = 0xffffffffu;
  static constexpr std::uint32_t kMaxSlots = 0xfffffffeu;  // index = slot + 1 must fit
  static Id Make(std::uint32_t slot, std::uint32_t generation) { return Id{slot + 1, generation}; }
  // A zero index wraps to a slot that cannot exist.
  static std::uint32_t Slot(Id id) { return static_cast<std::uint32_t>(id.index) - 1; }
  static std::uint32_t Generation(Id id) { return static_cast<std::uint32_t>(id.generation); }
};

template <class Id>
  requires requires(Id id) {
    { id.value } -> std::convertible_to<std::uint32_t>;
  }
struct SlotIdCodec<Id> {
  static constexpr std::uint32_t kSlotBits = 20;
  static constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1;
  static constexpr std::uint32_t kMaxGeneration = 0xffffffffu >> kSlotBits;
  static constexpr std::uint32_t kMaxSlots = kSlotMask;  // slot + 1 must fit the low bits
  static Id Make(std::uint32_t slot, std::uint32_t generation) {
    return Id{(generation << kSlotBits) | (slot + 1)};
  }
  static std::uint32_t Slot(Id id) { return (static_cast<std::uint32_t>(id.value) & kSlotMask) - 1; }
  static std::uint32_t Generation(Id id) { return static_cast<std::uint32_t>(id.value) >> kSlotBits; }
};

template <class T, class Id>
class SlotMap {
  using Codec = SlotIdCodec<Id>;

 public:
  // Throws std::logic_error when every slot the handle can name is taken or retired: a leak.
  Id Insert(T value) {
    std::uint32_t slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      if (slots_.size() >= Codec::kMaxSlots) throw std::logic_error("SlotMap: out of slots");
      slot = static_cast<std::uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Entry& e = slots_[slot];
    e.generation += 1;
    e.value.emplace(std::move(value));
    ++live_;
    return Codec::Make(slot, e.generation);
  }

  // The entry, or null for none or for a handle whose entry was erased.
  T* Get(Id id) {
    Entry* e = Find(id);
    return e ? &*e->value : nullptr;
  }
  const T* Get(Id id) const { return const_cast<SlotMap*>(this)->Get(id); }

  // Takes the entry out; its handle reads as gone from now on.
  std::optional<T> Take(Id id) {
    Entry* e = Find(id);
    if (!e) return std::nullopt;
    std::optional<T> value = std::move(e->value);
    Free(*e);
    return value;
  }
  // Whether there was an entry to erase.
  bool Erase(Id id) {
    Entry* e = Find(id);
    if (!e) return false;
    Free(*e);
    return true;
  }

  std::size_t Size() const { return live_; }

  // Visits the live entries as f(id, entry) in slot order. f must not insert or erase.
  template <class F>
  void ForEach(F&& f) {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].value) f(Codec::Make(i, slots_[i].generation), *slots_[i].value);
    }
  }
  template <class F>
  void ForEach(F&& f) const {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].value) f(Codec::Make(i, slots_[i].generation), *slots_[i].value);
    }
  }

 private:
  struct Entry {
    std::optional<T> value;
    std::uint32_t generation = 0;  // of the last entry the slot held; 0 before the first
  };

  Entry* Find(Id id) {
    const std::uint32_t slot = Codec::Slot(id);
    if (slot >= slots_.size()) return nullptr;
    Entry& e = slots_[slot];
    return e.value && e.generation == Codec::Generation(id) ? &e : nullptr;
  }
  void Free(Entry& e) {
    e.value.reset();
    --live_;
    if (e.generation < Codec::kMaxGeneration) free_.push_back(static_cast<std::uint32_t>(&e - slots_.data()));
  }

  std::vector<Entry> slots_;
  std::vector<std::uint32_t> free_;  // reused from the back
  std::size_t live_ = 0;
};

}  // namespace crux
