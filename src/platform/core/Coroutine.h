#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

class Component;

/// What a running sequence waits for before it resumes; set by `co_await`.
struct CoroutineWait {
    enum class Kind { None, Frame, Seconds, Realtime, FixedStep, Until, Child };
    Kind kind = Kind::None;
    double until = 0;        // Seconds: scaled game time, Realtime: real time
    std::int64_t frame = 0;  // the frame (or fixed step) in which the wait began
    std::function<bool()> predicate;
    std::uint64_t child = 0;
};

/// Resumes after Update in the first frame whose scaled time reaches now + seconds (never the same frame).
struct WaitForSeconds {
    float seconds;
};
/// Like WaitForSeconds, against real time (unaffected by the time scale).
struct WaitForSecondsRealtime {
    float seconds;
};
/// Resumes after Update of the next frame.
struct NextFrame {};
/// Resumes in the next fixed step, after FixedUpdate and before physics.
struct NextFixedStep {};
/// Resumes after Update of the first later frame in which the predicate holds.
struct WaitUntil {
    std::function<bool()> predicate;
};

/// Identifies a running sequence, for StopCoroutine; 0 is none.
using CoroutineHandle = std::uint64_t;

/// A timed sequence: the return type of member functions that `co_await` the waits above or
/// another Coroutine (which then runs as a nested sequence of the same owner). Started with
/// Component::StartCoroutine; a Coroutine that is never started is simply dropped.
class Coroutine {
public:
    struct promise_type {
        Component* owner = nullptr;
        CoroutineWait wait;

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds wait);
        std::suspend_always await_transform(WaitForSecondsRealtime wait);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(NextFixedStep);
        std::suspend_always await_transform(WaitUntil wait);
        struct ChildAwaiter {
            bool done;
            bool await_ready() const noexcept { return done; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Coroutine child);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine(Coroutine&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept;
    ~Coroutine();

    /// Gives up ownership of the frame (the scheduler takes it).
    Handle Release() { return std::exchange(m_Handle, {}); }

private:
    explicit Coroutine(Handle handle) : m_Handle(handle) {}
    Handle m_Handle;
};
