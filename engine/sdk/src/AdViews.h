#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"

namespace engine {
class Text;
}

namespace engine::sdk {

// The canvases the simulated network draws, each on a scene object of its own in the active
// scene, over everything the game draws. Without an active scene there is nothing to draw on and
// the views stay empty; the SDK works the same.
class FullScreenAdView {
public:
    // title: the big line ("Interstitial ad"); the view shows a countdown below it.
    void Open(const std::string& title);
    void Close();
    bool open() const { return static_cast<bool>(root_); }
    void SetStatus(const std::string& status);
    void SetCloseButtonShown(bool shown);

private:
    Ref<GameObject> root_;
    Ref<Text> status_;
    Ref<GameObject> closeButton_;
};

class BannerView {
public:
    void Open(Color background);
    void Close();
    void SetBackground(Color background);

private:
    Ref<GameObject> root_;
};

class DebuggerView {
public:
    void Open(const std::vector<std::string>& lines);
    void Close();
    bool open() const { return static_cast<bool>(root_); }

private:
    Ref<GameObject> root_;
};

// The scene object that advances the SDK once per frame.
void EnsureFrameDriver();
void RemoveFrameDriver();

}  // namespace engine::sdk
