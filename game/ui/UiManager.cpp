/*
 * Passes each phase of a level on to the screens that are set, and flashes a red image on damage.
 * Initialize hands Data to the replay and settings screens, StartLevel and StartReplay reset the
 * screens for their phase, and the clear and fail routines last as long as the screen they yield
 * to. The retry button is shown for play and hidden for the replay.
 */
#include "ui/UiManager.h"

#include "state/Data.h"
#include "state/EaseUtil.h"
#include "state/YieldRoutine.h"

void UiManager::Initialize(Data& data) {
    if (_replay) {
        // Bind comes first so that the replay screen already has its Data when Initialize runs.
        _replay->Bind(data);
        _replay->Initialize();
    }
    if (_clearLevel)
        _clearLevel->Initialize();
    if (_failLevel)
        _failLevel->Initialize();
    // The header is only ever hidden here; in the editor it keeps the state it has in the scene.
    if (!data.game->inEditor && _headerRoot)
        _headerRoot->SetActive(false);
    if (_settings)
        _settings->Initialize(data);
}

void UiManager::StartLevel(Data& data) {
    if (_level)
        _level->StartLevel(data);
    if (_replay)
        _replay->StartLevel();
    SetRetryShown(true);
    if (_clearLevel)
        _clearLevel->StartLevel();
    if (_failLevel)
        _failLevel->StartLevel();
}

void UiManager::StartReplay() {
    if (_level)
        _level->StartReplay();
    if (_clearLevel)
        _clearLevel->StartReplay();
    if (_failLevel)
        _failLevel->StartReplay();
    if (_replay)
        _replay->StartReplay();
    SetRetryShown(false);
}

Routine UiManager::CoClearLevel() {
    if (_clearLevel)
        co_yield _clearLevel->CoClearLevel();
}

Routine UiManager::CoFailLevel() {
    // The retry button is passed along so that a click on it also ends the fail screen's hold.
    if (_failLevel)
        co_yield _failLevel->CoFailLevel(_retryButton.get());
}

void UiManager::Damage() {
    StartCoroutine(CoDamage());
}

Routine UiManager::CoDamage() {
    if (!_damageImage)
        co_return;
    _damageImage->gameObject()->SetActive(true);
    // Alpha climbs from 0 to kDamageAlpha as r goes from 0 to 1; r = 0.5 gives half of it.
    CO_YIELD_ROUTINE(
        EaseUtil::CoLerp(kDamageRiseSeconds, [this](float r) { SetDamageAlpha(kDamageAlpha * r); }));
    // The same ramp downwards: r = 0.25 leaves three quarters of kDamageAlpha.
    CO_YIELD_ROUTINE(EaseUtil::CoLerp(kDamageFadeSeconds,
                                      [this](float r) { SetDamageAlpha(kDamageAlpha - kDamageAlpha * r); }));
    // Tested again because frames have passed since the check at the top, and the image may be
    // gone by now.
    if (_damageImage)
        _damageImage->gameObject()->SetActive(false);
}

void UiManager::SetDamageAlpha(float alpha) {
    if (_damageImage)
        _damageImage->color = Color(1.0f, 0.0f, 0.0f, alpha);
}

// The retry button is a whole object on screen; hiding it also drops a press it was holding.
void UiManager::SetRetryShown(bool shown) {
    if (_retryButton)
        _retryButton->gameObject()->SetActive(shown);
}

// A scene whose screens are missing a piece is refused when it loads, naming what is missing.
std::string UiManager::ContentProblem() const {
    std::string missing;
    // Collects every gap in one message: without _level and _replay it ends in "_level, _replay".
    auto need = [&missing](bool set, const char* field) {
        if (!set)
            missing += (missing.empty() ? "" : ", ") + std::string(field);
    };
    need(static_cast<bool>(_level), "_level");
    need(static_cast<bool>(_retryButton), "_retryButton");
    need(static_cast<bool>(_clearLevel), "_clearLevel");
    need(static_cast<bool>(_failLevel), "_failLevel");
    need(static_cast<bool>(_damageImage), "_damageImage");
    need(static_cast<bool>(_replay), "_replay");
    return missing.empty() ? std::string() : "the level screens need " + missing;
}
