// Timed routines: C++20 coroutines owned by a component and resumed by the scene's scheduler.
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's libc++ has the coroutine library only under std::experimental; clang 14 takes it
// from there under std as well.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <cstdint>
#include <exception>
#include <functional>

class Component;
class Scheduler;

// What a suspended routine waits for. The scheduler tests it at the routine phase of each frame
// (or at the end of the frame for EndOfFrame).
struct WaitState {
    enum class Kind : uint8_t { None, Seconds, Realtime, NextFrame, EndOfFrame, Until };
    Kind kind = Kind::None;
    double until = 0;                 // Seconds: scaled game time; Realtime: real time
    uint64_t frame = 0;               // NextFrame: the frame in which the wait began
    std::function<bool()> predicate;  // Until
};

struct RoutineRecord;

// The return type of a timed routine: `Routine Fire() { co_await WaitForSeconds(2); ... }`.
// Parameters are taken by value, and routines are member functions or free functions, never capturing
// lambdas: the frame outlives the call that created it.
class Routine {
public:
    struct promise_type {
        RoutineRecord* record = nullptr;
        std::coroutine_handle<promise_type> parent;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    bool valid() const { return bool(handle_); }

    // `co_await Child()` runs the child routine inside this one; the parent resumes when it ends.
    bool await_ready() const noexcept { return !handle_; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// A started routine, for StopCoroutine. Empty when the start was refused.
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// Awaitables. Each one records the wait in the routine's record and suspends.
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

WaitAwaiter WaitForSeconds(float seconds);          // scaled game time; stands still at time scale 0
WaitAwaiter WaitForSecondsRealtime(float seconds);  // real time
WaitAwaiter NextFrame();                            // resumes in the next frame
WaitAwaiter WaitForEndOfFrame();                    // resumes at the end of this frame
WaitAwaiter WaitUntil(std::function<bool()> predicate);

struct RoutineRecord {
    uint64_t id = 0;
    Component* owner = nullptr;  // the record is dropped before its owner goes
    Routine::Handle root;
    Routine::Handle current;  // innermost running routine
    WaitState wait;
    bool finished = false;
    bool stopRequested = false;
    bool running = false;
};
