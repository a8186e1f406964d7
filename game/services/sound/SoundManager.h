#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "services/sound/ClipManager.h"
#include "services/sound/Decibel.h"
#include "services/sound/MusicDucking.h"
#include "services/sound/SeStyle.h"
#include "services/sound/SoundChannel.h"
#include "services/sound/SoundClip.h"

namespace Pelto {

// Plays effects and music by clip name on a fixed set of channels: two music channels that alternate,
// and `seChannelCount` effect channels. All levels are decibel offsets above a silence floor.
class SoundManager : public engine::Behaviour {
public:
    using Channel = SoundChannel;
    using Clip = SoundClip;

    // As an overlap: start the new track once the current one has ended.
    static constexpr float OverlapDurationUntilEnd = -std::numeric_limits<float>::infinity();
    // The latest manager to run Awake; null before the first one, so callers need a check.
    static inline SoundManager* Instance = nullptr;

    // Set in the scene.
    int seChannelCount = 4;
    float masterVolume = 0.0f;
    float bgmVolume = 0.0f;
    float seVolume = 0.0f;
    bool muted = false;
    std::string assetRootPath;
    float silenceDb = -80.0f;
    int clipCacheSize = 32;
    bool autoUpdate = true;
    // Effect names that play one of several clips and may duck the music (a blow).
    std::vector<SeStyle> seStyles;

    std::vector<Channel> seChannels;
    std::vector<Channel> bgmChannels;
    // Swaps between 0 and 1, and the other index is the current channel. Before the first track
    // that is channel 1, which is idle.
    int nextBgmChannelIndex = 0;
    std::unique_ptr<Pelto::ClipManager> clipManager;
    // True from an accepted ReserveBgm until the older track has ended or another change replaces
    // the reservation.
    bool bgmReserved = false;

    static void DescribeType(engine::TypeBuilder<SoundManager>& type);

    void PlaySe(const std::string& name, float volume = 0.0f, bool loop = false, bool stopSame = true,
                float pitch = 1.0f, float delay = 0.0f);
    void StopSe(const std::string& name, float fadeDuration = 0.0f);
    bool SePlaying(const std::string& name) const;
    void StopAllLoopSe();
    void StopAllSe();

    void PlayBgm(const std::string& name, float volume = 0.0f, bool loop = true, float fadeOutDuration = 0.5f,
                 float fadeInDuration = 0.0f, float overlapDuration = 0.0f, bool ignoreSame = true);
    void ReserveBgm(const std::string& name, float volume = 0.0f, bool loop = true,
                    float fadeInDuration = 0.0f, bool ignoreSame = true);
    void StopBgm(float fadeDuration = 0.5f);
    void StopAll(bool immediately = false);
    bool BgmPlaying() const;
    bool BgmLooping() const;
    std::optional<std::string> BgmName() const;

    // Holds the music `decibels` down for `seconds` (unscaled), then lets it back up; the
    // channels keep their own levels.
    void DuckBgm(float decibels, float seconds) { ducking.Duck(decibels, seconds); }
    float BgmDuckOffset() const { return ducking.offset(); }
    // The clip the last PlaySe of a styled name picked.
    const std::string& LastVariant() const { return lastVariant; }

    bool IsClipLoading(const std::string& name) const;
    bool IsAnyClipLoading(const std::vector<std::string>& names) const;

    bool Muted() const { return muted; }
    // Blocks new requests; sounds already playing, music included, go on.
    void SetMuted(bool value) { muted = value; }
    float MasterVolume() const { return masterVolume; }
    void SetMasterVolume(float decibel) { masterVolume = decibel; }
    float SilenceDb() const { return silenceDb; }

    // Advances loading, fades and channel state by deltaTime seconds of unscaled time.
    void ManualUpdate(float deltaTime);
    void UnloadUnused();

    static float ToDecibel(float value) { return Pelto::ToDecibel(value); }
    static float FromDecibel(float decibel) { return Pelto::FromDecibel(decibel); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Channel CreateChannel(const std::string& name);
    Channel* ChooseSeChannel(const std::vector<std::string>& names, bool stopSame);
    const SeStyle* StyleOf(const std::string& name) const;
    const std::string& PickVariant(const SeStyle& style);
    void ChangeBgm(const std::optional<std::string>& name, float volume, bool loop, float fadeOut,
                   float fadeIn, float overlap, bool ignoreSame);
    Channel& CurrentBgmChannel() { return bgmChannels[static_cast<size_t>(1 - nextBgmChannelIndex)]; }
    const Channel& CurrentBgmChannel() const {
        return bgmChannels[static_cast<size_t>(1 - nextBgmChannelIndex)];
    }
    bool Audible(float volume, float groupVolume) const;
    void Dispose();

    MusicDucking ducking;
    std::string lastVariant;
    std::minstd_rand variantRandom{20261224u};
};

}  // namespace Pelto
