#pragma once
// Timed waits: a sequence of steps written as a C++20 coroutine returning Task, started by a
// component and resumed by the engine on the main thread between frames.
//
//   Task MainMenu::AdsWait() {
//     while (!ads->adsEnabled) co_await WaitForSeconds(5);
//     awardButton->SetActive(true);
//   }
//   ...  adsWait = StartCoroutine(AdsWait());
//
// A Task does nothing until it is started (Component::StartCoroutine) or awaited by another Task;
// started, it runs at once up to its first wait. The component owns it: StopCoroutine, destroying
// the component, deactivating its object or unloading its scene ends it for good, destroying the
// coroutine's frames (and every Task it is awaiting) without resuming it. Where the waits resume
// in a frame: see engine/host/FrameLoop.h.
//
// The waits:
// - WaitForSeconds(s): until s seconds of game time have passed (scaled by the time scale, so a
//   time scale of 0 holds it); never resumes in the frame it began.
// - WaitForNextFrame(): the wait step of the next frame.
// - WaitForEndOfFrame(): the end-of-frame step of this frame (of the next, when awaited from an
//   end-of-frame step); goes on while the time scale is 0.
// - co_await another Task: runs it as a nested step; resumes when it has finished.
// An exception escaping a coroutine ends it and passes on to whoever resumed it.
// A coroutine lambda gets what it needs as parameters, never as captures: the lambda object is
// gone once the call has returned the Task, its captures with it. Member functions are fine
// (the component outlives its coroutines).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace crux {

class Component;
namespace detail {
struct Routine;
}

class Task {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept {
      std::coroutine_handle<> next = h.promise().continuation;
      return next ? next : std::noop_coroutine();
    }
    void await_resume() const noexcept {}
  };

  struct promise_type {
    detail::Routine* routine = nullptr;    // the started coroutine this step belongs to
    std::coroutine_handle<> continuation;  // the Task awaiting this one, if nested
    std::exception_ptr exception;

    Task get_return_object() noexcept { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }
  };

  Task() = default;
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Release();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Release(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }

  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    Handle await_suspend(Handle parent) noexcept {
      child.promise().continuation = parent;
      child.promise().routine = parent.promise().routine;
      return child;
    }
    void await_resume() const {
      if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
    }
  };
  // Only a Task may await a Task, and only a temporary one: the awaiting frame owns it.
  Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }

 private:
  friend class Component;
  friend struct detail::Routine;
  explicit Task(Handle h) : handle_(h) {}
  void Release() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

class WaitForSeconds {
 public:
  // Negative or not-a-number seconds wait for the next frame.
  explicit WaitForSeconds(float seconds) : seconds_(seconds) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}

 private:
  float seconds_;
};

class WaitForNextFrame {
 public:
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};

class WaitForEndOfFrame {
 public:
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};

// Names a started coroutine for StopCoroutine. Zero is none; a stale handle stops nothing.
struct CoroutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(CoroutineHandle, CoroutineHandle) = default;
};

namespace detail {

enum class WaitKind : std::uint8_t { None, Seconds, NextFrame, EndOfFrame };

// One started coroutine, owned by its component.
struct Routine {
  std::uint64_t id = 0;
  Component* owner = nullptr;
  Task root;
  std::coroutine_handle<> leaf;  // the innermost step, suspended on a wait
  WaitKind wait = WaitKind::None;
  double resumeAt = 0;       // game time, for WaitForSeconds
  std::int64_t frame = 0;    // frame in which the wait began
  std::uint64_t ticket = 0;  // order in which waits began
  bool running = false;      // inside a resume right now
  bool ended = false;        // finished or stopped; its frames go at the next sweep

  bool finished() const { return root.done(); }
  std::exception_ptr exception() const { return root.handle_ ? root.handle_.promise().exception : nullptr; }
  void DestroyFrames() { root.Release(); }
};

}  // namespace detail
}  // namespace crux
