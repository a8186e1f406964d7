#pragma once

#include <algorithm>

namespace Pelto {

// How far the music is held down under a loud effect, in decibels (0 or below): it drops at once,
// holds, then comes back up at a steady rate. A new duck while one holds keeps the deeper of the two
// and the later end.
class MusicDucking {
public:
    // Decibels a second at which the music comes back.
    static constexpr float kReleaseRate = 40.0f;

    void Duck(float decibels, float hold) {
        _depth = std::max(decibels, _holdLeft > 0.0f ? _depth : 0.0f);
        _holdLeft = std::max(_holdLeft, hold);
        _offset = std::min(_offset, -_depth);
    }
    void Advance(float deltaTime) {
        if (_holdLeft > 0.0f) {
            _holdLeft -= deltaTime;
            _offset = -_depth;
            return;
        }
        _offset = std::min(0.0f, _offset + kReleaseRate * deltaTime);
    }
    float offset() const { return _offset; }

private:
    float _depth = 0.0f;
    float _holdLeft = 0.0f;
    float _offset = 0.0f;
};

}  // namespace Pelto
