#pragma once
// Storage behind checkable handles: a slot index and a generation per entry.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace crux::physics {

template <class T>
struct Slot {
  std::uint32_t generation = 0;  // odd while in use: 0 never names a live slot
  std::optional<T> value;
};

// Slots reused last-freed first, so the same sequence of calls gives the same handles.
template <class T, class Id>
class SlotMap {
 public:
  Id Insert(T value) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot<T>& slot = slots_[index];
    slot.generation += 1;
    slot.value.emplace(std::move(value));
    return Id{index + 1, slot.generation};
  }
  T* Get(Id id) {
    if (!id || id.index == 0 || id.index > slots_.size()) return nullptr;
    Slot<T>& slot = slots_[id.index - 1];
    return slot.generation == id.generation && slot.value ? &*slot.value : nullptr;
  }
  const T* Get(Id id) const { return const_cast<SlotMap*>(this)->Get(id); }
  void Erase(Id id) {
    if (!Get(id)) return;
    Slot<T>& slot = slots_[id.index - 1];
    slot.value.reset();
    slot.generation += 1;
    free_.push_back(id.index - 1);
  }
  std::size_t Size() const { return slots_.size() - free_.size(); }
  // Visits live entries in slot order.
  template <class F>
  void ForEach(F&& f) {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].value) f(Id{i + 1, slots_[i].generation}, *slots_[i].value);
    }
  }

 private:
  std::vector<Slot<T>> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace crux::physics
