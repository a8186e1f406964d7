// The browser build's sound decoder: libsndfile's Ogg Vorbis support does not build for
// WebAssembly, so Ogg Vorbis goes through stb_vorbis and WAV (16-bit PCM, what the game ships)
// through the small reader below. Same results and errors as the desktop's DecodeSoundFile.
#include <fmt/format.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "SoundFileDecoder.h"
#include "engine/audio/AudioError.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {
namespace {

// Folds the bytes from the highest address down, so the result doesn't depend on the host's byte
// order: bytes 44 AC with size 2 give 0xAC, then 0xAC44 = 44100. The caller must already have
// checked that `at + size` lies inside `bytes`.
std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// Channels are tested first because DecodeWav passes 0 frames when the header gives 0 channels;
// the error then names the channel count rather than missing samples.
void CheckPlayable(const std::filesystem::path& path, int channels, int frequency, std::int64_t frames) {
    if (channels != 1 && channels != 2)
        throw AudioError(fmt::format("sound file '{}' has {} channels; only mono and stereo can be played",
                                     path.string(), channels));
    if (frames <= 0 || frequency <= 0)
        throw AudioError(fmt::format("sound file '{}' holds no samples", path.string()));
}

// Walks the chunks in file order and returns at the first "data" chunk. The "fmt " chunk has to
// come before it: until then `format` is 0 and the data is rejected as not PCM.
DecodedSound DecodeWav(const std::filesystem::path& path, const std::string& bytes) {
    if (bytes.size() < 12 || bytes.compare(8, 4, "WAVE") != 0)
        throw AudioError(fmt::format("can't decode sound file '{}': not a WAVE file", path.string()));
    int channels = 0, frequency = 0, bits = 0, format = 0;
    // A chunk header takes 8 bytes; a shorter tail ends the walk and leads to the "no sound data"
    // error.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        std::string id = bytes.substr(at, 4);
        std::size_t size = LittleEndian(bytes, at + 4, 4);
        std::size_t body = at + 8;
        // The loop condition keeps `body` within the file, so this subtraction can't wrap, whereas
        // `body + size` could where size_t has 32 bits.
        if (size > bytes.size() - body)
            throw AudioError(
                fmt::format("can't decode sound file '{}': chunk '{}' runs past the end", path.string(), id));
        // The last field read ends at byte 16; a shorter "fmt " chunk is skipped like an unknown
        // one.
        if (id == "fmt " && size >= 16) {
            format = static_cast<int>(LittleEndian(bytes, body, 2));
            channels = static_cast<int>(LittleEndian(bytes, body + 2, 2));
            frequency = static_cast<int>(LittleEndian(bytes, body + 4, 4));
            bits = static_cast<int>(LittleEndian(bytes, body + 14, 2));
        } else if (id == "data") {
            if (format != 1 || bits != 16)
                throw AudioError(fmt::format("can't decode sound file '{}': only 16-bit PCM WAV is read here",
                                             path.string()));
            // Rounds down to whole frames: 10 bytes of stereo are 5 samples, so 2 frames, and the
            // odd sample is dropped.
            std::int64_t frames = channels > 0 ? static_cast<std::int64_t>(size / 2 / channels) : 0;
            CheckPlayable(path, channels, frequency, frames);
            DecodedSound sound;
            sound.channels = channels;
            sound.frequency = frequency;
            sound.frames = frames;
            sound.interleaved.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
            std::memcpy(sound.interleaved.data(), bytes.data() + body, sound.interleaved.size() * 2);
            return sound;
        }
        // RIFF pads chunks to an even length without counting the pad byte: a body at 20 with size
        // 5 puts the next header at 26.
        at = body + size + (size & 1);
    }
    throw AudioError(fmt::format("can't decode sound file '{}': no sound data", path.string()));
}

DecodedSound DecodeVorbis(const std::filesystem::path& path, const std::string& bytes) {
    int channels = 0, frequency = 0;
    short* samples = nullptr;
    int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &channels, &frequency, &samples);
    // Takes ownership of the malloc'ed samples before any check, so the throws below free them
    // too.
    std::unique_ptr<short, void (*)(void*)> owned(samples, std::free);
    if (frames < 0 || !samples)
        throw AudioError(fmt::format("can't decode sound file '{}': not Ogg Vorbis", path.string()));
    CheckPlayable(path, channels, frequency, frames);
    DecodedSound sound;
    sound.channels = channels;
    sound.frequency = frequency;
    sound.frames = frames;
    sound.interleaved.assign(samples,
                             samples + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    return sound;
}

}  // namespace

// Picks the decoder by the file's first four bytes, not its extension; a file shorter than that
// gets the last error.
DecodedSound DecodeSoundFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw AudioError(fmt::format("can't decode sound file '{}': cannot open it", path.string()));
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() >= 4 && bytes.compare(0, 4, "RIFF") == 0)
        return DecodeWav(path, bytes);
    if (bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0)
        return DecodeVorbis(path, bytes);
    throw AudioError(fmt::format("can't decode sound file '{}': neither WAV nor Ogg Vorbis", path.string()));
}

}  // namespace engine
