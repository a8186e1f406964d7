/*
 * Turns requests for effects and music by clip name into plays on channels that Awake creates
 * once. A request that would be inaudible is dropped first; otherwise a channel is chosen, the
 * clip manager supplies the clip, and the channel does the waiting, fading and stopping itself.
 * ManualUpdate moves all of it forward, so with autoUpdate off nothing progresses until the owner
 * calls it. Music alternates between two channels through nextBgmChannelIndex, which names the
 * channel for the next track, the other one being current. Awake has to run before any play or
 * update, since both use clipManager unchecked.
 */
#include "services/sound/SoundManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Time.h"

namespace Pelto {

// Registers the settings made in the scene; runtime state such as the channels, the reservation
// and the ducking stays out.
void SoundManager::DescribeType(engine::TypeBuilder<SoundManager>& type) {
    type.Field("seChannelCount", &SoundManager::seChannelCount)
        .Field("masterVolume", &SoundManager::masterVolume)
        .Field("bgmVolume", &SoundManager::bgmVolume)
        .Field("seVolume", &SoundManager::seVolume)
        .Field("muted", &SoundManager::muted)
        .Field("assetRootPath", &SoundManager::assetRootPath)
        .Field("silenceDb", &SoundManager::silenceDb)
        .Field("clipCacheSize", &SoundManager::clipCacheSize)
        .Field("autoUpdate", &SoundManager::autoUpdate)
        .Field("seStyles", &SoundManager::seStyles);
}

SoundManager::Channel SoundManager::CreateChannel(const std::string& name) {
    engine::GameObject* object = engine::GameObject::Create(name, gameObject()->scene());
    object->transform()->SetParent(transform(), false);
    return Channel(object->AddComponent<engine::AudioSource>());
}

// Exactly two music channels are needed, because the current one is found as 1 -
// nextBgmChannelIndex. seChannelCount is read only here, so changing it later adds no channels.
void SoundManager::Awake() {
    for (int i = 0; i < 2; ++i) {
        bgmChannels.push_back(CreateChannel("BgmChannel" + std::to_string(i)));
    }
    for (int i = 0; i < seChannelCount; ++i) {
        seChannels.push_back(CreateChannel("SeChannel" + std::to_string(i)));
    }
    clipManager = std::make_unique<Pelto::ClipManager>(assetRootPath, clipCacheSize);
    Instance = this;
}

void SoundManager::Update() {
    if (autoUpdate) {
        // Unscaled time keeps fades and ducking running while the game's time scale is zero.
        ManualUpdate(engine::Time::unscaledDeltaTime);
    }
}

void SoundManager::OnDestroy() {
    Dispose();
    // A manager that woke later has already taken over Instance, and destroying the older one must
    // not clear it.
    if (Instance == this) {
        Instance = nullptr;
    }
}

// Channels go first because each releases the clip it holds, which needs the clip manager's clips
// to be still there. clipManager is null until Awake has run, hence the check.
void SoundManager::Dispose() {
    for (Channel& channel : bgmChannels) {
        channel.Dispose();
    }
    for (Channel& channel : seChannels) {
        channel.Dispose();
    }
    if (clipManager) {
        clipManager->Dispose();
    }
}

// Decibel offsets add up, and the sum must lie strictly above the floor: with a floor of -80,
// master -10 and group -20, a volume of -50 is refused and -49 passes. Ducking is not counted.
bool SoundManager::Audible(float volume, float groupVolume) const {
    return !muted && silenceDb < masterVolume + groupVolume + volume;
}

// Prefers a busy channel already playing one of the names (with stopSame), then the first idle
// one, then the busy one that ends soonest. With busy channels ending at 12.0, 10.5 and never, the
// second is taken over. Returns null when there are no channels or all are busy with loops.
SoundManager::Channel* SoundManager::ChooseSeChannel(const std::vector<std::string>& names, bool stopSame) {
    Channel* idle = nullptr;
    Channel* earliest = nullptr;
    for (Channel& channel : seChannels) {
        if (channel.Busy()) {
            if (stopSame && channel.ClipName() &&
                std::find(names.begin(), names.end(), *channel.ClipName()) != names.end()) {
                channel.StopImmediately();
                return &channel;
            }
            // The strict comparison against kNeverEnds keeps a looping channel from being taken
            // over.
            if (channel.EstimatedEndTime < (earliest ? earliest->EstimatedEndTime : Channel::kNeverEnds)) {
                earliest = &channel;
            }
        } else if (idle == nullptr) {
            idle = &channel;  // keep walking: a busy channel with the same clip still wins
        }
    }
    return idle != nullptr ? idle : earliest;
}

// The first style with the name and at least one variant wins. Skipping empty ones guarantees
// PickVariant a non-empty list, without which its size() - 1 would wrap around.
const SeStyle* SoundManager::StyleOf(const std::string& name) const {
    for (const SeStyle& style : seStyles) {
        if (style.name == name && !style.variants.empty()) {
            return &style;
        }
    }
    return nullptr;
}

// Any variant but the one played last, so that two blows in a row never sound the same.
const std::string& SoundManager::PickVariant(const SeStyle& style) {
    const auto& variants = style.variants;
    auto last = std::find(variants.begin(), variants.end(), lastVariant);
    size_t pick = std::uniform_int_distribution<size_t>(0, variants.size() - 1)(variantRandom);
    if (last != variants.end() && variants.size() > 1) {
        size_t skip = static_cast<size_t>(last - variants.begin());
        // Steps 1 to size - 1 places on from the last variant, wrapping at the end, so it cannot
        // land on the same index. With three variants, last index 1 and a draw of 1: (1 + 1 + 1 %
        // 2) % 3 = 0.
        pick = (skip + 1 + pick % (variants.size() - 1)) % variants.size();
    }
    lastVariant = variants[pick];
    return lastVariant;
}

void SoundManager::PlaySe(const std::string& name, float volume, bool loop, bool stopSame, float pitch,
                          float delay) {
    if (!Audible(volume, seVolume)) {
        return;
    }
    const SeStyle* style = StyleOf(name);
    // A styled name's channel is found among all its variants: a blow stops the blow before it.
    Channel* channel = ChooseSeChannel(style ? style->variants : std::vector<std::string>{name}, stopSame);
    if (channel == nullptr) {
        return;
    }
    // Picked only once a channel is found, so a dropped effect leaves lastVariant as it was.
    const std::string clip = style ? PickVariant(*style) : name;
    // The effect's own volume goes in apart from the group and master levels, because ManualUpdate
    // passes those again on each update and so lets later changes reach a playing sound.
    channel->RequestPlay(clipManager->Load(clip), volume, seVolume + masterVolume, loop, pitch, delay, 0.0f,
                         false, silenceDb);
    // The duck begins with the request, not after the effect's delay or loading.
    if (style && style->duckDb > 0.0f) {
        DuckBgm(style->duckDb, style->duckSeconds);
    }
}

void SoundManager::StopSe(const std::string& name, float fadeDuration) {
    for (Channel& channel : seChannels) {
        if (channel.ClipName() == name) {
            channel.Stop(fadeDuration, silenceDb);
        }
    }
}

bool SoundManager::SePlaying(const std::string& name) const {
    return std::any_of(seChannels.begin(), seChannels.end(),
                       [&](const Channel& channel) { return channel.ClipName() == name; });
}

void SoundManager::StopAllLoopSe() {
    for (Channel& channel : seChannels) {
        if (channel.Looping()) {
            channel.StopImmediately();
        }
    }
}

void SoundManager::StopAllSe() {
    for (Channel& channel : seChannels) {
        channel.StopImmediately();
    }
}

// An inaudible track is dropped before ChangeBgm, so the current music plays on.
void SoundManager::PlayBgm(const std::string& name, float volume, bool loop, float fadeOutDuration,
                           float fadeInDuration, float overlapDuration, bool ignoreSame) {
    if (!Audible(volume, bgmVolume)) {
        return;
    }
    ChangeBgm(name, volume, loop, fadeOutDuration, fadeInDuration, overlapDuration, ignoreSame);
}

void SoundManager::ReserveBgm(const std::string& name, float volume, bool loop, float fadeInDuration,
                              bool ignoreSame) {
    if (!Audible(volume, bgmVolume)) {
        return;
    }
    ChangeBgm(name, volume, loop, 0.0f, fadeInDuration, OverlapDurationUntilEnd, ignoreSame);
}

void SoundManager::StopBgm(float fadeDuration) {
    // No name means no new track is requested; ignoreSame is off so that a current channel without
    // a clip name does not count as a match and end the change early.
    ChangeBgm(std::nullopt, 0.0f, false, fadeDuration, 0.0f, 0.0f, false);
}

// Only the music gets the half-second fade; effects are cut at once either way.
void SoundManager::StopAll(bool immediately) {
    StopBgm(immediately ? 0.0f : 0.5f);
    StopAllSe();
}

// The new track goes to the next channel and starts after the current one's fade-out minus the overlap:
// overlap = fade-out cross-fades, 0 plays back to back, a negative overlap leaves a gap.
void SoundManager::ChangeBgm(const std::optional<std::string>& name, float volume, bool loop, float fadeOut,
                             float fadeIn, float overlap, bool ignoreSame) {
    Channel& current = CurrentBgmChannel();
    if (ignoreSame && name == current.ClipName()) {
        return;
    }
    // Only negative infinity meets this test. Both durations are zeroed because fadeOut - overlap
    // would otherwise be an infinite delay; the new track is requested paused instead and
    // ManualUpdate releases it.
    if (overlap <= OverlapDurationUntilEnd) {
        bgmReserved = true;
        overlap = 0.0f;
        fadeOut = 0.0f;
    } else {
        bgmReserved = false;
        if (current.Busy()) {
            current.Stop(fadeOut, silenceDb);
        } else {
            // With nothing to fade out there is nothing to wait for or overlap, but a gap is kept:
            // an overlap of 0.5 becomes 0 and starts at once, while -1 still delays by one second.
            fadeOut = 0.0f;
            overlap = std::min(overlap, 0.0f);
        }
    }
    if (name && !name->empty()) {
        Channel& next = bgmChannels[static_cast<size_t>(nextBgmChannelIndex)];
        // A fade-out of 0.5 with an overlap of 0.2 gives a delay of 0.3 seconds.
        next.RequestPlay(clipManager->Load(*name), volume, bgmVolume + masterVolume, loop, 1.0f,
                         fadeOut - overlap, fadeIn, bgmReserved, silenceDb);
    }
    // The channel just used becomes the current one, which BgmName, BgmLooping and the next change
    // look at.
    nextBgmChannelIndex = 1 - nextBgmChannelIndex;
}

// Both channels count, since the earlier track may still be sounding while the new one waits.
bool SoundManager::BgmPlaying() const {
    return std::any_of(bgmChannels.begin(), bgmChannels.end(),
                       [](const Channel& channel) { return channel.Playing; });
}

bool SoundManager::BgmLooping() const {
    return CurrentBgmChannel().Playing && CurrentBgmChannel().Looping();
}

std::optional<std::string> SoundManager::BgmName() const {
    return CurrentBgmChannel().ClipName();
}

bool SoundManager::IsClipLoading(const std::string& name) const {
    return clipManager->IsLoading(name);
}

bool SoundManager::IsAnyClipLoading(const std::vector<std::string>& names) const {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& name) { return IsClipLoading(name); });
}

void SoundManager::ManualUpdate(float deltaTime) {
    // Loading goes first so that the channels see a clip that finishes in this update.
    clipManager->ManualUpdate(deltaTime);
    for (Channel& channel : seChannels) {
        channel.ManualUpdate(deltaTime, masterVolume + seVolume, silenceDb);
    }
    // Advanced before the music channels, so they get this update's offset: master -3, music -5
    // and a 6 dB duck give -14.
    ducking.Advance(deltaTime);
    for (Channel& channel : bgmChannels) {
        channel.ManualUpdate(deltaTime, masterVolume + bgmVolume + ducking.offset(), silenceDb);
    }
    // Since ChangeBgm flipped the index, it points at the older track here. Once that channel is
    // no longer busy, the reserved one is let go; the check follows the channel updates so that an
    // end they notice counts at once.
    if (bgmReserved && !bgmChannels[static_cast<size_t>(nextBgmChannelIndex)].Busy()) {
        bgmChannels[static_cast<size_t>(1 - nextBgmChannelIndex)].EndPause();
        bgmReserved = false;
    }
}

void SoundManager::UnloadUnused() {
    clipManager->UnloadUnused();
}

}  // namespace Pelto
