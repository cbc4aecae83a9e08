/*
 * Holds the component side of enabling and coroutines and hands the hook calls and resumptions to
 * ObjectLife. Each component owns its routines: starting one files it and runs it at once,
 * stopping marks it ended, and the entry stays until ObjectLife::Collect sweeps it out.
 */
#include "platform/Component.h"

#include <atomic>
#include <stdexcept>
#include <string>

#include "engine/scene/ObjectLife.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace crux {

namespace {
// Only tells handles apart; no order is ever drawn from it.
std::atomic<std::uint64_t> routineIds{0};
}  // namespace

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed_) return;
  enabled_ = enabled;
  // Without an owner the flag is only stored; Attach can refresh the component later.
  if (owner_) ObjectLife::Refresh({this});
}

Engine& Component::engine() const { return owner_->scene().engine(); }

Time& Component::time() const { return engine().time(); }

std::unique_ptr<Component> Component::Clone() const {
  throw std::logic_error("Instantiate: a component on the template cannot be copied (no Clone)");
}

CoroutineHandle Component::StartCoroutine(Task task) {
  if (!task.valid()) throw std::logic_error("StartCoroutine: empty task");
  if (destroyed_ || !owner_ || owner_->destroyed() || !owner_->scene().isRunning() || !owner_->activeInHierarchy()) {
    log::Warning("StartCoroutine refused on '" + (owner_ ? owner_->name() : std::string("?")) +
                 "': the component is destroyed or its object is not running");
    return {};
  }
  auto owned = std::make_unique<detail::Routine>();
  detail::Routine& r = *owned;
  r.id = ++routineIds;
  r.owner = this;
  r.root = std::move(task);
  // Routine and leaf must be set before Resume, because the first wait finds its routine through
  // the promise.
  r.root.handle_.promise().routine = &r;
  r.leaf = r.root.handle_;
  routines_.push_back(std::move(owned));
  // Runs up to the first wait before returning, so the body may already have finished, or thrown
  // out of this call.
  ObjectLife::Resume(r);
  return CoroutineHandle{r.id};
}

void Component::StopCoroutine(CoroutineHandle handle) {
  if (!handle) return;
  for (auto& r : routines_)
    if (r->id == handle.id) ObjectLife::EndCoroutine(*r);
}

void Component::StopAllCoroutines() { ObjectLife::EndCoroutines(*this); }

std::size_t Component::coroutineCount() const {
  std::size_t n = 0;
  for (const auto& r : routines_)
    if (!r->ended) ++n;
  return n;
}

}  // namespace crux
