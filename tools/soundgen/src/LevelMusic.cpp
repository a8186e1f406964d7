/*
 * Mixes the whole piece by adding one part after another into a single wrapping buffer that is
 * exactly 12 bars long. The Play functions choose pitches, times and levels, mostly from the chord
 * of the current bar, and hand each note or hit to an Add function that computes it sample by
 * sample. Positions start out in beats, become seconds, and turn into frames only when a sound is
 * written. Releases and echoes that run past the last bar land on the first one, which is what
 * closes the loop. Parts only ever add to the buffer, but the drum hits also share one noise
 * sequence, so their order shapes their sound.
 */
#include "soundgen/LevelMusic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "soundgen/KickDrum.h"
#include "soundgen/NoiseSource.h"

namespace soundgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kBeat = 0.5;  // seconds, 120 beats a minute
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 12;
constexpr double kBar = kBeat * kBeatsPerBar;
// 0.375 s, so the three echoes of a pluck come 0.375, 0.75 and 1.125 s after it.
constexpr double kEcho = 0.75 * kBeat;  // a dotted eighth
constexpr std::uint32_t kDrumSeed = 0xB16B00B5u;

// Equal temperament around A4: note 69 gives 440 Hz, and every 12 semitones double or halve it, so
// 57 gives 220 Hz.
double Hz(double midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

// Pitches are MIDI note numbers. The arpeggio picks from the notes by index, so their order, low
// to high, shapes its pattern.
struct Chord {
    int bass;
    std::array<int, 3> notes;
};

// Am, F, C, G, voiced close together so the pads glide rather than jump.
constexpr std::array<Chord, 4> kProgression = {{
    {45, {57, 60, 64}},
    {41, {57, 60, 65}},
    {48, {55, 60, 64}},
    {43, {55, 59, 62}},
}};

// Bars count from 0 and the four chords repeat, so the 12 bars go round three times; bar 5 takes
// entry 1, the F chord.
const Chord& ChordOfBar(int bar) {
    return kProgression[static_cast<size_t>(bar) % kProgression.size()];
}

// The start counts from the beginning of the track, not of the bar: beat 32 is the start of bar 8,
// counted from 0, at 16 s.
struct Note {
    double startBeat;
    double beats;
    int midi;
};

// The lead of the last four bars, in A minor pentatonic; its last G leads back into the first bar's Am.
constexpr std::array<Note, 16> kLead = {{
    {32.0, 1.0, 76},
    {33.0, 0.5, 74},
    {33.5, 0.5, 72},
    {34.0, 1.5, 69},
    {35.5, 0.5, 72},
    {36.0, 1.0, 72},
    {37.0, 1.0, 74},
    {38.0, 2.0, 69},
    {40.0, 1.0, 67},
    {41.0, 0.5, 69},
    {41.5, 0.5, 72},
    {42.0, 1.5, 76},
    {43.5, 0.5, 74},
    {44.0, 1.0, 74},
    {45.0, 1.0, 71},
    {46.0, 2.0, 67},
}};

// Attack, hold for `duration`, then release; time in seconds from the note's start.
double NoteEnvelope(double t, double attack, double duration, double release) {
    if (t < attack) {
        return t / attack;
    }
    // The duration includes the attack: a 0.2 s note with a 0.004 s attack holds from 0.004 s to
    // 0.2 s.
    if (t < duration) {
        return 1.0;
    }
    // With a duration of 0.2 and a release of 0.03, t = 0.215 gives 0.5. The clamp keeps a frame
    // beyond the release from turning negative and sounding again with its sign flipped.
    return std::max(0.0, 1.0 - (t - duration) / release);
}

void AddBassNote(StereoTrack& track, double start, double duration, double hz, double level) {
    constexpr double kRelease = 0.03;
    const auto first = track.FrameAt(start);
    // The release is counted in, so that the fade can reach zero before the loop stops; cutting at
    // the duration would click.
    const auto count = track.FrameAt(duration + kRelease);
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / track.sampleRate();
        const double phase = kTwoPi * hz * t;
        const double wave = std::sin(phase) + 0.35 * std::sin(2.0 * phase) + 0.12 * std::sin(3.0 * phase);
        // Falls from 1.0 at the onset towards 0.55, which gives the held note a plucked front.
        const double pluck = 0.55 + 0.45 * std::exp(-t / 0.08);
        track.Add(first + i, level * wave * pluck * NoteEnvelope(t, 0.004, duration, kRelease), 0.0);
    }
}

// A soft saw: a few harmonics falling off faster than a real saw's, so the pads stay in the background.
double SoftSaw(double phase) {
    // 1 / n^1.5 for the first six harmonics.
    constexpr std::array<double, 6> kWeights = {1.0, 0.353553, 0.19245, 0.125, 0.0894427, 0.0680414};
    // The weights add up to about 1.83, so the result can exceed 1 and a caller's level is not the
    // peak.
    double sum = 0.0;
    for (size_t n = 0; n < kWeights.size(); ++n) {
        sum += kWeights[n] * std::sin(static_cast<double>(n + 1) * phase);
    }
    return sum;
}

void AddPadNote(StereoTrack& track, double start, double duration, double hz, double level) {
    constexpr double kRelease = 0.6;
    constexpr double kDetuneCents = 7.0;
    // Each side is moved 7 cents the opposite way: 220 Hz becomes about 219.1 on the left and
    // 220.9 on the right, a slow beating of under 2 Hz.
    const double leftHz = hz * std::pow(2.0, -kDetuneCents / 1200.0);
    const double rightHz = hz * std::pow(2.0, kDetuneCents / 1200.0);
    const auto first = track.FrameAt(start);
    const auto count = track.FrameAt(duration + kRelease);
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / track.sampleRate();
        // The release lasts 0.6 s beyond the duration while the next chord rises over 0.3 s, so
        // consecutive bars blend into each other.
        const double envelope = level * NoteEnvelope(t, 0.3, duration, kRelease);
        const double left = SoftSaw(kTwoPi * leftHz * t);
        const double right = SoftSaw(kTwoPi * rightHz * t);
        // Each side keeps a fifth of the other's voice, which gives width without splitting the
        // two pitches completely.
        track.AddStereo(first + i, envelope * (0.8 * left + 0.2 * right),
                        envelope * (0.2 * left + 0.8 * right));
    }
}

// A short bell-like pluck, repeated by a ping-pong echo.
void AddPluck(StereoTrack& track, double start, double hz, double level) {
    constexpr double kLength = 0.35;
    constexpr int kEchoes = 3;
    constexpr double kFeedback = 0.35;
    const auto count = track.FrameAt(kLength);
    // Pass 0 is the pluck itself, in the centre; the echoes then go left, right, left at 0.35,
    // 0.1225 and about 0.043 of its level.
    for (int echo = 0; echo <= kEchoes; ++echo) {
        const auto first = track.FrameAt(start + echo * kEcho);
        const double echoLevel = level * std::pow(kFeedback, echo);
        const double pan = echo == 0 ? 0.0 : (echo % 2 == 1 ? -0.6 : 0.6);
        for (std::int64_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / track.sampleRate();
            const double phase = kTwoPi * hz * t;
            const double wave = std::sin(phase) + 0.2 * std::sin(3.0 * phase) * std::exp(-t / 0.03);
            // The 2 ms ramp avoids a step at the onset. By the cut at 0.35 s the decay has brought
            // the level down to about 2 %.
            const double envelope = std::min(1.0, t / 0.002) * std::exp(-t / 0.09);
            track.Add(first + i, echoLevel * wave * envelope, pan);
        }
    }
}

void AddLeadNote(StereoTrack& track, double start, double duration, double hz, double level) {
    constexpr double kRelease = 0.08;
    constexpr double kVibratoHz = 5.0;
    constexpr double kVibratoCents = 12.0;
    constexpr double kVibratoDelay = 0.15;
    const auto first = track.FrameAt(start);
    const auto count = track.FrameAt(duration + kRelease);
    double phase = 0.0;
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / track.sampleRate();
        const double depth = t > kVibratoDelay ? kVibratoCents : 0.0;
        const double bend = std::pow(2.0, depth * std::sin(kTwoPi * kVibratoHz * t) / 1200.0);
        // The phase is summed frame by frame because the frequency changes. When the vibrato sets
        // in after 0.15 s, only the slope changes; computing the phase as frequency times t would
        // make the wave jump.
        phase += kTwoPi * hz * bend / track.sampleRate();
        const double wave = std::sin(phase) + 0.25 * std::sin(2.0 * phase);
        // Starts at full level and settles towards 0.7.
        const double swell = 0.7 + 0.3 * std::exp(-t / 0.2);
        track.Add(first + i, level * wave * swell * NoteEnvelope(t, 0.015, duration, kRelease), 0.1);
    }
}

void AddSample(StereoTrack& track, double start, const std::vector<double>& samples, double level,
               double pan) {
    const auto first = track.FrameAt(start);
    for (size_t i = 0; i < samples.size(); ++i) {
        track.Add(first + static_cast<std::int64_t>(i), level * samples[i], pan);
    }
}

// Draws one noise value per frame from the shared source, so no two hits repeat the same rattle.
// Subtracting 0.6 of the previous value thins out the low end, which the 190 Hz tone fills.
void AddSnare(StereoTrack& track, double start, double level, NoiseSource& noise) {
    constexpr double kLength = 0.25;
    const auto first = track.FrameAt(start);
    const auto count = track.FrameAt(kLength);
    double previous = 0.0;
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / track.sampleRate();
        const double white = noise.Next();
        const double rattle = (white - 0.6 * previous) * std::exp(-t / 0.07);
        previous = white;
        const double tone = std::sin(kTwoPi * 190.0 * t) * std::exp(-t / 0.04);
        track.Add(first + i, level * (0.6 * rattle + 0.5 * tone) * std::min(1.0, t / 0.001), -0.05);
    }
}

void AddHat(StereoTrack& track, double start, double level, NoiseSource& noise) {
    constexpr double kLength = 0.06;
    const auto first = track.FrameAt(start);
    const auto count = track.FrameAt(kLength);
    // Both histories start at zero for each hit, so nothing carries over from the last one except
    // the position in the noise sequence.
    double previous = 0.0;
    double previousDifference = 0.0;
    for (std::int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / track.sampleRate();
        const double white = noise.Next();
        // Two first differences: only the hiss is left.
        const double difference = white - previous;
        const double hiss = 0.5 * (difference - previousDifference);
        previous = white;
        previousDifference = difference;
        track.Add(first + i, level * hiss * std::exp(-t / 0.012), 0.3);
    }
}

// Bars and beats count from 0: bar 4, beat 2.5 is 8 + 1.25 = 9.25 s.
double BeatTime(int bar, double beat) {
    return bar * kBar + beat * kBeat;
}

void PlayBass(StereoTrack& track) {
    // Semitones above the chord's bass, one per eighth: 12 is the octave and 7 the fifth, so bar 0
    // plays 45, 45, 57, 45, 45, 45, 57, 52.
    constexpr std::array<int, 8> kInterval = {0, 0, 12, 0, 0, 0, 12, 7};
    constexpr std::array<double, 8> kAccent = {1.0, 0.7, 0.8, 0.7, 0.9, 0.7, 0.8, 0.75};
    for (int bar = 0; bar < kBars; ++bar) {
        for (size_t eighth = 0; eighth < kInterval.size(); ++eighth) {
            const double start = BeatTime(bar, 0.5 * static_cast<double>(eighth));
            // 0.2 s plus the 0.03 s release stays within the 0.25 s eighth, so bass notes don't
            // overlap.
            AddBassNote(track, start, 0.2, Hz(ChordOfBar(bar).bass + kInterval[eighth]),
                        0.3 * kAccent[eighth]);
        }
    }
}

void PlayPads(StereoTrack& track) {
    for (int bar = 0; bar < kBars; ++bar) {
        for (int note : ChordOfBar(bar).notes) {
            AddPadNote(track, BeatTime(bar, 0.0), kBar, Hz(note), 0.05);
        }
    }
}

// From the fifth bar: sixteenths up and down the chord, an octave above the pads.
void PlayArpeggio(StereoTrack& track) {
    constexpr std::array<int, 8> kOrder = {0, 1, 2, 1, 0, 1, 2, 0};
    for (int bar = 4; bar < kBars; ++bar) {
        const Chord& chord = ChordOfBar(bar);
        for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
            const size_t step = static_cast<size_t>(sixteenth) % kOrder.size();
            // In bar 4 (57, 60, 64) each half starts 69, 72, 76, 72. The last sixteenth goes up
            // one more octave, to 57 + 12 + 12 = 81, as a lift into the next bar.
            const int note = chord.notes[static_cast<size_t>(kOrder[step])] + 12 + (sixteenth == 15 ? 12 : 0);
            const double accent = sixteenth % 4 == 0 ? 1.0 : 0.7;
            AddPluck(track, BeatTime(bar, 0.25 * sixteenth), Hz(note), 0.11 * accent);
        }
    }
}

void PlayLead(StereoTrack& track) {
    for (const Note& note : kLead) {
        // Notes end 0.03 s early, but the 0.08 s release carries them 0.05 s into the next, which
        // joins the line. The final G crosses the end of the track in the same way and wraps.
        AddLeadNote(track, note.startBeat * kBeat, note.beats * kBeat - 0.03, Hz(note.midi), 0.13);
    }
}

void PlayDrums(StereoTrack& track) {
    // The kick, snares and hats draw from this one source in turn. Adding, removing or reordering
    // a hit changes the noise of those after it; left alone, the fixed seed repeats the same drums
    // on every run.
    NoiseSource noise(kDrumSeed);
    KickShape shape;
    shape.length = 0.22;
    shape.decay = 0.07;
    std::vector<double> kick = SynthesizeKick(track.sampleRate(), shape, noise);
    // Dividing by the largest absolute sample makes 0.55 the kick's true peak in the mix, whatever
    // its shape settings give.
    const double kickPeak = std::fabs(*std::max_element(
        kick.begin(), kick.end(), [](double a, double b) { return std::fabs(a) < std::fabs(b); }));
    for (int bar = 0; bar < kBars; ++bar) {
        // Half-time kicks while the track sets out, four on the floor once the arpeggio joins.
        std::vector<double> kicks =
            bar < 4 ? std::vector<double>{0.0, 2.0, 2.5} : std::vector<double>{0, 1, 2, 3};
        // Bars 3, 7 and 11 close each round of the chords with an extra kick on the last eighth.
        if (bar % 4 == 3) {
            kicks.push_back(3.5);
        }
        for (double beat : kicks) {
            AddSample(track, BeatTime(bar, beat), kick, 0.55 / kickPeak, 0.0);
        }
        for (double beat : {1.0, 3.0}) {
            AddSnare(track, BeatTime(bar, beat), 0.3, noise);
        }
        // The eighths between the beats are the louder ones, 0.1 against 0.06.
        for (int eighth = 0; eighth < 8; ++eighth) {
            AddHat(track, BeatTime(bar, 0.5 * eighth), eighth % 2 == 1 ? 0.1 : 0.06, noise);
        }
    }
}

}  // namespace

StereoTrack SynthesizeLevelMusic(int sampleRate) {
    // 12 bars of 2 s make 1,058,400 frames at 44100 Hz. The length has to be a whole number of
    // bars, or the wrapped tails would land off the beat.
    StereoTrack track(sampleRate, std::llround(kBars * kBar * sampleRate));
    PlayBass(track);
    PlayPads(track);
    PlayArpeggio(track);
    PlayLead(track);
    PlayDrums(track);
    return track;
}

}  // namespace soundgen
