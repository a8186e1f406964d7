#pragma once

#include "Engine.h"
#include "engine/ui/Image.h"
#include "input/DfButton.h"
#include "ui/SettingsScreen.h"
#include "ui/UiClearLevel.h"
#include "ui/UiFailLevel.h"
#include "ui/UiLevel.h"
#include "ui/UiReplay.h"

class Data;

// The level screens: the level label, the retry button, the clear, fail and replay screens, the
// damage flash and the settings screen behind its gear. The game manager initialises it and starts every
// level; the level's endings run its clear and fail screens and start its replay screen.
class UiManager : public Behaviour {
public:
    static constexpr float kDamageAlpha = 0.25f;
    static constexpr float kDamageRiseSeconds = 0.1f;
    static constexpr float kDamageFadeSeconds = 0.2f;

    static void DescribeType(TypeBuilder<UiManager>& t) {
        t.Field("_level", &UiManager::_level)
            .Field("_retryButton", &UiManager::_retryButton)
            .Field("_headerRoot", &UiManager::_headerRoot)
            .Field("_clearLevel", &UiManager::_clearLevel)
            .Field("_failLevel", &UiManager::_failLevel)
            .Field("_damageImage", &UiManager::_damageImage)
            .Field("_replay", &UiManager::_replay)
            .Field("_settings", &UiManager::_settings);
    }

    GameObject* header() const { return _headerRoot.get(); }
    DfButton* retryButton() const { return _retryButton.get(); }
    UiReplay* replay() const { return _replay.get(); }
    UiLevel* level() const { return _level.get(); }
    UiClearLevel* clearLevel() const { return _clearLevel.get(); }
    UiFailLevel* failLevel() const { return _failLevel.get(); }
    engine::Image* damageImage() const { return _damageImage.get(); }
    SettingsScreen* settings() const { return _settings.get(); }
    bool SettingsOpen() const { return _settings && _settings->isOpen(); }

    // Hides the clear, fail and replay screens; the header only stays in the editor.
    void Initialize(Data& data);
    void StartLevel(Data& data);
    // Replay colours and the replay screen; the retry button goes away.
    void StartReplay();
    Routine CoClearLevel();
    Routine CoFailLevel();
    // Flashes the screen red, on the engine's scheduler so that it runs beside the level.
    void Damage();
    Routine CoDamage();

    std::string ContentProblem() const override;

private:
    void SetRetryShown(bool shown);
    void SetDamageAlpha(float alpha);

    Ref<UiLevel> _level;
    Ref<DfButton> _retryButton;
    Ref<GameObject> _headerRoot;
    Ref<UiClearLevel> _clearLevel;
    Ref<UiFailLevel> _failLevel;
    Ref<engine::Image> _damageImage;
    Ref<UiReplay> _replay;
    Ref<SettingsScreen> _settings;
};
