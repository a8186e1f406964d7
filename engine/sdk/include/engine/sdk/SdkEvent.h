#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine::sdk {

// A multicast callback of an SDK stand-in. Handlers run in the order they were added, on the
// thread that raises the event (the main thread for every stand-in). A handler may add or remove
// handlers while the event runs; the change applies from the next raise.
template <typename... Args>
class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for Remove.
    int Add(Handler handler) {
        handlers_.push_back({++lastId_, std::move(handler)});
        return lastId_;
    }
    void Remove(int id) {
        std::erase_if(handlers_, [id](const Entry& entry) { return entry.id == id; });
    }
    void Clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }
    std::size_t size() const { return handlers_.size(); }

    void Invoke(const Args&... args) const {
        auto handlers = handlers_;
        for (const Entry& entry : handlers)
            if (entry.handler)
                entry.handler(args...);
    }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    int lastId_ = 0;
};

}  // namespace engine::sdk
