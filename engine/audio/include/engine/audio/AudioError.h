#pragma once

#include <stdexcept>

namespace engine {

// A clip that cannot be decoded, or an audio device or source that cannot be created.
class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
