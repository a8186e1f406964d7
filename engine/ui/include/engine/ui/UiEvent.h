#pragma once

#include <functional>
#include <vector>

namespace engine {

// A list of listeners called in the order they were added. Listeners added while it fires
// wait for the next time.
template <typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void Invoke(Args... args) const {
        std::vector<Listener> calling = listeners_;
        for (const Listener& listener : calling)
            listener(args...);
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace engine
