#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// The components of one kind that are enabled, in the order they were enabled, for a frame-loop
// system to step those of its scene. Components add themselves on enable and leave on disable;
// destroyed ones drop out by themselves.
template <typename T>
class LiveComponents {
public:
    void Add(T* component) {
        Remove(component);
        live_.emplace_back(component);
    }
    void Remove(T* component) {
        std::erase_if(live_, [component](const Ref<T>& ref) { return !ref || ref.get() == component; });
    }
    // A copy, so the caller may enable or disable components while it walks the list.
    std::vector<Ref<T>> In(const Scene& scene) const {
        std::vector<Ref<T>> found;
        for (const Ref<T>& ref : live_)
            if (ref && ref->scene() == &scene)
                found.push_back(ref);
        return found;
    }

private:
    std::vector<Ref<T>> live_;
};

}  // namespace engine
