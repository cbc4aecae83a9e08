/*
 * Records on the running routine what it waits for; ObjectLife::ResumeWaits reads that record in
 * later steps and resumes the stored leaf.
 */
#include "platform/Coroutine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/Engine.h"

namespace crux {

namespace {
void Suspend(Task::Handle h, detail::WaitKind kind, float seconds) {
  detail::Routine* r = h.promise().routine;
  if (!r) throw std::logic_error("a wait was awaited outside a started coroutine");
  Engine& engine = r->owner->engine();
  r->leaf = h;
  r->wait = kind;
  r->frame = engine.time().frameCount();
  // NaN and negative times count as zero; at time 10, a wait of 0.5 is due at 10.5.
  r->resumeAt = engine.time().timeAsDouble() + (std::isnan(seconds) ? 0.0 : std::max(0.0f, seconds));
  r->ticket = engine.NextWaitTicket();
}
}  // namespace

void WaitForSeconds::await_suspend(Task::Handle h) const { Suspend(h, detail::WaitKind::Seconds, seconds_); }
void WaitForNextFrame::await_suspend(Task::Handle h) const { Suspend(h, detail::WaitKind::NextFrame, 0); }
void WaitForEndOfFrame::await_suspend(Task::Handle h) const { Suspend(h, detail::WaitKind::EndOfFrame, 0); }

}  // namespace crux
