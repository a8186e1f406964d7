#pragma once

#include <coroutine>
#include <exception>
#include <utility>
#include <variant>

namespace engine {

class Routine;

// What a routine hands back when it pauses. Nothing (nullptr) means "wait for the next frame";
// a Routine means "run this one first"; WaitForEndOfFrame is understood by the engine's
// scheduler; any other value is a plain marker that does not wait.
struct WaitForEndOfFrame {};
struct OtherValue {};

// A resumable step routine written as a C++20 coroutine: `co_yield nullptr;` pauses for a frame,
// `co_yield CoOther();` hands over another routine. It does nothing until first advanced.
// Routines are move-only; a default-constructed Routine is "null".
class Routine {
public:
    using Yielded = std::variant<std::nullptr_t, Routine*, WaitForEndOfFrame, OtherValue>;

    struct promise_type {
        std::nullptr_t nullValue = nullptr;
        Yielded current = nullptr;
        Routine* nested = nullptr;  // storage for a yielded routine, owned by this frame
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always yield_value(std::nullptr_t) {
            current = nullptr;
            return {};
        }
        std::suspend_always yield_value(Routine&& routine);
        // Handing over a named routine needs std::move; copying one is impossible.
        std::suspend_always yield_value(Routine& routine) = delete;
        std::suspend_always yield_value(WaitForEndOfFrame) {
            current = WaitForEndOfFrame{};
            return {};
        }
        template <typename T>
        std::suspend_always yield_value(T&&) {
            current = OtherValue{};
            return {};
        }
        ~promise_type();
    };

    Routine() = default;
    Routine(std::nullptr_t) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    explicit operator bool() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    // Advances to the next pause. False when the routine has finished. An exception thrown
    // inside the routine propagates out of this call.
    bool MoveNext();

    // The value of the last pause: nullptr, a routine (TakeNested), an end-of-frame wait or a marker.
    bool YieldedNull() const;
    bool YieldedRoutine() const;
    bool YieldedEndOfFrame() const;
    // Moves the routine handed over by the last pause out of this one.
    Routine TakeNested();

private:
    explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    std::coroutine_handle<promise_type> handle_;
};

}  // namespace engine
