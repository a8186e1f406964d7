/*
 * Turns one pass of a level's replay into a video file, driven by an overlay callback from the
 * renderer. OnFrame moves the state from Waiting through Capturing and Encoding to Done or Failed.
 * Begin opens the export, Capture starts a read-back when video frames are due, and HandOverReads
 * passes finished pixels and their sounds to the encoder. Entries in reads_ are matched to the
 * reader's frames by order alone, so each started read needs exactly one entry. Picture timing
 * follows the unscaled clock, while the recorder's clock decides which sounds are due.
 */
#include "replay/ReplayExporter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include <fmt/format.h>

#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "replay/LevelRecorder.h"
#include "replay/SoundRecorder.h"
#include "state/Data.h"
#include "state/LevelData.h"

namespace {

// Before every UI canvas (they draw at order 0 and up).
constexpr int kCaptureOrder = -100;
// Frames read back are taken this many read-backs later, when the GPU has long finished them.
constexpr int kReadLag = 2;

// The cue takes its time from `at`, in seconds of the video, not from the level clock. The
// remaining values are copied whatever the kind.
engine::SoundMixer::Cue CueOf(const engine::VoiceEvent& event, double at) {
    using Kind = engine::SoundMixer::Cue::Kind;
    engine::SoundMixer::Cue cue;
    switch (event.kind) {
        case engine::VoiceEvent::Kind::Play:
            cue.kind = Kind::Start;
            break;
        case engine::VoiceEvent::Kind::Stop:
            cue.kind = Kind::Stop;
            break;
        case engine::VoiceEvent::Kind::Volume:
            cue.kind = Kind::Volume;
            break;
        case engine::VoiceEvent::Kind::Pitch:
            cue.kind = Kind::Pitch;
            break;
    }
    cue.voice = event.voice;
    cue.at = at;
    cue.samples = event.samples;
    cue.offset = event.offset;
    cue.volume = event.volume;
    cue.pitch = event.pitch;
    cue.loop = event.loop;
    return cue;
}

// 1081 becomes 1080, while 0 and 1 become 2, so the size is never zero.
int EvenDown(int value) {
    return std::max(2, value - value % 2);
}

// "Level 3/b" becomes "Level_3_b". The cast matters because isalnum is undefined for negative char
// values, which bytes outside ASCII can be.
std::string SafeFileName(const std::string& name) {
    std::string safe;
    for (char c : name)
        safe += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
    return safe.empty() ? "Level" : safe;
}

}  // namespace

ReplayExporter::ReplayExporter(engine::RenderSystem& renderer, LevelSource currentLevel,
                               std::filesystem::path path, ReplayExportSettings settings)
    : renderer_(renderer),
      path_(std::move(path)),
      settings_(settings),
      currentLevel_(std::move(currentLevel)) {
    format_ = path_.empty() ? engine::video::ChooseVideoFormat()
                            : engine::video::VideoFormatForExtension(path_.extension().string());
    // Failing here leaves no overlay registered, so OnFrame never runs and the state stays Failed.
    if (!format_) {
        state_ = State::Failed;
        error_ = path_.empty() ? "this build of libavcodec can encode neither H.264 nor VP9"
                               : "cannot write a video as \"" + path_.extension().string() + "\" (" +
                                     path_.string() + "): use .mp4 or .webm";
        engine::Log::Error("[ReplayExporter] " + error_);
        return;
    }
    overlayId_ =
        renderer_.AddOverlay([this](const engine::OverlayPass& pass) { OnFrame(pass); }, kCaptureOrder);
}

ReplayExporter::~ReplayExporter() {
    // The callback holds this object's address, so it must be removed before the object goes. The
    // id is still 0 if the constructor found no format.
    if (overlayId_)
        renderer_.RemoveOverlay(overlayId_);
}

std::filesystem::path ReplayExporter::DefaultPath(const std::string& levelName,
                                                  const std::string& extension) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    // The stamp takes 19 characters and a terminator, and has no colons, which some file systems
    // reject.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    return std::filesystem::path(engine::Application::persistentDataPath()) / "Replays" /
           (SafeFileName(levelName) + "_" + stamp + extension);
}

// Recorded times are game time, so dividing each stretch by its scale gives real seconds. Times
// 0.1 and 0.2 with scales 1 and 0.2 and a floor of 0.5 give 0.1 + 0.1 / 0.5 = 0.3 s. There must be
// a scale for each time.
float ReplayExporter::ReplaySeconds(const LevelRecorder& recorder, float minTimeScale) {
    const auto& times = recorder.times();
    const auto& scales = recorder.timeScales();
    double seconds = 0.0;
    float previous = 0.0f;
    for (size_t i = 0; i < times.size(); ++i) {
        // The replay runs each recorded stretch at its own time scale, never below the floor.
        float scale = std::max(scales[i], minTimeScale);
        // A stretch with scale 0 and no floor adds nothing, which avoids a division by zero.
        if (scale > 0.0f)
            seconds += (times[i] - previous) / scale;
        previous = times[i];
    }
    return static_cast<float>(seconds);
}

bool ReplayExporter::holdsReplay() const {
    if (state_ == State::Capturing)
        return true;
    // Encoding works from frames already read back, so the replay may leave the screen by then.
    if (state_ != State::Waiting)
        return false;
    LevelData* level = CurrentLevel();
    return level && level->replay && level->levelRecorder && level->levelRecorder->playing();
}

void ReplayExporter::WaitForFile() {
    if (state_ == State::Encoding)
        TakeOutcome(export_->Finish());
}

// Reached by polling from OnFrame and by waiting in WaitForFile. An unfinished export changes
// nothing; an ended one moves the state out of Encoding, so the result is logged once.
void ReplayExporter::TakeOutcome(const engine::video::VideoExportProgress& progress) {
    if (!progress.finished && !progress.failed())
        return;
    state_ = progress.failed() ? State::Failed : State::Done;
    error_ = progress.error;
    if (state_ == State::Failed) {
        engine::Log::Error("[ReplayExporter] " + error_);
        return;
    }
    std::string blows;
    for (double moment : blowSeconds_)
        blows += fmt::format(" {:.3f}", moment);
    engine::Log::Info(fmt::format(
        "[ReplayExporter] saved {}: {} frames, {:.3f} s played, {:.3f} s recorded, "
        "blows at{}",
        path_.string(), framesCaptured_, elapsed_, recordedSeconds_, blows.empty() ? " none" : blows));
}

void ReplayExporter::OnFrame(const engine::OverlayPass& pass) {
    if (state_ == State::Encoding) {
        TakeOutcome(export_->progress());
        return;
    }
    if (state_ != State::Waiting && state_ != State::Capturing)
        return;
    LevelData* level = CurrentLevel();
    LevelRecorder* recorder = level ? level->levelRecorder.get() : nullptr;
    bool playing = recorder && level->replay && recorder->playing();
    float normalized = playing ? recorder->normalizedTime() : 0.0f;
    // A pass starts when the replay begins, or when it loops back to its first frame.
    if (state_ == State::Waiting && playing && (!wasPlaying_ || normalized < lastNormalizedTime_))
        Begin(pass, *level);
    // Stored after the test above, which needs the previous frame's values: a drop from 0.98 to
    // 0.01 while playing marks a new pass.
    wasPlaying_ = playing;
    lastNormalizedTime_ = normalized;
    // Begin may just have switched to Capturing, in which case the frame that opens the pass is
    // captured in this same call.
    if (state_ != State::Capturing)
        return;
    // Capture must come before NoteBlows, since it sets the video time that the blows are stamped
    // with.
    Capture(pass);
    if (playing)
        NoteBlows(*recorder);
    // Tested after capturing, so the frame that reaches the end is still in the video. A failed
    // export also ends here, and its error is picked up in the Encoding state.
    if (!playing || normalized >= 1.0f || export_->progress().failed())
        EndCapture();
}

void ReplayExporter::Begin(const engine::OverlayPass& pass, const LevelData& level) {
    if (path_.empty())
        path_ = DefaultPath(level.name, format_->extension);
    std::error_code ignored;
    if (path_.has_parent_path())
        std::filesystem::create_directories(path_.parent_path(), ignored);
    engine::video::VideoSettings video;
    video.width = EvenDown(settings_.width > 0 ? settings_.width : engine::Screen::width());
    video.height = EvenDown(settings_.height > 0 ? settings_.height : engine::Screen::height());
    video.framesPerSecond = settings_.framesPerSecond;
    video.bottomRowFirst = true;
    // Pixels arrive at the pass's size, which may differ from the video's through the settings or
    // the even rounding.
    video.sourceWidth = pass.size.width;
    video.sourceHeight = pass.size.height;
    // A sound track when the level played anything and the container has a sound codec here.
    sounds_ = level.levelRecorder->sounds();
    soundsSent_ = 0;
    pendingSound_.clear();
    bool anySound = sounds_ && !sounds_->entries().empty();
    // A null sounds_ is what makes CollectSounds do nothing for the whole pass.
    if (anySound && settings_.soundSampleRate > 0 && !format_->soundEncoderName.empty())
        video.soundSampleRate = settings_.soundSampleRate;
    else
        sounds_ = nullptr;
    if (anySound && format_->soundEncoderName.empty())
        engine::Log::Warning("[ReplayExporter] this libavcodec has no sound encoder for " +
                             format_->muxerName + ": the video goes without sound");
    recordedSeconds_ = ReplaySeconds(*level.levelRecorder, level.replayMinTimeScale);
    // An estimate for the export and for progress; capturing does not stop at it. 2.05 s at 30
    // frames per second is 61.5, so 62 frames.
    expectedFrames_ = std::max(
        1, static_cast<int>(std::ceil(recordedSeconds_ * static_cast<float>(video.framesPerSecond))));
    export_ = std::make_unique<engine::video::VideoExport>(path_, video, *format_, expectedFrames_);
    elapsed_ = 0.0;
    state_ = State::Capturing;
    engine::Log::Info("[ReplayExporter] exporting " + path_.string());
}

void ReplayExporter::Capture(const engine::OverlayPass& pass) {
    auto started = std::chrono::steady_clock::now();
    // Each video frame shows what is on screen at its moment of the unscaled clock: a game
    // frame longer than the video's repeats, a shorter one may be skipped.
    elapsed_ += Time::unscaledDeltaTime;
    // At 30 frames per second, game frames of 0.05 s give 1.5 and then 3, so 1 frame is due, then
    // 3, and the second picture is used twice. The small addition keeps a rounded 2.9999 from
    // counting as 2.
    int due = static_cast<int>(std::floor(elapsed_ * settings_.framesPerSecond + 1e-3));
    if (framesCaptured_ == 0)
        due = std::max(due, 1);
    // Taken before framesCaptured_ moves on: with 3 frames captured at 30 per second, this picture
    // starts at 0.1 s. If no frame is due, the time is that of the next one taken.
    frameVideoSeconds_ = static_cast<double>(framesCaptured_) / settings_.framesPerSecond;
    if (LevelData* level = CurrentLevel(); level && level->levelRecorder)
        CollectSounds(*level->levelRecorder);
    if (due > framesCaptured_) {
        if (!reader_)
            reader_ = std::make_unique<engine::video::AsyncFrameReader>(kReadLag);
        auto reading = std::chrono::steady_clock::now();
        reader_->Start(pass.framebuffer, pass.size.width, pass.size.height);
        readStartSeconds_ +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - reading).count();
        // The sounds travel with the picture they start on. When no read is started they stay
        // pending and join the next one.
        reads_.push_back({due - framesCaptured_, std::move(pendingSound_)});
        // A moved-from vector has unspecified contents, so it is emptied explicitly.
        pendingSound_.clear();
        framesCaptured_ = due;
    }
    HandOverReads(false);
    mainThreadSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// The frames the replay passed in this game frame, as the replay routine reads them to show each
// recorded blow again.
void ReplayExporter::NoteBlows(const LevelRecorder& recorder) {
    // One game frame's end index is the next one's start index, so a blow can be visited twice:
    // with steps 4 to 6 and 6 to 8, frame 6 comes up in both. The set lets it through once.
    recorder.VisitBlowsPassed(-1, [this](int index, const AttackData&) {
        if (noted_.insert(index).second)
            blowSeconds_.push_back(frameVideoSeconds_);
    });
}

void ReplayExporter::CollectSounds(const LevelRecorder& recorder) {
    if (!sounds_)
        return;
    // Entries are compared on the level clock but stamped with video time. The loop stops at the
    // first later entry, so it relies on their being in time order; soundsSent_ keeps the place
    // between frames.
    const auto& entries = sounds_->entries();
    // Events of the first moment (the music already playing) come with the first frame.
    while (soundsSent_ < entries.size() && entries[soundsSent_].time <= recorder.time()) {
        pendingSound_.push_back(CueOf(entries[soundsSent_].event, frameVideoSeconds_));
        ++soundsSent_;
    }
}

void ReplayExporter::HandOverReads(bool all) {
    if (!reader_)
        return;
    auto handOver = [this](const std::uint8_t* rgba) {
        Read& read = reads_.front();
        // The sounds go with the first of the frames, the repeats carry none.
        for (int i = 0; i < read.frames; ++i)
            if (!export_->PushFrame(rgba,
                                    i == 0 ? std::move(read.sound) : std::vector<engine::SoundMixer::Cue>{}))
                break;
    };
    // The entry is popped only after the call, because handOver uses the front one during it.
    while (!reads_.empty() && reader_->TakeOldest(handOver, all))
        reads_.pop_front();
}

// The last frames still being read back go to the encoder, which then finishes the file on its
// own; the read-back buffers go at once.
void ReplayExporter::EndCapture() {
    auto started = std::chrono::steady_clock::now();
    // This has to come before the reader is released and before Close, or the last pictures would
    // miss the file.
    HandOverReads(true);
    reader_.reset();
    reads_.clear();
    mainThreadSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    export_->Close();
    state_ = State::Encoding;
}

ReplayExporter::State ReplayExporter::state() const {
    return state_;
}

float ReplayExporter::progress() const {
    // The frame count is only an estimate, so the average below might stop short of 1 for a
    // finished file.
    if (state_ == State::Done)
        return 1.0f;
    if (!export_ || expectedFrames_ <= 0)
        return 0.0f;
    auto progress = export_->progress();
    float captured =
        std::min(1.0f, static_cast<float>(framesCaptured_) / static_cast<float>(expectedFrames_));
    float written =
        std::min(1.0f, static_cast<float>(progress.framesWritten) / static_cast<float>(expectedFrames_));
    // With 60 frames expected, 60 captured and 30 written, this gives 0.75. Both parts are capped
    // at 1 because the pass can run longer than estimated.
    return 0.5f * (captured + written);
}

std::string ReplayExporter::error() const {
    return error_;
}

double ReplayExporter::encoderSeconds() const {
    // There is no export until a pass begins, hence the 0.
    return export_ ? export_->progress().encodeSeconds : 0.0;
}
