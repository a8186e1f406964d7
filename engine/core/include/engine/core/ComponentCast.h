#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"

namespace engine {

// dynamic_cast<T*>(component), remembered per dynamic type. Component lookups run hundreds of times
// a frame (every contact asks for the bodies and behaviours of both sides), and each dynamic_cast
// walks the class hierarchy comparing type names; whether a class is a T never changes, so after
// the first answer a lookup costs a few loads. Each thread keeps its own answers.
template <typename T>
T* ComponentCast(Component* component) {
    if constexpr (!std::is_base_of_v<Component, T>) {
        return dynamic_cast<T*>(component);
    } else {
        if (!component)
            return nullptr;
        struct Answer {
            const std::type_info* type = nullptr;
            bool isT = false;
        };
        // More classes than a scene has; a full neighbourhood just asks dynamic_cast again.
        constexpr std::size_t kSlots = 128;
        constexpr std::size_t kProbes = 8;
        thread_local std::array<Answer, kSlots> answers{};
        const std::type_info* type = &typeid(*component);
        std::size_t start = static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(type) >> 4);
        for (std::size_t probe = 0; probe < kProbes; ++probe) {
            Answer& answer = answers[(start + probe) % kSlots];
            if (answer.type == type)
                return answer.isT ? static_cast<T*>(component) : nullptr;
            if (!answer.type) {
                T* typed = dynamic_cast<T*>(component);
                answer = {type, typed != nullptr};
                return typed;
            }
        }
        return dynamic_cast<T*>(component);
    }
}

}  // namespace engine
