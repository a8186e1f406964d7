/*
 * Fills the debug panel with buttons cloned from one template and turns debug keys into changes on
 * the shared Data. Initialize hides the template and the tools, and Refresh empties the columns
 * and fills them again at each StartLevel. Button puts its clone in the column that _layoutIndex
 * names, so SetLayoutIndex has to run before the Button calls it is meant for. Retry, clear and
 * fail only set flags on the current level, for other code to act on.
 */
#include "ui/DebugManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Instantiate.h"
#include "engine/platform/Input.h"
#include "engine/runtime/Application.h"
#include "state/Data.h"
#include "ui/DebugButton.h"

namespace {

void DestroyChildren(Transform* root) {
    for (int i = 0; i < root->childCount(); ++i)
        Object::Destroy(root->GetChild(i)->gameObject());
}

bool Pressed(engine::KeyCode key) {
    return engine::Input::GetKeyDown(key);
}

}  // namespace

void DebugManager::DescribeType(TypeBuilder<DebugManager>& t) {
    t.Field("_root", &DebugManager::_root)
        .Field("_buttonPrefab", &DebugManager::_buttonPrefab)
        .Field("_buttonRoots", &DebugManager::_buttonRoots)
        .Field("_layoutIndex", &DebugManager::_layoutIndex);
}

void DebugManager::Initialize() {
    if (!engine::Application::isDevelopmentBuild && _root)
        _root->SetActive(false);
    // The template stays inactive in the scene, which is why Button has to activate each clone
    // itself.
    if (_buttonPrefab)
        _buttonPrefab->gameObject()->SetActive(false);
    // Columns past the first start hidden, so the tools appear only after a click on the toggle
    // button.
    for (size_t i = 0; i < _buttonRoots.size(); ++i) {
        if (Transform* root = _buttonRoots[i].get()) {
            root->gameObject()->SetActive(i == 0);
            DestroyChildren(root);
        }
    }
}

void DebugManager::StartLevel(Data& data) {
    Refresh(data);
}

void DebugManager::Refresh(Data& data) {
    // The old buttons are marked for destruction before new ones are made; in the other order the
    // new ones would go too.
    for (const Ref<Transform>& root : _buttonRoots)
        if (root)
            DestroyChildren(root.get());
    // The handlers keep this pointer and look up the user and level at click time, so Data must
    // outlive the buttons.
    Data* shared = &data;
    UserData& user = *data.user;

    SetLayoutIndex(0);
    // The number is user.level, the index that wraps, not totalLevel; with no level set the name
    // is empty.
    Button(fmt::format("レベル: {0}\n名前: {1}", user.level, data.level ? data.level->name : std::string()),
           [this](DebugButton&) { ToggleTools(); });

    SetLayoutIndex(1);
    Button(user.test, [shared](DebugButton&) { NextTestGroup(*shared); });
    Button("ユーザー削除", [shared](DebugButton&) { shared->user->Delete(); });
    Button("リトライ", [shared](DebugButton&) { shared->level->retry = true; });
    Button("クリア", [shared](DebugButton&) { shared->level->cleared = true; });
    Button("失敗", [shared](DebugButton&) { shared->level->failed = true; });
}

void DebugManager::ToggleTools() {
    // Starts at 1 so that the column with the toggle button stays visible and can be clicked
    // again.
    for (size_t i = 1; i < _buttonRoots.size(); ++i)
        if (Transform* root = _buttonRoots[i].get())
            root->gameObject()->SetActive(!root->gameObject()->activeSelf());
}

void DebugManager::NextTestGroup(Data& data) {
    UserData& user = *data.user;
    if (user.tests.empty())
        return;
    // With the groups Default and TestWhite, TestWhite is at index 1, and (1 + 1) % 2 = 0 leads
    // back to Default.
    auto current = std::find(user.tests.begin(), user.tests.end(), user.test);
    // A group that is not in the list starts the cycle again.
    size_t next = current == user.tests.end() ? 0 : (current - user.tests.begin() + 1) % user.tests.size();
    user.test = user.tests[next];
    user.Save();
}

DebugButton* DebugManager::Button(const std::string& text, std::function<void(DebugButton&)> onClick) {
    if (!_buttonPrefab)
        throw std::runtime_error("[DebugManager.Button] \"" + GetName() + "\" has no button template");
    // The range tests come first because || stops at the first true one, so the column is never
    // read with a bad index.
    if (_layoutIndex < 0 || _layoutIndex >= static_cast<int>(_buttonRoots.size()) ||
        !_buttonRoots[_layoutIndex])
        throw std::runtime_error("[DebugManager.Button] \"" + GetName() + "\" has no button column " +
                                 std::to_string(_layoutIndex));
    GameObject* object = engine::Instantiate(_buttonPrefab->gameObject(), _buttonRoots[_layoutIndex].get());
    object->SetActive(true);
    auto* button = object->GetComponent<DebugButton>();
    button->SetText(text);
    button->onClick = std::move(onClick);
    return button;
}

void DebugManager::UpdateEvent(Data& data) {
    if (!engine::Application::isDevelopmentBuild)
        return;
    UserData& user = *data.user;
    LevelData& level = *data.level;
    using engine::KeyCode;
    if (Pressed(KeyCode::R))
        level.retry = true;
    if (Pressed(KeyCode::E))
        level.cleared = true;
    if (Pressed(KeyCode::W))
        level.failed = true;
    // With maxLevel 10, a step forward from level 9 gives 10 and wraps to 0, while totalLevel goes
    // on counting.
    if (Pressed(KeyCode::F)) {
        ++user.level;
        ++user.totalLevel;
        level.retry = true;
        if (user.level >= data.game->maxLevel)
            user.level = 0;
    }
    // With maxLevel 10, a step back from level 0 gives -1 and wraps to 9.
    if (Pressed(KeyCode::D)) {
        --user.level;
        --user.totalLevel;
        level.retry = true;
        if (user.level < 0)
            user.level = data.game->maxLevel - 1;
    }
}

bool DebugManager::IsActive() const {
    return _root && _root->activeSelf();
}

void DebugManager::SetActive(bool active) {
    if (_root)
        _root->SetActive(active && engine::Application::isDevelopmentBuild);
}

std::string DebugManager::ContentProblem() const {
    if (!_root)
        return "the debug panel (\"_root\") is not set";
    if (!_buttonPrefab)
        return "the button template (\"_buttonPrefab\") is not set";
    // Refresh fills columns 0 and 1, and Button throws when either is absent.
    if (_buttonRoots.size() < 2)
        return "\"_buttonRoots\" needs two columns: the toggle button's and the tools'";
    for (size_t i = 0; i < _buttonRoots.size(); ++i)
        if (!_buttonRoots[i])
            return "button column " + std::to_string(i) + " of \"_buttonRoots\" is not set";
    return {};
}
