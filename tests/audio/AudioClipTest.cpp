/*
 * Checks AudioClip from both of its sources, sound files and raw samples, against input whose
 * shape is known. A parameterized suite writes a sine in several formats, loads it and compares
 * the clip down to the byte count of its OpenAL buffer. The error tests load files that are
 * missing, hold no sound or have too many channels, and look for the path in the message. The last
 * tests pass interleaved 16-bit samples straight in.
 */
#include <AL/al.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "SoundFiles.h"
#include "TempFolder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioError.h"

using engine::AudioClip;
using engine::AudioError;

namespace {

// A sound to write and the shape its clip must report; `format` joins a libsndfile container with
// a sample encoding.
struct EncodedCase {
    const char* file;
    int format;
    int channels;
    int frequency;
    double seconds;
};

// GoogleTest finds this function by the argument's type and prints the parameter with it;
// otherwise a failure would show the struct as raw bytes.
void PrintTo(const EncodedCase& c, std::ostream* os) {
    *os << c.file;
}

class AudioClipDecodeTest : public testing::TestWithParam<EncodedCase> {
protected:
    TempFolder folder;
};

TEST_P(AudioClipDecodeTest, DecodesLengthChannelsAndFrequencyIntoABuffer) {
    const EncodedCase& c = GetParam();
    const auto path = folder / c.file;
    soundfiles::WriteSine(path, c.format, c.channels, c.frequency, c.seconds);

    auto clip = AudioClip::LoadFromFile(path);

    EXPECT_EQ(clip->name(), path.stem().string());
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), c.frequency);
    // One frame of tolerance, since a file holds whole frames and the length is rounded to them.
    EXPECT_NEAR(clip->length(), c.seconds, 1.0 / c.frequency);
    ALint bytes = 0;
    alGetBufferi(clip->buffer(), AL_SIZE, &bytes);
    // samples() counts frames, not single values: half a second of mono at 44100 Hz is 22050
    // frames and 44100 bytes, and stereo doubles the bytes per frame.
    EXPECT_EQ(bytes, clip->samples() * c.channels * 2) << "the whole sound reaches OpenAL as 16-bit samples";
}

INSTANTIATE_TEST_SUITE_P(
    Formats, AudioClipDecodeTest,
    testing::Values(EncodedCase{"mono16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, 0.5},
                    EncodedCase{"stereo16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 22050, 1.25},
                    EncodedCase{"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 48000, 0.3},
                    EncodedCase{"mono.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 44100, 0.75},
                    EncodedCase{"stereo.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 48000, 2.0}),
    [](const testing::TestParamInfo<EncodedCase>& info) {
        // Test names may not contain a dot, so "mono16.wav" becomes "mono16_wav".
        std::string name = info.param.file;
        std::replace(name.begin(), name.end(), '.', '_');
        return name;
    });

class AudioClipErrorTest : public testing::Test {
protected:
    // Loads `path` and returns the error text, failing when there is none.
    static std::string LoadError(const std::filesystem::path& path) {
        try {
            AudioClip::LoadFromFile(path);
        } catch (const AudioError& error) {
            return error.what();
        }
        // The empty text returned after this makes the caller's search for the path fail too.
        ADD_FAILURE() << "no error for " << path;
        return {};
    }

    TempFolder folder;
};

TEST_F(AudioClipErrorTest, MissingFileIsNamed) {
    const auto path = folder / "nothing_here.wav";
    EXPECT_NE(LoadError(path).find(path.string()), std::string::npos);
}

TEST_F(AudioClipErrorTest, FileThatIsNoSoundIsNamed) {
    const auto path = folder / "not_a_sound.ogg";
    std::ofstream(path) << "{ \"this\": \"is json\" }";
    EXPECT_NE(LoadError(path).find(path.string()), std::string::npos);
}

TEST_F(AudioClipErrorTest, MoreThanTwoChannelsAreRefused) {
    const auto path = folder / "surround.wav";
    soundfiles::WriteSine(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 6, 44100, 0.1);
    const std::string error = LoadError(path);
    EXPECT_NE(error.find(path.string()), std::string::npos);
    EXPECT_NE(error.find("6 channels"), std::string::npos);
}

TEST(AudioClipFromSamplesTest, LengthComesFromFramesAndFrequency) {
    // The vector counts values over both channels: 2 * 4410 values are 4410 frames, or 0.1 s at
    // 44100 Hz.
    const std::vector<std::int16_t> stereo(2 * 4410, 0);
    auto clip = AudioClip::FromSamples("silence", 2, 44100, stereo);
    EXPECT_EQ(clip->samples(), 4410);
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);
}

TEST(AudioClipFromSamplesTest, EmptyOrOddShapesAreRefused) {
    const std::vector<std::int16_t> none;
    const std::vector<std::int16_t> some(100, 0);
    EXPECT_THROW(AudioClip::FromSamples("empty", 1, 44100, none), AudioError);
    // Three channels are refused like six from a file; 100 values wouldn't split into whole frames
    // of three either.
    EXPECT_THROW(AudioClip::FromSamples("three", 3, 44100, some), AudioError);
    EXPECT_THROW(AudioClip::FromSamples("rateless", 1, 0, some), AudioError);
}

}  // namespace
