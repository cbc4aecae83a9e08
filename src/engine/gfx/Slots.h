#pragma once
// Storage behind typed handles: a slot index plus a generation, so a handle to a destroyed
// object reads as gone even after its slot is reused.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Texture.h"

namespace crux::engine::gfx {

template <typename T, typename Id>
class Slots {
 public:
  static constexpr std::uint32_t kIndexBits = 20;
  static constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;

  Id Add(T value) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.push_back({});
    }
    Slot& s = slots_[index];
    s.value = std::move(value);
    s.alive = true;
    return Id{(static_cast<std::uint32_t>(s.generation) << kIndexBits) | (index + 1)};
  }

  T* Get(Id id) {
    Slot* s = Find(id);
    return s ? &*s->value : nullptr;
  }
  const T* Get(Id id) const { return const_cast<Slots*>(this)->Get(id); }

  // Takes the object out; its handle reads as gone from now on.
  std::optional<T> Remove(Id id) {
    Slot* s = Find(id);
    if (!s) return std::nullopt;
    std::optional<T> value = std::move(s->value);
    s->value.reset();
    s->alive = false;
    s->generation = static_cast<std::uint16_t>((s->generation + 1) & 0xfff);
    if (s->generation == 0) s->generation = 1;
    free_.push_back(static_cast<std::uint32_t>(s - slots_.data()));
    return value;
  }

  template <typename F>
  void ForEach(F&& f) {
    for (Slot& s : slots_)
      if (s.alive) f(*s.value);
  }

 private:
  struct Slot {
    std::optional<T> value;
    std::uint16_t generation = 1;
    bool alive = false;
  };
  Slot* Find(Id id) {
    if (!id) return nullptr;
    std::uint32_t index = (id.value & kIndexMask) - 1;
    std::uint32_t generation = id.value >> kIndexBits;
    if (index >= slots_.size()) return nullptr;
    Slot& s = slots_[index];
    return s.alive && s.generation == generation ? &s : nullptr;
  }
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace crux::engine::gfx
