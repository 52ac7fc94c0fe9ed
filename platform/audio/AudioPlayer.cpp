#include "platform/audio/AudioPlayer.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/audio/AudioFile.h"
#include "platform/audio/AudioOutput.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

namespace platform {

namespace {
constexpr int kBufferCount = 4;
constexpr int kBufferFrames = 4096;
constexpr int kMixerRate = 44100;
constexpr auto kFeedInterval = std::chrono::milliseconds(10);
constexpr int kRenderChunk = 512;

// Makes `context` this thread's OpenAL context for a scope, whatever the application made current.
class ContextScope {
public:
    explicit ContextScope(ALCcontext* context) : previous_(alcGetThreadContext()) {
        alcSetThreadContext(context);
    }
    ~ContextScope() { alcSetThreadContext(previous_); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    ALCcontext* previous_;
};
} // namespace

// The players' context on the shared output, the list of live players and the feeder thread. One lock
// guards all of it and every OpenAL call on the players' context.
struct PlayerMixer {
    std::mutex mutex;
    std::condition_variable wake;
    // Held while any player lives.
    Ref<AudioOutput> output;
    // The players' own, so that the effects' listener gain leaves music alone. Kept on its output until
    // the output ends, also while no player lives: making a context resets the device, and a change of
    // music (one player released, the next opened) would break off every sound playing.
    ALCcontext* context = nullptr;
    Weak<AudioOutput> contextOutput;
    std::vector<Weak<AudioPlayer>> players;
    std::thread thread;
    bool stopping = false;

    static PlayerMixer& shared() {
        static PlayerMixer mixer;
        return mixer;
    }

    // The first player is opened on the main thread: make sure the main run loop belongs to it before the
    // feeder thread hands anything over (and outlives the feeder at exit).
    PlayerMixer() { RunLoop::main(); }

    ~PlayerMixer() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }

    // Called with the lock held.
    bool attachLocked(AudioPlayer* player) {
        if (!output) {
            Ref<AudioOutput> shared = AudioOutput::shared(kMixerRate);
            if (!shared) return false;
            if (Ref<AudioOutput> kept = contextOutput.lock(); kept != shared) {
                // A context on an output that is no longer the shared one (tests switch device modes).
                if (kept) kept->destroyContext(context);
                context = nullptr;
                contextOutput = nullptr;
                ALCcontext* created = shared->createContext();
                if (!created) return false;
                context = created;
                contextOutput = shared;
                ContextScope scope(context);
                alDistanceModel(AL_NONE);
            }
            output = std::move(shared);
        }
        players.emplace_back(player);
        if (!thread.joinable()) thread = std::thread([this] { run(); });
        return true;
    }

    void detachLocked(AudioPlayer* player) {
        std::erase_if(players, [player](const Weak<AudioPlayer>& w) { return w.identity() == player || !w; });
        // The context stays with the output, which destroys it at its end.
        if (players.empty()) output = nullptr;
    }

    std::vector<Ref<AudioPlayer>> livePlayers() {
        std::vector<Weak<AudioPlayer>> copy;
        {
            std::lock_guard<std::mutex> lock(mutex);
            copy = players;
        }
        std::vector<Ref<AudioPlayer>> live;
        for (auto& w : copy)
            if (auto p = w.lock()) live.push_back(std::move(p));
        return live;
    }

    void pumpAll() {
        for (auto& player : livePlayers()) {
            std::lock_guard<std::mutex> lock(mutex);
            if (!output) continue;
            ContextScope scope(context);
            // Queued before the lock is let go, so that whoever sees the player stopped finds the news
            // already on its way. The closure's reference is not the last one: `player` outlives the lock.
            if (player->pumpLocked()) {
                RunLoop::main().perform([player] {
                    if (auto* d = player->delegate()) d->audioPlayerDidFinishPlaying(player.get(), true);
                });
            }
        }
    }

    void run() {
        std::unique_lock<std::mutex> lock(mutex);
        while (!stopping) {
            wake.wait_for(lock, kFeedInterval);
            if (stopping) break;
            lock.unlock();
            pumpAll();
            lock.lock();
        }
    }
};

Ref<AudioPlayer> AudioPlayer::open(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& message) -> Ref<AudioPlayer> {
        log("Audio: cannot play \"%s\": %s", path.c_str(), message.c_str());
        if (error) *error = message;
        return nullptr;
    };
    auto reader = AudioFileReader::open(path);
    if (!reader) return fail("not a readable audio file");
    const AudioFileFormat& format = reader->format();
    if (format.channels > 2) return fail("more than two channels");
    if (format.sampleRate > 384000) return fail("unsupported sample rate");

    auto player = adopt(new AudioPlayer());
    player->path_ = path;
    player->reader_ = reader;
    player->channels_ = format.channels;
    player->rate_ = static_cast<int>(format.sampleRate);
    player->frames_ = format.frames;
    player->scratch_.resize(static_cast<size_t>(kBufferFrames) * format.channels);
    PlayerMixer& mixer = PlayerMixer::shared();
    bool attached;
    {
        std::lock_guard<std::mutex> lock(mixer.mutex);
        attached = mixer.attachLocked(player.get());
    }
    // Outside the lock: releasing the player takes it.
    if (!attached) return fail("no audio output");
    return player;
}

AudioPlayer::~AudioPlayer() {
    PlayerMixer& mixer = PlayerMixer::shared();
    std::lock_guard<std::mutex> lock(mixer.mutex);
    if (source_ && mixer.output) {
        ContextScope scope(mixer.context);
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
        std::vector<ALuint> all(freeBuffers_.begin(), freeBuffers_.end());
        for (auto& q : queued_)
            all.push_back(q.buffer);
        alDeleteBuffers(static_cast<ALsizei>(all.size()), all.data());
    }
    mixer.detachLocked(this);
}

void AudioPlayer::setDelegate(AudioPlayerDelegate* delegate) {
    delegate_ = delegate;
}
AudioPlayerDelegate* AudioPlayer::delegate() const {
    return delegate_.get();
}

void AudioPlayer::ensureSourceLocked() {
    if (source_) return;
    alGetError();
    alGenSources(1, &source_);
    if (alGetError() != AL_NO_ERROR) {
        source_ = 0;
        return;
    }
    ALuint buffers[kBufferCount];
    alGenBuffers(kBufferCount, buffers);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &source_);
        source_ = 0;
        return;
    }
    freeBuffers_.assign(buffers, buffers + kBufferCount);
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source_, AL_GAIN, volume_);
}

std::int64_t AudioPlayer::decodeLocked(unsigned buffer, int& loop, std::int64_t& start) {
    std::int64_t got = reader_->readFrames(scratch_.data(), kBufferFrames);
    if (got == 0 && decodeFrame_ > 0 && (numberOfLoops_ < 0 || decodeLoop_ < numberOfLoops_)) {
        // A buffer never spans the end of a pass, so every queued buffer knows its pass and start.
        ++decodeLoop_;
        decodeFrame_ = 0;
        reader_->seek(0);
        got = reader_->readFrames(scratch_.data(), kBufferFrames);
    }
    if (got == 0) return 0;
    ALenum format = channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, scratch_.data(), static_cast<ALsizei>(got * channels_ * 2), rate_);
    start = decodeFrame_;
    loop = decodeLoop_;
    decodeFrame_ += got;
    return got;
}

void AudioPlayer::fillLocked() {
    while (!freeBuffers_.empty()) {
        ALuint buffer = freeBuffers_.back();
        int loop = 0;
        std::int64_t start = 0;
        std::int64_t got = decodeLocked(buffer, loop, start);
        if (got == 0) break;
        freeBuffers_.pop_back();
        alSourceQueueBuffers(source_, 1, &buffer);
        queued_.push_back({buffer, start, got, loop});
    }
}

void AudioPlayer::startStreamLocked() {
    if (streaming_ || !source_) return;
    reader_->seek(positionFrame_);
    decodeFrame_ = positionFrame_;
    decodeLoop_ = loopsDone_;
    fillLocked();
    streaming_ = true;
}

void AudioPlayer::stopStreamLocked() {
    if (!streaming_) return;
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    for (auto& q : queued_)
        freeBuffers_.push_back(q.buffer);
    queued_.clear();
    streaming_ = false;
}

void AudioPlayer::currentPositionLocked(std::int64_t& frame, int& loop) const {
    frame = positionFrame_;
    loop = loopsDone_;
    if (!streaming_ || queued_.empty()) return;
    ALint offset = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    for (auto& q : queued_) {
        if (offset < q.frames) {
            frame = q.start + offset;
            loop = q.loop;
            return;
        }
        offset -= static_cast<ALint>(q.frames);
    }
    frame = queued_.back().start + queued_.back().frames;
    loop = queued_.back().loop;
}

bool AudioPlayer::playLocked() {
    if (playing_) return true;
    ensureSourceLocked();
    if (!source_) return false;
    if (streaming_) {
        // Paused (or prepared): the source resumes its own queue where it stopped. A seek would land
        // inside a compressed stream, which may decode the frame there without its data. Buffers already
        // played go first, so that a source that ran dry before the pause is not restarted on them.
        unqueueProcessedLocked();
        fillLocked();
    } else {
        startStreamLocked();
    }
    playing_ = true;
    interrupted_ = false;
    if (!queued_.empty()) alSourcePlay(source_);
    return true;
}

void AudioPlayer::pauseLocked() {
    if (!playing_) return;
    // Noted too for when the queue runs empty (the end of the file) before playing goes on.
    currentPositionLocked(positionFrame_, loopsDone_);
    alSourcePause(source_);
    playing_ = false;
}

void AudioPlayer::stopLocked() {
    currentPositionLocked(positionFrame_, loopsDone_);
    stopStreamLocked();
    playing_ = false;
}

void AudioPlayer::unqueueProcessedLocked() {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed && !queued_.empty(); ++i) {
        ALuint buffer = queued_.front().buffer;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        queued_.erase(queued_.begin());
        freeBuffers_.push_back(buffer);
    }
}

bool AudioPlayer::pumpLocked() {
    if (!playing_ || !streaming_) return false;
    // The state is read before the processed count: the source may run dry in between (the output mixes
    // on another thread), and a stopped source must never be restarted on a buffer it already played.
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    unqueueProcessedLocked();
    fillLocked();
    if (state == AL_PLAYING) return false;
    if (!queued_.empty()) {
        // The feeder fell behind: carry on with what is queued.
        alSourcePlay(source_);
        return false;
    }
    stopStreamLocked();
    playing_ = false;
    positionFrame_ = 0;
    loopsDone_ = 0;
    return true;
}

bool AudioPlayer::prepareToPlay() {
    PlayerMixer& mixer = PlayerMixer::shared();
    std::lock_guard<std::mutex> lock(mixer.mutex);
    ContextScope scope(mixer.context);
    ensureSourceLocked();
    startStreamLocked();
    return source_ != 0;
}

bool AudioPlayer::play() {
    PlayerMixer& mixer = PlayerMixer::shared();
    bool ok;
    {
        std::lock_guard<std::mutex> lock(mixer.mutex);
        ContextScope scope(mixer.context);
        ok = playLocked();
    }
    mixer.wake.notify_all();
    return ok;
}

void AudioPlayer::pause() {
    PlayerMixer& mixer = PlayerMixer::shared();
    std::lock_guard<std::mutex> lock(mixer.mutex);
    ContextScope scope(mixer.context);
    pauseLocked();
}

void AudioPlayer::stop() {
    PlayerMixer& mixer = PlayerMixer::shared();
    std::lock_guard<std::mutex> lock(mixer.mutex);
    ContextScope scope(mixer.context);
    stopLocked();
}

bool AudioPlayer::isPlaying() const {
    std::lock_guard<std::mutex> lock(PlayerMixer::shared().mutex);
    return playing_;
}

double AudioPlayer::currentTime() const {
    PlayerMixer& mixer = PlayerMixer::shared();
    std::lock_guard<std::mutex> lock(mixer.mutex);
    ContextScope scope(mixer.context);
    std::int64_t frame;
    int loop;
    currentPositionLocked(frame, loop);
    return double(frame) / rate_;
}

void AudioPlayer::setCurrentTime(double seconds) {
    PlayerMixer& mixer = PlayerMixer::shared();
    std::lock_guard<std::mutex> lock(mixer.mutex);
    ContextScope scope(mixer.context);
    // Held within the file before the conversion: a time beyond any frame count (or NaN) has no integer.
    const double wanted = seconds * rate_;
    std::int64_t frame = !(wanted > 0)               ? 0
                         : wanted >= double(frames_) ? frames_
                                                     : static_cast<std::int64_t>(wanted);
    bool wasPlaying = playing_;
    // The queue holds the old position's sound: dropped, and the reader seeks when playing starts.
    stopLocked();
    positionFrame_ = frame;
    // A pass left unfinished is not counted: the loops start over from the new position.
    loopsDone_ = 0;
    if (wasPlaying) playLocked();
}

double AudioPlayer::duration() const {
    return double(frames_) / rate_;
}
int AudioPlayer::numberOfChannels() const {
    return channels_;
}

float AudioPlayer::volume() const {
    std::lock_guard<std::mutex> lock(PlayerMixer::shared().mutex);
    return volume_;
}

void AudioPlayer::setVolume(float volume) {
    PlayerMixer& mixer = PlayerMixer::shared();
    std::lock_guard<std::mutex> lock(mixer.mutex);
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (source_) {
        ContextScope scope(mixer.context);
        alSourcef(source_, AL_GAIN, volume_);
    }
}

int AudioPlayer::numberOfLoops() const {
    std::lock_guard<std::mutex> lock(PlayerMixer::shared().mutex);
    return numberOfLoops_;
}

void AudioPlayer::setNumberOfLoops(int loops) {
    std::lock_guard<std::mutex> lock(PlayerMixer::shared().mutex);
    numberOfLoops_ = loops;
}

bool AudioPlayer::renderForTesting(int frames, std::vector<std::int16_t>* out) {
    PlayerMixer& mixer = PlayerMixer::shared();
    Ref<AudioOutput> output;
    {
        std::lock_guard<std::mutex> lock(mixer.mutex);
        output = mixer.output;
    }
    if (!output || !output->isLoopback()) return false;
    std::vector<std::int16_t> chunk(2 * kRenderChunk);
    while (frames > 0) {
        int n = std::min(frames, kRenderChunk);
        output->render(chunk.data(), n);
        if (out) out->insert(out->end(), chunk.begin(), chunk.begin() + 2 * n);
        mixer.pumpAll();
        frames -= n;
    }
    return true;
}

void AudioPlayer::beginInterruptionOfAll() {
    PlayerMixer& mixer = PlayerMixer::shared();
    for (auto& player : mixer.livePlayers()) {
        {
            std::lock_guard<std::mutex> lock(mixer.mutex);
            if (!player->playing_ || !mixer.output) continue;
            ContextScope scope(mixer.context);
            player->pauseLocked();
            player->interrupted_ = true;
        }
        RunLoop::main().perform([player] {
            if (auto* d = player->delegate()) d->audioPlayerBeginInterruption(player.get());
        });
    }
}

void AudioPlayer::endInterruptionOfAll() {
    PlayerMixer& mixer = PlayerMixer::shared();
    for (auto& player : mixer.livePlayers()) {
        {
            std::lock_guard<std::mutex> lock(mixer.mutex);
            if (!player->interrupted_) continue;
            player->interrupted_ = false;
        }
        RunLoop::main().perform([player] {
            if (auto* d = player->delegate()) d->audioPlayerEndInterruption(player.get());
        });
    }
}

} // namespace platform
