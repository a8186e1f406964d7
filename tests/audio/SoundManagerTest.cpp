/*
 * Drives the sound manager through its public calls and then reads its channels, clip cache and
 * audio sources to see what each call did. A request claims a channel at once, its clip loads
 * asynchronously, and a later update starts, fades or frees that channel, so most cases issue a
 * request, call Frame to finish the loads and run one update, then call Advance to move sound
 * time. Effects share four channels and music alternates between two, while both take their clips
 * from one cache that counts the holds on them. Levels are offsets in decibels that add up and
 * become a linear gain at the source. The later suites cover the cache's limits and the styled
 * effects that duck the music.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "SoundFiles.h"
#include "SoundManagerFixture.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Time.h"

using Pelto::SoundManager;
using std::optional;
using std::string;

namespace {

using Names = std::vector<optional<string>>;

// The gain is 10 to the power of decibels over 20, so -20 dB gives 0.1 and the -80 dB floor gives
// 1e-4. Zero and negative gains have no logarithm and map to the lowest finite float, which stays
// usable in sums where minus infinity could turn into NaN.
TEST(DecibelTest, ConversionsBothWays) {
    EXPECT_EQ(SoundManager::ToDecibel(0.0f), -3.4028235e38f);
    EXPECT_EQ(SoundManager::ToDecibel(-1.0f), -3.4028235e38f);
    EXPECT_FLOAT_EQ(SoundManager::ToDecibel(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(SoundManager::ToDecibel(0.1f), -20.0f);
    EXPECT_FLOAT_EQ(SoundManager::FromDecibel(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(SoundManager::FromDecibel(-20.0f), 0.1f);
    EXPECT_FLOAT_EQ(SoundManager::FromDecibel(-80.0f), 1e-4f);
}

// A manager with four effect channels and a set of five-second clips. That length outlasts the
// sound time these tests advance, so a channel that falls idle was stopped and did not just run
// out. Tests needing other lengths write their own clips.
class SoundManagerTest : public SoundManagerFixture {
protected:
    void SetUp() override {
        SoundManagerFixture::SetUp();
        for (const char* name : {"se_kick", "a", "b", "c", "d", "e", "music1", "music2"}) {
            WriteClip(name, 5.0);
        }
        CreateManager();
    }
};

// The channel objects are children of the manager's own object and are found by name, with
// SeChannel3 standing for the last of the four. Destroying the object must also clear Instance, or
// callers would keep a pointer to a dead manager.
TEST_F(SoundManagerTest, WakingCreatesNamedChannelObjectsAndTheInstance) {
    EXPECT_EQ(SoundManager::Instance, manager);
    ASSERT_EQ(manager->bgmChannels.size(), 2u);
    ASSERT_EQ(manager->seChannels.size(), 4u);
    engine::Transform* root = manager->transform();
    for (const char* name : {"BgmChannel0", "BgmChannel1", "SeChannel0", "SeChannel3"}) {
        engine::Transform* child = root->Find(name);
        ASSERT_NE(child, nullptr) << name;
        EXPECT_NE(child->gameObject()->GetComponent<engine::AudioSource>(), nullptr) << name;
    }
    engine::Object::DestroyImmediate(manager->gameObject());
    EXPECT_EQ(SoundManager::Instance, nullptr);
}

// A channel is busy from the request on but playing only after the load, so a second effect
// requested in between can't take it for idle. The one reference is the channel's hold, which
// keeps the clip in the cache.
TEST_F(SoundManagerTest, EffectPlaysOnceItsClipHasLoaded) {
    manager->PlaySe("se_kick");
    EXPECT_TRUE(manager->IsClipLoading("se_kick"));
    EXPECT_TRUE(manager->seChannels[0].Busy());
    EXPECT_FALSE(manager->seChannels[0].Playing);
    Frame();
    EXPECT_FALSE(manager->IsClipLoading("se_kick"));
    EXPECT_TRUE(manager->seChannels[0].Playing);
    EXPECT_TRUE(manager->seChannels[0].source->isPlaying());
    EXPECT_EQ(manager->seChannels[0].Clip->referenceCount, 1);
}

// Estimated ends come from the clip lengths; the fifth effect cuts off the earliest, lowest index first.
TEST_F(SoundManagerTest, FifthEffectCutsTheChannelEndingFirst) {
    WriteClip("long", 3.0);
    WriteClip("short", 1.0);
    WriteClip("middle", 2.0);
    Preload({"long", "short", "middle"});
    for (const char* name : {"long", "short", "middle", "short"}) {
        // The last false lets a name sound twice, so the second "short" gets a channel of its own
        // and all four are taken. Their estimated ends are about 3, 1, 2 and 1 s away; channels 1
        // and 3 tie, and "e" replaces channel 1.
        manager->PlaySe(name, 0.0f, false, false);
    }
    manager->PlaySe("e");
    EXPECT_EQ(SeClipNames(), (Names{"long", "e", "middle", "short"}));
}

TEST_F(SoundManagerTest, SameNameIsStoppedAndReusedBeforeAnIdleChannel) {
    Preload({"a", "b", "se_kick"});
    for (const char* name : {"a", "b", "se_kick"}) {
        manager->PlaySe(name);
    }
    // Channel 0 is now free, yet the repeated kick must go back to channel 2, where it was
    // sounding. Taking the idle channel would leave two copies running.
    manager->seChannels[0].StopImmediately();
    manager->PlaySe("se_kick");
    EXPECT_EQ(SeClipNames(), (Names{std::nullopt, "b", "se_kick", std::nullopt}));
    EXPECT_EQ(manager->clipManager->clips.at("se_kick")->referenceCount, 1) << "the old hold was released";
}

TEST_F(SoundManagerTest, LoopingEffectIsNeverCutWhileAnotherBusyChannelEnds) {
    Preload({"a", "b", "c", "d"});
    manager->PlaySe("a", 0.0f, true);
    for (const char* name : {"b", "c", "d"}) {
        manager->PlaySe(name);
    }
    // Moving the clock makes b, c and d overdue by the same amount, as their clips are equally
    // long. The tie goes to the lowest index, channel 1, and the loop in channel 0 is passed over.
    engine::Time::realtimeSinceStartup += 10.0;  // every one-shot is overdue, the loop never is
    manager->PlaySe("e");
    EXPECT_EQ(SeClipNames(), (Names{"a", "e", "c", "d"}));
}

TEST_F(SoundManagerTest, AllChannelsLoopingPlaysNothingNew) {
    Preload({"a", "b", "c", "d"});
    for (const char* name : {"a", "b", "c", "d"}) {
        manager->PlaySe(name, 0.0f, true);
    }
    // With only loops to choose from, the new request is dropped and no loop is cut.
    manager->PlaySe("e");
    EXPECT_EQ(SeClipNames(), (Names{"a", "b", "c", "d"}));
    EXPECT_FALSE(manager->SePlaying("e"));
    manager->StopAllLoopSe();
    // StopAllLoopSe frees the channels at once; no update runs between the call and this check.
    EXPECT_EQ(SeClipNames(), (Names(4, std::nullopt)));
}

TEST_F(SoundManagerTest, EffectStillLoadingCountsAsEndingWhenRequested) {
    Preload({"a", "b", "d"});
    manager->PlaySe("a");
    manager->PlaySe("b");
    manager->PlaySe("c");  // not loaded yet: length 0
    manager->PlaySe("d");
    // The estimated end of "c" is its request time plus 0, while the others end five seconds after
    // theirs. So channel 2 is the earliest and gives way to "e".
    manager->PlaySe("e");
    EXPECT_EQ(SeClipNames(), (Names{"a", "b", "e", "d"}));
}

TEST_F(SoundManagerTest, SilentOrMutedRequestsAreDropped) {
    struct Case {
        float master, se, volume;
        bool muted;
    };
    // The first two sums are -40 - 30 - 10 = -80 and 0 + 0 - 80 = -80, so reaching the floor
    // exactly already counts as silent. The third is at full level and is dropped by the mute
    // alone.
    for (const Case& c : {Case{-40, -30, -10, false}, Case{0, 0, -80, false}, Case{0, 0, 0, true}}) {
        manager->masterVolume = c.master;
        manager->seVolume = c.se;
        manager->muted = c.muted;
        manager->PlaySe("a", c.volume);
        EXPECT_FALSE(manager->SePlaying("a")) << c.master << " " << c.se << " " << c.volume << " " << c.muted;
        EXPECT_EQ(manager->clipManager->Count(), 0) << "nothing was even loaded";
    }
}

// -6 for the master, -4 for effects and -10 for this play make -20 dB, a gain of 0.1 at the
// source.
TEST_F(SoundManagerTest, EffectVolumeIsTheSumOfItsOffsets) {
    manager->masterVolume = -6.0f;
    manager->seVolume = -4.0f;
    manager->PlaySe("a", -10.0f);
    Frame();
    Advance(0.1f);
    EXPECT_NEAR(manager->seChannels[0].source->volume(), SoundManager::FromDecibel(-20.0f), 1e-6f);
}

TEST_F(SoundManagerTest, StopSeFadesOutAndFreesTheChannel) {
    manager->PlaySe("a");
    Frame();
    manager->StopSe("a", 0.5f);
    Advance(0.25f);
    EXPECT_TRUE(manager->seChannels[0].Playing);
    // Halfway through, a straight line in decibels from 0 to -80 stands at -40, so the -30 limit
    // leaves room for the size of the update steps.
    EXPECT_LT(manager->seChannels[0].fadedVolume, -30.0f);
    Advance(0.3f);
    EXPECT_FALSE(manager->seChannels[0].Busy());
    EXPECT_FALSE(manager->SePlaying("a"));
}

// An instant stop waits for an update that moves time; a zero step must neither stop nor spoil the level.
TEST_F(SoundManagerTest, InstantStopWaitsForAPositiveStep) {
    manager->PlaySe("a");
    Frame();
    manager->StopSe("a");
    Frame(0.0f);
    // A reference, not a copy, so the checks after each Frame see the channel as it is then.
    const SoundManager::Channel& channel = manager->seChannels[0];
    EXPECT_TRUE(channel.Playing);
    // The zero step must leave the level at 0 dB and the gain at 1. Only the 0.01 s step further
    // down frees the channel.
    EXPECT_FLOAT_EQ(channel.fadedVolume, 0.0f);
    EXPECT_FLOAT_EQ(channel.source->volume(), 1.0f);
    Frame(0.01f);
    EXPECT_FALSE(channel.Busy());
}

TEST_F(SoundManagerTest, DelayedEffectStartsOnceItsDelayHasPassed) {
    Preload({"a"});
    // The last argument is the delay in seconds. Steps of 0.125 are exact in binary, so four of
    // them add up to exactly 0.5 and rounding can't shift the start by one update.
    manager->PlaySe("a", 0.0f, false, true, 1.0f, 0.5f);
    const SoundManager::Channel& channel = manager->seChannels[0];
    Advance(0.5f, 0.125f);
    EXPECT_FALSE(channel.Playing) << "the update that uses up the delay does not start it yet";
    EXPECT_TRUE(channel.Busy());
    Frame(0.125f);
    EXPECT_TRUE(channel.Playing);
}

TEST_F(SoundManagerTest, MasterVolumeChangeReachesPlayingSounds) {
    manager->PlaySe("a", 0.0f, true);
    manager->PlayBgm("music1", -6.0f);
    Frame();
    // The change is made while both sounds play and reaches their sources with the next update.
    // The music keeps its own offset, -6 - 14 = -20 dB, while the effect had none and lands on
    // -14.
    manager->SetMasterVolume(-14.0f);
    Frame(0.01f);
    EXPECT_NEAR(manager->seChannels[0].source->volume(), SoundManager::FromDecibel(-14.0f), 1e-6f);
    EXPECT_NEAR(manager->bgmChannels[0].source->volume(), SoundManager::FromDecibel(-20.0f), 1e-6f);
}

// The fade is linear in decibels: from -80 to -6 is 74 dB in one second, so half a second in the
// level is -80 + 37 = -43. The last half second shows that it stops at its target instead of
// rising on.
TEST_F(SoundManagerTest, FadeInRisesFromTheFloorToItsLevelInOneSecond) {
    manager->PlayBgm("music1", -6.0f, true, 0.5f, 1.0f);
    Frame();
    const SoundManager::Channel& channel = manager->bgmChannels[0];
    EXPECT_FLOAT_EQ(channel.fadedVolume, -80.0f);
    Advance(0.5f);
    EXPECT_NEAR(channel.fadedVolume, -43.0f, 0.01f);
    Advance(0.5f);
    EXPECT_NEAR(channel.fadedVolume, -6.0f, 0.01f);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(channel.fadedVolume, -6.0f);
    EXPECT_NEAR(channel.source->volume(), SoundManager::FromDecibel(-6.0f), 1e-6f);
}

TEST_F(SoundManagerTest, SameTrackIsIgnoredUnlessAskedToRestart) {
    manager->PlayBgm("music1");
    Frame();
    EXPECT_EQ(manager->BgmName(), "music1");
    manager->PlayBgm("music1");
    // The first play took channel 0 and moved the index on to 1. It would have moved again if the
    // repeated request had claimed a channel.
    EXPECT_EQ(manager->nextBgmChannelIndex, 1) << "ignored";
    // The final false asks for a restart: the track then fades out in one channel and starts anew
    // in the other, with a delay of 0.5 - 0 = 0.5 s, the fade-out minus the overlap.
    manager->PlayBgm("music1", 0.0f, true, 0.5f, 0.0f, 0.0f, false);
    EXPECT_EQ(manager->bgmChannels[1].ClipName(), "music1");
    EXPECT_FLOAT_EQ(manager->bgmChannels[1].delay, 0.5f) << "after the old one's fade-out";
}

// Times in seconds, where startsAfter is fadeOut minus overlap: 2 - 2 = 0, 2 - 0 = 2 and 1 - (-1)
// = 2. A negative overlap is therefore a pause between the tracks.
struct ChangeCase {
    float fadeOut;
    float overlap;
    float startsAfter;
};

class MusicChangeTest : public SoundManagerTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(MusicChangeTest, NewTrackStartsAfterFadeOutMinusOverlap) {
    const ChangeCase c = GetParam();
    manager->PlayBgm("music1");
    Frame();
    manager->PlayBgm("music2", 0.0f, true, c.fadeOut, 0.0f, c.overlap);
    Frame();
    SoundManager::Channel& old = manager->bgmChannels[0];
    SoundManager::Channel& next = manager->bgmChannels[1];
    EXPECT_EQ(manager->BgmName(), "music2");
    EXPECT_LT(old.fadeSpeed, 0.0f) << "the old track fades";
    // The start is bracketed from 0.1 s before to 0.1 s after its due time, which leaves room for
    // the update step. With no wait due, the Frame above has already started the track.
    if (c.startsAfter > 0.0f) {
        Advance(c.startsAfter - 0.1f);
        EXPECT_FALSE(next.Playing);
        Advance(0.2f);
    }
    EXPECT_TRUE(next.Playing);
    Advance(c.fadeOut + 0.1f);
    EXPECT_FALSE(old.Busy()) << "the old track is gone after its fade-out";
}

INSTANTIATE_TEST_SUITE_P(Timings, MusicChangeTest,
                         testing::Values(ChangeCase{2.0f, 2.0f, 0.0f},    // cross-fade
                                         ChangeCase{2.0f, 0.0f, 2.0f},    // back to back
                                         ChangeCase{1.0f, -1.0f, 2.0f}),  // a second of silence between
                         [](const testing::TestParamInfo<ChangeCase>& info) {
                             // The sign of the overlap alone tells the three cases apart, and
                             // gtest needs a different name for each.
                             return info.param.overlap > 0 ? "CrossFade"
                                                           : (info.param.overlap == 0 ? "BackToBack" : "Gap");
                         });

TEST_F(SoundManagerTest, FirstTrackStartsAtOnceWhateverTheOverlap) {
    // The third argument is the loop flag that BgmLooping reports. Nothing is playing before this
    // call, so there is no fade-out to wait for.
    manager->PlayBgm("music1", 0.0f, true, 2.0f, 0.0f, 2.0f);
    Frame();
    EXPECT_TRUE(manager->bgmChannels[0].Playing);
    EXPECT_TRUE(manager->BgmPlaying());
    EXPECT_TRUE(manager->BgmLooping());
}

TEST_F(SoundManagerTest, StopBgmFadesTheMusicOut) {
    manager->PlayBgm("music1");
    Frame();
    manager->StopBgm(0.5f);
    // The name is gone as soon as the stop is requested, although the track is still fading. It
    // has stopped sounding once the half second has passed.
    EXPECT_EQ(manager->BgmName(), std::nullopt);
    Advance(0.6f);
    EXPECT_FALSE(manager->BgmPlaying());
}

// The reserved track waits, paused, until the non-looping current one has really ended.
TEST_F(SoundManagerTest, ReservedTrackStartsOnTheUpdateAfterTheCurrentOneEnds) {
    using namespace std::chrono_literals;
    // The jingle is short because its end comes from real playback, which Advance alone can't
    // hurry.
    WriteClip("jingle", 0.3);
    manager->PlayBgm("jingle", 0.0f, false);
    Frame();
    manager->ReserveBgm("music1");
    SoundManager::Channel& current = manager->bgmChannels[0];
    SoundManager::Channel& reserved = manager->bgmChannels[1];
    EXPECT_TRUE(reserved.paused);
    EXPECT_EQ(current.fadeSpeed, 0.0f) << "the current track is not faded";
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    // Each turn sleeps 10 ms and gives the manager the same 0.01 s, so sound time roughly follows
    // the output. The deadline turns a track that never ends into a failure instead of a hang.
    while (current.Busy() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);  // the null output plays in real time
        Frame(0.01f);
    }
    ASSERT_FALSE(current.Busy()) << "the jingle never ended";
    EXPECT_FALSE(reserved.paused);
    EXPECT_FALSE(reserved.Playing) << "starts on the next update";
    Frame(0.01f);
    EXPECT_TRUE(reserved.Playing);
    EXPECT_EQ(manager->BgmName(), "music1");
}

TEST_F(SoundManagerTest, MissingClipIsLoggedOnceAndLaterRequestsFailAtOnce) {
    manager->PlaySe("nothing");
    Frame();
    ASSERT_EQ(LoggedExceptions().size(), 1u);
    EXPECT_THAT(LoggedExceptions()[0], testing::EndsWith("can't load asset name=nothing"));
    EXPECT_FALSE(manager->seChannels[0].Busy()) << "the channel stops requesting";
    // The failed clip is remembered, so these two requests, one for an effect and one for music,
    // find the failure and give up without loading or logging again.
    manager->PlaySe("nothing");
    manager->PlayBgm("nothing");
    Frame();
    EXPECT_EQ(LoggedExceptions().size(), 1u) << "no second load";
    for (const auto& channel : manager->seChannels) {
        EXPECT_FALSE(channel.Busy());
    }
    EXPECT_FALSE(manager->BgmPlaying());
}

// The load itself succeeds here but yields a text asset. The manager has to check the type and
// free the channel, just as it does after a failed load.
TEST_F(SoundManagerTest, ResourceOfAnotherTypeIsLogged) {
    WriteText("notes", "not a sound");
    manager->PlaySe("notes");
    Frame();
    ASSERT_EQ(LoggedExceptions().size(), 1u);
    EXPECT_THAT(LoggedExceptions()[0], testing::EndsWith("the asset is not AudioClip type=TextAsset"));
    EXPECT_FALSE(manager->seChannels[0].Busy());
}

TEST_F(SoundManagerTest, BrokenClipIsLoggedAndItsRequestNamesTheFile) {
    std::ofstream(content / "Sounds" / "broken.ogg") << "not a sound";
    manager->PlaySe("broken");
    Frame();
    ASSERT_EQ(LoggedExceptions().size(), 1u);
    EXPECT_THAT(LoggedExceptions()[0], testing::EndsWith("can't load asset name=broken"));
    // The failed clip stays in the cache together with its request, and that is where the reason
    // can be read: the log line gives only the asset's name, the request's error the file. The
    // assertion guards the at() below, which would throw for an absent key.
    ASSERT_EQ(manager->clipManager->clips.count("broken"), 1u);
    const auto& clip = manager->clipManager->clips.at("broken");
    ASSERT_TRUE(clip->loadRequest);
    EXPECT_THAT(clip->loadRequest->error(), testing::HasSubstr("broken.ogg"));
    EXPECT_FALSE(manager->seChannels[0].Busy());
}

// The music's decode is the slowest part of a level's start: it must not hold up a frame.
TEST_F(SoundManagerTest, OggMusicIsDecodedOffTheMainThread) {
    soundfiles::WriteSine(content / "Sounds" / "theme.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, 1.0);
    // A default id belongs to no thread, so it doubles as the sign that the observer never saw the
    // music load.
    std::thread::id decodedOn;
    // The observer runs on whichever thread does the loading and writes to a local through a
    // reference. Frame finishes the load before the id is read, and the observer is removed before
    // that local goes away.
    engine::Resources::ObserveLoads([&](const std::string& path) {
        if (path == "Sounds/theme")
            decodedOn = std::this_thread::get_id();
    });
    manager->PlayBgm("theme");
    Frame();
    engine::Resources::ObserveLoads(nullptr);
    EXPECT_NE(decodedOn, std::thread::id()) << "no load of the music was seen";
    EXPECT_NE(decodedOn, std::this_thread::get_id());
    EXPECT_TRUE(manager->BgmPlaying());
    EXPECT_NEAR(manager->clipManager->GetClipLength("theme"), 1.0f, 1e-3f);
}

TEST_F(SoundManagerTest, StopAllSilencesEverything) {
    manager->PlayBgm("music1");
    manager->PlaySe("a", 0.0f, true);
    Frame();
    // One step of 0.02 s has to be enough to end both the music and a looping effect, which would
    // not end by itself.
    manager->StopAll(true);
    Frame(0.02f);
    EXPECT_FALSE(manager->BgmPlaying());
    EXPECT_FALSE(manager->SePlaying("a"));
}

// Writes 33 clips, one more than the 32 the cache keeps, so loading them all forces exactly one
// out.
class ClipCacheTest : public SoundManagerFixture {
protected:
    void SetUp() override {
        SoundManagerFixture::SetUp();
        for (int i = 0; i < 33; ++i) {
            names.push_back(fmt::format("clip{:02}", i));
            WriteClip(names.back(), 0.05);
        }
        CreateManager();
    }
    std::vector<string> names;
};

TEST_F(ClipCacheTest, OldestUnreferencedClipGoesAtThirtyThree) {
    Preload(names);
    // No channel holds any of the clips, so age alone decides, and clip00 was requested first.
    EXPECT_EQ(manager->clipManager->Count(), 32);
    EXPECT_EQ(manager->clipManager->clips.count("clip00"), 0u);
    EXPECT_EQ(manager->clipManager->clips.count("clip01"), 1u);
}

TEST_F(ClipCacheTest, ReferencedAndRecentlyRequestedClipsStay) {
    manager->PlaySe("clip00", 0.0f, true);  // held by a channel
    Preload(std::vector<string>(names.begin() + 1, names.end()));
    manager->clipManager->Load("clip01");  // asked for again: now the most recent
    Preload({"extra"});                    // fails to load, but counts in the cache
    // Two clips have to go. The hold protects clip00 and the new request protects clip01, so
    // clip02 and clip03 are the oldest left. What stays is clip00, clip01, clip04 to clip32 and
    // "extra": 1 + 1 + 29 + 1 = 32.
    EXPECT_EQ(manager->clipManager->clips.count("clip00"), 1u);
    EXPECT_EQ(manager->clipManager->clips.count("clip01"), 1u);
    EXPECT_EQ(manager->clipManager->clips.count("clip02"), 0u);
    EXPECT_EQ(manager->clipManager->clips.count("clip03"), 0u);
    EXPECT_EQ(manager->clipManager->Count(), 32);
}

// The limit given to the cache and the number of clips left after an update; a negative limit acts
// like zero.
struct CacheSizeCase {
    int cacheSize;
    int kept;
};

class CacheSizeTest : public SoundManagerFixture, public testing::WithParamInterface<CacheSizeCase> {};

// Three loaded, unreferenced clips against caches too small for them, down to sizes below zero.
TEST_P(CacheSizeTest, UnreferencedClipsBeyondTheSizeGo) {
    for (const char* name : {"a", "b", "c"}) {
        WriteClip(name, 0.05);
    }
    // A clip manager of its own, without channels, so nothing holds the clips and the limit alone
    // decides which stay.
    Pelto::ClipManager clips("Sounds", GetParam().cacheSize);
    for (const char* name : {"a", "b", "c"}) {
        clips.Load(name);
    }
    // The loads have to end first so that the update judges loaded clips and not pending ones.
    engine::Resources::WaitForPendingLoads();
    clips.ManualUpdate(0.0f);
    EXPECT_EQ(clips.Count(), GetParam().kept);
    EXPECT_EQ(clips.clips.count("c"), GetParam().kept > 0 ? 1u : 0u) << "the newest stays longest";
    clips.Dispose();
}

INSTANTIATE_TEST_SUITE_P(Sizes, CacheSizeTest,
                         testing::Values(CacheSizeCase{1, 1}, CacheSizeCase{0, 0}, CacheSizeCase{-1, 0}),
                         [](const testing::TestParamInfo<CacheSizeCase>& info) {
                             // Test names can't contain a minus sign, so the negative size is
                             // spelled as a word.
                             return info.param.cacheSize < 0 ? "Negative"
                                                             : fmt::format("Of{}", info.param.cacheSize);
                         });

TEST_F(ClipCacheTest, UnloadingDropsOnlyUnheldClips) {
    manager->PlaySe("clip00", 0.0f, true);
    Preload({"clip01", "clip02"});
    EXPECT_FLOAT_EQ(manager->clipManager->GetClipLength("clip01"), 0.05f);
    manager->UnloadUnused();
    // Only the looping clip00 is left, since its channel holds it.
    EXPECT_EQ(manager->clipManager->Count(), 1);
    manager->StopAllSe();
    // The channel's hold is gone, so one is taken by hand; a single TryUnload is then enough to
    // empty the cache. An absent clip has length 0.
    manager->clipManager->Load("clip00")->Refer();
    manager->clipManager->TryUnload("clip00");
    EXPECT_EQ(manager->clipManager->Count(), 0);
    EXPECT_EQ(manager->clipManager->GetClipLength("clip00"), 0.0f);
}

}  // namespace

// A styled effect name: one of its variants per play, never the same twice running, a play stops
// the variant still sounding (stopSame), and the music ducks under it, then comes back.
class SoundManagerStyleTest : public SoundManagerTest {
protected:
    // The style can be set only after the base SetUp, which creates the manager. It gives the name
    // "hit" three variants, lowers the music by 9 dB and holds it there for 0.4 s.
    void SetUp() override {
        SoundManagerTest::SetUp();
        manager->seStyles = {{"hit", {"a", "b", "c"}, 9.0f, 0.4f}};
    }
};

TEST_F(SoundManagerStyleTest, EachPlayPicksAnotherVariant) {
    Preload({"a", "b", "c"});
    std::string last;
    std::set<std::string> heard;
    // Thirty plays make a missed variant very unlikely: with an even choice between the two
    // allowed each time, the third would stay out about once in 2 to the 28th runs.
    for (int i = 0; i < 30; ++i) {
        manager->PlaySe("hit");
        const std::string picked = manager->LastVariant();
        EXPECT_NE(picked, last) << "play " << i;
        heard.insert(picked);
        last = picked;
        // The play before has been stopped: one channel holds a variant at any time.
        int holding = 0;
        for (const auto& name : SeClipNames())
            holding += name && *name == picked ? 1 : 0;
        EXPECT_EQ(holding, 1);
        EXPECT_FALSE(manager->SePlaying("hit")) << "channels hold the variant's name";
    }
    EXPECT_EQ(heard, (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(SoundManagerStyleTest, TheMusicDucksUnderAStyledEffectThenComesBack) {
    manager->PlayBgm("music1", -6.0f);
    Frame();
    Frame(0.01f);
    // Reads the gain back from the source, so it includes the ducking on top of the track's own
    // level.
    auto music = [&] { return SoundManager::ToDecibel(manager->bgmChannels[0].source->volume()); };
    EXPECT_NEAR(music(), -6.0f, 1e-3f);
    manager->PlaySe("hit");
    Frame(0.01f);
    EXPECT_NEAR(music(), -15.0f, 1e-3f) << "down at once";
    // This reaches 0.36 s after the duck, still within the 0.4 s hold, at -6 - 9 = -15 dB. The
    // next advance ends at 0.76 s, past the hold and the quarter second of recovery, which is over
    // by 0.65 s.
    Advance(0.35f, 0.01f);
    EXPECT_NEAR(music(), -15.0f, 1e-3f) << "held";
    Advance(0.4f, 0.01f);
    EXPECT_NEAR(music(), -6.0f, 1e-3f) << "back within a quarter second after the hold";
    // "a" is also one of the style's variants, but ducking belongs to the styled name, so asking
    // for the clip directly doesn't trigger it.
    manager->PlaySe("a");
    Frame(0.01f);
    EXPECT_NEAR(music(), -6.0f, 1e-3f) << "a plain effect leaves the music alone";
}
