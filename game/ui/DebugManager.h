#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Engine.h"

class Data;
class DebugButton;

// The debug panel and keys of development builds: a toggle button with the level's index and
// name, and under it the tools (A/B group, delete the save, retry, clear, fail). A release
// build never shows the panel and ignores the keys.
class DebugManager : public Behaviour {
public:
    static void DescribeType(TypeBuilder<DebugManager>& t);

    void Initialize();
    void StartLevel(Data& data);
    // Rebuilds the buttons for the level now played.
    void Refresh(Data& data);
    // The debug keys, once per frame of play and of the replay.
    void UpdateEvent(Data& data);

    bool IsActive() const;
    // Shows or hides the panel; a release build keeps it hidden.
    void SetActive(bool active);
    // A new button under the column at the layout index.
    DebugButton* Button(const std::string& text, std::function<void(DebugButton&)> onClick);
    void SetLayoutIndex(int index) { _layoutIndex = index; }

    std::string ContentProblem() const override;

private:
    void ToggleTools();
    static void NextTestGroup(Data& data);

    Ref<GameObject> _root;
    Ref<DebugButton> _buttonPrefab;
    // Column 0 holds the toggle button, column 1 the tools.
    std::vector<Ref<Transform>> _buttonRoots;
    int _layoutIndex = 0;
};
