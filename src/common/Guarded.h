#pragma once
// Tamper-resistant numbers for the values a cheat tool would look for in memory: the coin balance,
// the run's play time and heights.
//
// The plain value never sits in memory: each instance holds it masked with its own random key,
// beside a check word derived from the plain value and the key. Every read unmasks and verifies.
// A read whose check fails (someone wrote over the masked word) resets the number to 0, writes one
// log line and reads 0 from then on, so a poked value never pays off and never crashes the game.
//
// The keys come from the operating system's entropy, never from the game's seeded generator, so
// guarded numbers do not disturb replays.

#include <cstdint>
#include <optional>

namespace crux {

// The stored words of a guarded number; its serialized form in the progress file.
struct GuardedForm {
  std::uint32_t key = 0;
  std::uint32_t masked = 0;
  std::uint32_t check = 0;
  bool operator==(const GuardedForm&) const = default;
};

template <typename T>
class Guarded {
 public:
  Guarded(T value = T{});  // NOLINT(google-explicit-constructor): reads like the plain number
  operator T() const;      // NOLINT(google-explicit-constructor)

  Guarded& operator+=(T delta) { return *this = Value() + delta; }
  Guarded& operator-=(T delta) { return *this = Value() - delta; }

  // The plain value; 0 (after one log line) once the check has failed.
  T Value() const;
  // False when the stored words no longer agree with each other. Reads nothing, changes nothing.
  bool Intact() const;

  GuardedForm Form() const { return form_; }
  // nullopt when the words do not agree: a damaged or edited form.
  static std::optional<Guarded> FromForm(const GuardedForm& form);

 private:
  // Reads mend a failed check in place, hence mutable.
  mutable GuardedForm form_;
};

using GuardedInt = Guarded<int>;
using GuardedFloat = Guarded<float>;

extern template class Guarded<int>;
extern template class Guarded<float>;

}  // namespace crux
