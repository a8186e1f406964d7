// What the voices tell their listener: the record a replay video's sound is mixed from.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "engine/audio/VoiceEvents.h"

namespace {

// Listens from construction to destruction and keeps the events in the order they arrive. Clearing
// the listener at the end matters: the voice in the test outlives this object and could otherwise
// call into a dead one.
struct Heard : engine::VoiceListener {
    std::vector<engine::VoiceEvent> events;
    void OnVoiceEvent(const engine::VoiceEvent& event) override { events.push_back(event); }
    Heard() { engine::SetVoiceListener(this); }
    ~Heard() override { engine::SetVoiceListener(nullptr); }
};

std::shared_ptr<engine::AudioClip> ShortClip() {
    std::vector<std::int16_t> samples(2205, 1000);  // 50 ms
    return engine::AudioClip::FromSamples("short", 1, 44100, samples);
}

// Gives up after 200 waits of 10 ms, about 2 s, so a voice that never ends fails the test rather
// than hanging it.
bool WaitUntilSilent(const engine::AudioVoice& voice) {
    for (int i = 0; i < 200 && voice.isPlaying(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !voice.isPlaying();
}

using Kind = engine::VoiceEvent::Kind;

}  // namespace

TEST(VoiceEvents, PlaysChangesAndCutsAreToldButASoundThatEndsByItselfIsNot) {
    auto clip = ShortClip();
    engine::AudioVoice voice;
    voice.setClip(clip);
    Heard heard;
    voice.setVolume(0.5f);  // before the play: told, with nothing sounding yet
    voice.Play();
    voice.setPitch(1.5f);
    ASSERT_TRUE(WaitUntilSilent(voice));
    voice.Stop();  // after its end: nothing to cut
    // Cut at once, while the 50 ms clip still sounds; a Stop after its end would not be told.
    voice.Play();
    voice.Stop();

    std::vector<Kind> kinds;
    for (const auto& event : heard.events)
        kinds.push_back(event.kind);
    // The Stop after the natural end leaves no entry, so the second Play follows Pitch directly.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Volume, Kind::Play, Kind::Pitch, Kind::Play, Kind::Stop}));
    const engine::VoiceEvent& play = heard.events[1];
    EXPECT_EQ(play.voice, voice.id());
    EXPECT_EQ(play.samples.interleaved, clip->pcm().interleaved) << "the clip's own samples, not a copy";
    EXPECT_EQ(play.samples.frequency, 44100);
    EXPECT_FLOAT_EQ(play.volume, 0.5f);
    EXPECT_FLOAT_EQ(heard.events[2].pitch, 1.5f);
}

TEST(VoiceEvents, WhatSoundsAlreadyIsListedFromWhereItHasGotTo) {
    std::vector<std::int16_t> samples(44100 * 2, 1000);  // 2 s: still playing when asked
    auto clip = engine::AudioClip::FromSamples("long", 1, 44100, samples);
    // One voice never plays, so a list of exactly one shows that only the sounding voice is
    // included.
    engine::AudioVoice silent, playing;
    playing.setClip(clip);
    playing.setLoop(true);
    playing.setTime(0.5f);
    playing.Play();
    std::vector<engine::VoiceEvent> sounding = engine::SoundingVoices();
    ASSERT_EQ(sounding.size(), 1u);
    EXPECT_EQ(sounding[0].voice, playing.id());
    EXPECT_EQ(sounding[0].kind, Kind::Play);
    EXPECT_TRUE(sounding[0].loop);
    // Playback starts at 0.5 s; the second of room above it allows for a slow machine between Play
    // and the question.
    EXPECT_GE(sounding[0].offset, 0.5f);
    EXPECT_LT(sounding[0].offset, 1.5f);
    playing.Stop();
    EXPECT_TRUE(engine::SoundingVoices().empty());
}
