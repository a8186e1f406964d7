#pragma once

// Timing and layer constants of a level; the values are fixed.
struct LevelConstants {
    float resetTimeScaleDelay = 0.4f;
    float resetTimeScaleDuration = 0.8f;
    float defaultSlowTimeScale = 1.0f / 1200.0f;
    float ikPower = 50.0f;
    float resetIkDelay = 0.4f;
    float resetIkDuration = 1.0f;
    int layerGround = 10;
    int layerPlayerIkTransform = 11;
    int layerPlayer = 12;
    int layerKilledEnemy = 13;
};

// Phase flags of a level attempt.
struct LevelProcess {
    bool setIk = false;
    bool attack = false;
    bool damage = false;
    bool shield = false;
    bool ikEnabled = false;
    bool damageEnabled = false;

    // Contact events count only while posing and no sequence runs.
    bool eventEnabled() const { return setIk && !attack && !damage && !shield; }
};
