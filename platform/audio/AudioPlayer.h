// A player for one audio file, streamed from disk (errors: see platform/audio/Audio.h).
//
// Every player plays through one OpenAL context of the players' own, apart from any context the
// application makes current, on the process's shared output (default or loopback device, see
// AudioOutput): music and effects come out of one device. That context is made once and kept for the
// output's life, so that opening the next player (a change of music) leaves the device running. A feeder
// thread decodes the file into a few buffers queued on the player's source. The delegate hears of the end of
// playback and of interruptions through the main run loop.
//
// Threads: main thread, except `renderForTesting`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"

namespace platform {

class AudioPlayer;
class AudioFileReader;

class AudioPlayerDelegate {
public:
    virtual ~AudioPlayerDelegate() = default;
    // Playback reached the end of the file after the last loop.
    virtual void audioPlayerDidFinishPlaying(AudioPlayer* player, bool successfully) {
        (void)player, (void)successfully;
    }
    // An interruption paused the player.
    virtual void audioPlayerBeginInterruption(AudioPlayer* player) { (void)player; }
    // The interruption that paused the player ended; the player stays paused until told to play.
    virtual void audioPlayerEndInterruption(AudioPlayer* player) { (void)player; }
};

class AudioPlayer : public Object {
public:
    // Opens `path` for playing. Null, with a log line (and `error` filled), when the file cannot be read
    // as audio, has more than two channels or no output can be opened.
    static Ref<AudioPlayer> open(const std::string& path, std::string* error = nullptr);
    ~AudioPlayer() override;

    const std::string& path() const { return path_; }
    // Not owned; forgotten when it dies. Must derive from platform::Object.
    void setDelegate(AudioPlayerDelegate* delegate);
    AudioPlayerDelegate* delegate() const;

    // Decodes the first buffers so that `play` starts at once.
    bool prepareToPlay();
    bool play();
    // Pauses; `play` resumes on the sound already decoded, without moving in the file.
    void pause();
    // Stops playing and lets the decoded sound go; the position is kept (a later `play` continues from it).
    void stop();
    bool isPlaying() const;

    // Seconds from the start of the file. Setting it also starts the count of loops afresh: playing
    // from there makes the first pass and `numberOfLoops` more (pause and play alone keep the count).
    double currentTime() const;
    void setCurrentTime(double seconds);
    double duration() const;
    int numberOfChannels() const;

    // 0 (silent) to 1.
    float volume() const;
    void setVolume(float volume);
    // How many times playback repeats after the first pass; negative repeats for ever.
    int numberOfLoops() const;
    void setNumberOfLoops(int loops);

    // Tests on a loopback output: mixes `frames` stereo frames (feeding the players as a device would)
    // and appends the samples to `out` when given. False when there is no loopback output.
    static bool renderForTesting(int frames, std::vector<std::int16_t>* out = nullptr);

    // Called by the audio session.
    static void beginInterruptionOfAll();
    static void endInterruptionOfAll();

private:
    friend struct PlayerMixer;
    AudioPlayer() = default;

    struct Queued {
        unsigned buffer;
        std::int64_t start, frames;
        int loop;
    };
    // All below are guarded by the mixer's lock; AL calls are made with the mixer's context.
    void ensureSourceLocked();
    void startStreamLocked();
    void stopStreamLocked();
    void fillLocked();
    std::int64_t decodeLocked(unsigned buffer, int& loop, std::int64_t& start);
    void currentPositionLocked(std::int64_t& frame, int& loop) const;
    void unqueueProcessedLocked();
    bool playLocked();
    // Pausing keeps the source's queue and offset; stopping drops them and keeps the position to seek to.
    void pauseLocked();
    void stopLocked();
    // One feeding pass; answers true when playback just finished.
    bool pumpLocked();

    std::string path_;
    Weak<AudioPlayerDelegate> delegate_;
    Ref<AudioFileReader> reader_;
    int channels_ = 0, rate_ = 0;
    std::int64_t frames_ = 0;

    unsigned source_ = 0;
    std::vector<unsigned> freeBuffers_;
    std::vector<Queued> queued_;
    std::vector<std::int16_t> scratch_;
    std::int64_t positionFrame_ = 0, decodeFrame_ = 0;
    int loopsDone_ = 0, decodeLoop_ = 0;
    bool streaming_ = false, playing_ = false, interrupted_ = false;
    float volume_ = 1;
    int numberOfLoops_ = 0;
};

} // namespace platform
