/*
 * Owns a coroutine handle and steps it: MoveNext resumes to the next yield, then the Yielded
 * queries tell what was yielded. A yielded routine stays in the promise until TakeNested moves it
 * out.
 */
#include "engine/runtime/Routine.h"

namespace engine {

std::suspend_always Routine::promise_type::yield_value(Routine&& routine) {
    // current points at nested, so the two are replaced together.
    delete nested;
    nested = new Routine(std::move(routine));
    current = nested;
    return {};
}

Routine::promise_type::~promise_type() {
    delete nested;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_)
            handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_)
        handle_.destroy();
}

bool Routine::MoveNext() {
    if (!handle_ || handle_.done())
        return false;
    // Drops the previous step's value, which would otherwise linger if the coroutine finishes
    // without yielding.
    handle_.promise().current = nullptr;
    handle_.resume();
    // The exchange clears the stored error, so it is thrown once.
    if (auto error = std::exchange(handle_.promise().error, nullptr))
        std::rethrow_exception(error);
    return !handle_.done();
}

bool Routine::YieldedNull() const {
    return handle_ && std::holds_alternative<std::nullptr_t>(handle_.promise().current);
}

bool Routine::YieldedRoutine() const {
    return handle_ && std::holds_alternative<Routine*>(handle_.promise().current);
}

bool Routine::YieldedEndOfFrame() const {
    return handle_ && std::holds_alternative<WaitForEndOfFrame>(handle_.promise().current);
}

Routine Routine::TakeNested() {
    if (!YieldedRoutine())
        return {};
    auto& promise = handle_.promise();
    Routine taken = std::move(*promise.nested);
    // A second call then finds no routine and returns an empty one.
    promise.current = OtherValue{};
    return taken;
}

}  // namespace engine
