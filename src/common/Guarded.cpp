#include "common/Guarded.h"

#include <bit>
#include <random>

#include "platform/Log.h"

namespace crux {
namespace {

// One generator per thread, seeded once from the system's entropy: std::random_device per
// instance would make every assignment a system call.
std::uint32_t FreshKey() {
  thread_local std::mt19937 engine = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    return std::mt19937(seed);
  }();
  return static_cast<std::uint32_t>(engine());
}

// A bijective mix (the finaliser of MurmurHash3), so every plain value and key gives its own check
// and a single flipped bit anywhere changes it.
std::uint32_t Mix(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x85ebca6bu;
  x ^= x >> 13;
  x *= 0xc2b2ae35u;
  x ^= x >> 16;
  return x;
}

std::uint32_t CheckOf(std::uint32_t plain, std::uint32_t key) { return Mix(plain ^ 0x5bd1e995u) ^ Mix(key + plain); }

GuardedForm Mask(std::uint32_t plain, std::uint32_t key) { return {key, plain ^ key, CheckOf(plain, key)}; }

bool Agrees(const GuardedForm& form) { return CheckOf(form.masked ^ form.key, form.key) == form.check; }

}  // namespace

template <typename T>
Guarded<T>::Guarded(T value) : form_(Mask(std::bit_cast<std::uint32_t>(value), FreshKey())) {}

template <typename T>
Guarded<T>::operator T() const {
  return Value();
}

template <typename T>
T Guarded<T>::Value() const {
  if (!Agrees(form_)) {
    log::Warning("a guarded number was changed behind the game's back; it now reads 0");
    form_ = Mask(std::bit_cast<std::uint32_t>(T{}), FreshKey());
  }
  return std::bit_cast<T>(form_.masked ^ form_.key);
}

template <typename T>
bool Guarded<T>::Intact() const {
  return Agrees(form_);
}

template <typename T>
std::optional<Guarded<T>> Guarded<T>::FromForm(const GuardedForm& form) {
  if (!Agrees(form)) return std::nullopt;
  Guarded result;
  result.form_ = form;
  return result;
}

template class Guarded<int>;
template class Guarded<float>;

}  // namespace crux
