#include "platform/audio/AudioPlayer.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "platform/audio/AudioFile.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/SoundFixtures.h"

namespace audio_player_test {

using namespace platform;
using fixtures::SoundSpec;
using fixtures::writeSound;

constexpr int kMixRate = 44100;

class Recorder : public Object, public AudioPlayerDelegate {
public:
    void audioPlayerDidFinishPlaying(AudioPlayer*, bool successfully) override {
        ++finished;
        EXPECT_TRUE(successfully);
    }
    void audioPlayerBeginInterruption(AudioPlayer*) override { ++began; }
    void audioPlayerEndInterruption(AudioPlayer*) override { ++ended; }
    int finished = 0, began = 0, ended = 0;
};

int peak(const std::vector<std::int16_t>& samples) {
    int p = 0;
    for (auto s : samples)
        p = std::max(p, std::abs(int(s)));
    return p;
}

// Silence after the mixer's short fade (a change reaches full effect within 20 ms); the
// output is dithered, so silence is a sample or two of noise.
bool silentAfterFade(const std::vector<std::int16_t>& samples) {
    const size_t fade = 2 * kMixRate / 50;
    int p = 0;
    for (size_t i = fade; i < samples.size(); ++i)
        p = std::max(p, std::abs(int(samples[i])));
    return p <= 2;
}

// A stereo recording of a tone, checked for a continuous signal: runs of silence (at least kSilentRun
// frames under kSilence) are cut out and counted, leading and trailing ones apart, and the sounding
// stretches joined. Each period of the joined tone, between upward zero crossings of the left channel,
// should last `period` frames: a gap or a jump back, inside a stretch or at a join, shows as a period that
// strays from it (unless it is a whole number of periods, which the tests' pauses are not).
struct ToneCheck {
    int silentRuns = 0;
    int periods = 0;
    double worstStray = 0;
};

constexpr int kSilence = 300;
constexpr size_t kSilentRun = 32;

ToneCheck checkTone(const std::vector<std::int16_t>& stereo, double period) {
    ToneCheck check;
    std::vector<int> joined, quiet;
    for (size_t i = 0; i < stereo.size(); i += 2) {
        int s = stereo[i];
        if (std::abs(s) < kSilence) {
            quiet.push_back(s);
            continue;
        }
        if (quiet.size() < kSilentRun)
            joined.insert(joined.end(), quiet.begin(), quiet.end());
        else if (!joined.empty())
            ++check.silentRuns;
        quiet.clear();
        joined.push_back(s);
    }
    double last = -1;
    for (size_t i = 1; i < joined.size(); ++i) {
        if (joined[i - 1] >= 0 || joined[i] < 0) continue;
        double crossing = double(i - 1) + double(-joined[i - 1]) / double(joined[i] - joined[i - 1]);
        if (last >= 0) {
            ++check.periods;
            check.worstStray = std::max(check.worstStray, std::abs(crossing - last - period));
        }
        last = crossing;
    }
    return check;
}

// Players here play through a loopback output, which advances only as the test renders it.
class AudioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        devices_ = AudioOutput::openDeviceCount();
        AudioOutput::setDeviceMode(AudioDeviceMode::Loopback);
        RunLoop::main().reset();
        AudioSession::shared().reset();
    }
    void TearDown() override {
        // The next test's players would share this output, and hear a player still playing here.
        EXPECT_TRUE(playersGone());
        RunLoop::main().reset();
        AudioSession::shared().reset();
        AudioOutput::setDeviceMode(AudioDeviceMode::Default);
    }

    // A 0.1 s tone at 22050 Hz.
    Ref<AudioPlayer> openTone(const std::string& name = "tone.wav") {
        auto player = AudioPlayer::open(writeSound(name));
        if (player) player->setDelegate(recorder.get());
        return player;
    }
    static std::vector<std::int16_t> render(double seconds) {
        std::vector<std::int16_t> out;
        EXPECT_TRUE(AudioPlayer::renderForTesting(int(seconds * kMixRate), &out));
        return out;
    }
    void drainRunLoop() {
        while (RunLoop::main().runOnce()) {
        }
    }
    // Waits until every player of the test has ended and let its output go: the feeder thread, in the middle
    // of a pass, may hold the last reference a moment longer.
    bool playersGone() const {
        for (int i = 0; i < 2000 && AudioOutput::openDeviceCount() > devices_; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return AudioOutput::openDeviceCount() == devices_;
    }

    Ref<Recorder> recorder = make<Recorder>();
    int devices_ = 0;
};

TEST_F(AudioPlayerTest, OpensOnlyFilesItCanPlay) {
    auto player = openTone();
    ASSERT_TRUE(player);
    EXPECT_DOUBLE_EQ(player->duration(), 0.1);
    EXPECT_EQ(player->numberOfChannels(), 1);
    EXPECT_EQ(player->currentTime(), 0);
    EXPECT_FALSE(player->isPlaying());

    std::string surround = writeSound("surround.wav", {.channels = 6});
    for (const std::string& path : {std::string("/nonexistent/music.mp3"), surround}) {
        LogCapture logs;
        std::string error;
        EXPECT_FALSE(AudioPlayer::open(path, &error)) << path;
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(logs.contains(path));
    }

    // Without any output device nothing can play.
    player = nullptr;
    AudioOutput::setDeviceMode(AudioDeviceMode::None);
    LogCapture logs;
    EXPECT_FALSE(openTone());
    EXPECT_TRUE(logs.contains("no audio output"));
}

TEST_F(AudioPlayerTest, PlaysTheFileAtItsVolume) {
    auto player = openTone();
    ASSERT_TRUE(player);
    ASSERT_TRUE(player->prepareToPlay());
    EXPECT_TRUE(silentAfterFade(render(0.04)));
    ASSERT_TRUE(player->play());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_GT(peak(render(0.02)), 8000);
    EXPECT_NEAR(player->currentTime(), 0.03, 0.012);

    player->setVolume(0);
    EXPECT_TRUE(silentAfterFade(render(0.04)));
    player->setVolume(2); // clamped to full volume
    EXPECT_EQ(player->volume(), 1.0f);
    EXPECT_GT(peak(render(0.02)), 8000);
}

TEST_F(AudioPlayerTest, FinishesAfterItsLastLoop) {
    for (int loops : {0, 1, 3}) {
        SCOPED_TRACE(loops);
        recorder->finished = 0;
        auto player = openTone();
        ASSERT_TRUE(player);
        player->setNumberOfLoops(loops);
        ASSERT_TRUE(player->play());
        render(0.1 * (loops + 1) - 0.03);
        drainRunLoop();
        EXPECT_TRUE(player->isPlaying());
        EXPECT_EQ(recorder->finished, 0);

        render(0.06);
        EXPECT_FALSE(player->isPlaying());
        EXPECT_EQ(player->currentTime(), 0);
        EXPECT_TRUE(silentAfterFade(render(0.04)));
        EXPECT_EQ(recorder->finished, 0); // delivered on the main run loop
        drainRunLoop();
        EXPECT_EQ(recorder->finished, 1);
    }
}

TEST_F(AudioPlayerTest, MinusOneLoopsForEver) {
    auto player = openTone();
    ASSERT_TRUE(player);
    player->setNumberOfLoops(-1);
    ASSERT_TRUE(player->play());
    render(0.73);
    drainRunLoop();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(recorder->finished, 0);
    EXPECT_NEAR(player->currentTime(), 0.03, 0.012); // wrapped back into the file
    EXPECT_GT(peak(render(0.02)), 8000);

    // Ending the loop lets the current pass finish.
    player->setNumberOfLoops(0);
    render(0.5);
    drainRunLoop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(recorder->finished, 1);
}

TEST_F(AudioPlayerTest, TheNextPlayerPlaysInTheContextTheOutputKept) {
    // Held as the effects hold it: the output outlives the change from one player to the next.
    auto output = AudioOutput::shared(kMixRate);
    ASSERT_TRUE(output);
    auto first = openTone("first.wav");
    ASSERT_TRUE(first && first->play());
    int made = AudioOutput::contextsMade();
    first = nullptr;
    auto second = openTone("second.wav");
    ASSERT_TRUE(second && second->play());
    EXPECT_EQ(AudioOutput::contextsMade(), made);
    EXPECT_GT(peak(render(0.02)), 8000);

    // The kept context ends with its output; the next player plays on the next output.
    second = nullptr;
    output = nullptr;
    auto third = openTone("third.wav");
    ASSERT_TRUE(third && third->play());
    EXPECT_GT(peak(render(0.02)), 8000);
}

TEST_F(AudioPlayerTest, PauseAndStopKeepThePosition) {
    auto player = AudioPlayer::open(writeSound("long.wav", {.frames = 22050}));
    ASSERT_TRUE(player);
    ASSERT_TRUE(player->play());
    render(0.2);
    player->pause();
    EXPECT_FALSE(player->isPlaying());
    double paused = player->currentTime();
    EXPECT_NEAR(paused, 0.2, 0.012);
    EXPECT_TRUE(silentAfterFade(render(0.1)));
    EXPECT_EQ(player->currentTime(), paused);

    ASSERT_TRUE(player->play());
    render(0.1);
    player->stop();
    EXPECT_NEAR(player->currentTime(), 0.3, 0.02);

    player->setCurrentTime(0.75);
    EXPECT_NEAR(player->currentTime(), 0.75, 1e-4);
    ASSERT_TRUE(player->play());
    render(0.1);
    EXPECT_NEAR(player->currentTime(), 0.85, 0.012);
    player->setCurrentTime(0.5); // while playing: jumps and goes on
    EXPECT_TRUE(player->isPlaying());
    render(0.1);
    EXPECT_NEAR(player->currentTime(), 0.6, 0.012);
    player->setCurrentTime(-3);
    EXPECT_NEAR(player->currentTime(), 0, 0.001);

    // Times no frame count can hold are kept within the file too.
    player->stop();
    player->setCurrentTime(1e300);
    EXPECT_NEAR(player->currentTime(), player->duration(), 1e-4);
    player->setCurrentTime(-INFINITY);
    EXPECT_EQ(player->currentTime(), 0);
    player->setCurrentTime(1.0);
    player->setCurrentTime(NAN);
    EXPECT_EQ(player->currentTime(), 0);
}

TEST_F(AudioPlayerTest, InterruptionsPauseAndTellTheDelegate) {
    auto player = openTone();
    auto idle = openTone("idle.wav");
    ASSERT_TRUE(player && idle);
    player->setNumberOfLoops(-1);
    ASSERT_TRUE(player->play());
    render(0.02);

    AudioSession::shared().beginInterruption();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(silentAfterFade(render(0.04)));
    EXPECT_EQ(recorder->began, 0);
    drainRunLoop();
    EXPECT_EQ(recorder->began, 1); // the idle player was not interrupted

    AudioSession::shared().endInterruption();
    drainRunLoop();
    EXPECT_EQ(recorder->ended, 1);
    EXPECT_FALSE(player->isPlaying()); // resuming is the delegate's choice
    ASSERT_TRUE(player->play());
    EXPECT_GT(peak(render(0.02)), 8000);

    // An interruption that ends without the resume flag leaves the players uninformed.
    AudioSession::shared().beginInterruption();
    AudioSession::shared().endInterruption(0);
    drainRunLoop();
    EXPECT_EQ(recorder->began, 2);
    EXPECT_EQ(recorder->ended, 1);
}

TEST_F(AudioPlayerTest, PlaysCompressedFiles) {
    auto player =
        AudioPlayer::open(writeSound("music.mp3", {.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III,
                                                   .channels = 2,
                                                   .sampleRate = 44100,
                                                   .frames = 8820}));
    ASSERT_TRUE(player);
    EXPECT_EQ(player->numberOfChannels(), 2);
    ASSERT_TRUE(player->play());
    EXPECT_GT(peak(render(0.1)), 8000);
}

// The game's music: an MP3 stream, whose decoder may mangle the frame it lands in after a seek. 2 s of a
// 441 Hz tone (a period of 100 frames at 44100 Hz).
std::string musicFixture() {
    return writeSound("music-tone.mp3", {.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III,
                                         .channels = 2,
                                         .sampleRate = 44100,
                                         .frames = 88200,
                                         .frequency = 441});
}

// A pause keeps the source's queue and position: playing again resumes them without seeking the reader
// or decoding anything again, so the tone goes on where it stopped.
TEST_F(AudioPlayerTest, PauseAndPlayResumeWithoutSeeking) {
    auto player = AudioPlayer::open(musicFixture());
    ASSERT_TRUE(player);
    ASSERT_TRUE(player->play());
    std::vector<std::int16_t> played = render(0.1);
    const int seeks = AudioFileReader::seeksMade();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const double before = player->currentTime();
        player->pause();
        EXPECT_FALSE(player->isPlaying());
        EXPECT_EQ(player->currentTime(), before);
        std::vector<std::int16_t> silence = render(0.05);
        EXPECT_TRUE(silentAfterFade(silence));
        EXPECT_EQ(player->currentTime(), before);
        ASSERT_TRUE(player->play());
        std::vector<std::int16_t> more = render(0.07);
        // The mix lags the player by a few frames: the tone's last frames before the pause are in `silence`.
        played.insert(played.end(), silence.begin(), silence.end());
        played.insert(played.end(), more.begin(), more.end());
        EXPECT_NEAR(player->currentTime(), before + 0.07, 0.012);
    }
    EXPECT_EQ(AudioFileReader::seeksMade(), seeks);
    ToneCheck tone = checkTone(played, 100);
    EXPECT_EQ(tone.silentRuns, 6);
    EXPECT_GT(tone.periods, 200);
    EXPECT_LT(tone.worstStray, 3);

    // A new time while paused is one seek, made when playing starts again.
    player->pause();
    player->setCurrentTime(1.5);
    EXPECT_EQ(player->currentTime(), 1.5);
    EXPECT_EQ(AudioFileReader::seeksMade(), seeks);
    ASSERT_TRUE(player->play());
    EXPECT_EQ(AudioFileReader::seeksMade(), seeks + 1);
    render(0.1);
    EXPECT_NEAR(player->currentTime(), 1.6, 0.012);
}

// A player paused in a later pass resumes in it and finishes after its last loop, and an interruption while
// it is paused leaves it as it is.
TEST_F(AudioPlayerTest, APauseKeepsThePassAndSitsOutInterruptions) {
    auto player = openTone();
    ASSERT_TRUE(player);
    player->setNumberOfLoops(1);
    ASSERT_TRUE(player->play());
    render(0.15);
    player->pause();
    EXPECT_NEAR(player->currentTime(), 0.05, 0.012);
    AudioSession::shared().beginInterruption();
    AudioSession::shared().endInterruption();
    render(0.1);
    drainRunLoop();
    EXPECT_EQ(recorder->began + recorder->ended, 0);
    EXPECT_NEAR(player->currentTime(), 0.05, 0.012);

    ASSERT_TRUE(player->play());
    render(0.02);
    drainRunLoop();
    EXPECT_TRUE(player->isPlaying());
    render(0.06);
    EXPECT_FALSE(player->isPlaying());
    drainRunLoop();
    EXPECT_EQ(recorder->finished, 1);
}

// Moving back to the start counts the loops afresh, whatever pass the player was in.
TEST_F(AudioPlayerTest, RestartingFromTheStartCountsTheLoopsAfresh) {
    struct Case {
        int loopsBefore;
        double played;
        int loopsAfter;
    } cases[] = {{-1, 0.35, 0}, {3, 0.25, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loopsBefore);
        recorder->finished = 0;
        auto player = openTone();
        ASSERT_TRUE(player);
        player->setNumberOfLoops(c.loopsBefore);
        ASSERT_TRUE(player->play());
        render(c.played);
        player->pause();
        player->setCurrentTime(0);
        player->setNumberOfLoops(c.loopsAfter);
        ASSERT_TRUE(player->play());
        render(0.1 * (c.loopsAfter + 1) - 0.03);
        drainRunLoop();
        EXPECT_TRUE(player->isPlaying());
        EXPECT_EQ(recorder->finished, 0);

        render(0.06);
        EXPECT_FALSE(player->isPlaying());
        drainRunLoop();
        EXPECT_EQ(recorder->finished, 1);
    }
}

// The audio library's wave writer as the default device: it records in real time, so the pauses here are
// waits on real time. Runs in an entry of its own (tests/CMakeLists.txt), which selects the writer and names
// the recording in PARKDASH_WAVE_RECORDING before the library starts.
class AudioPlayerRecordingTest : public AudioPlayerTest {
protected:
    void SetUp() override {
        AudioPlayerTest::SetUp();
        AudioOutput::setDeviceMode(AudioDeviceMode::Default);
    }
    static void wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

TEST_F(AudioPlayerRecordingTest, ResumesContinueTheMusicWithoutAGap) {
    const char* recording = std::getenv("PARKDASH_WAVE_RECORDING");
    if (!recording)
        GTEST_SKIP() << "needs the wave writer as the default device (entry platform.player_recording)";
    std::filesystem::remove(recording);
    constexpr int kPauses = 4;
    {
        auto player = AudioPlayer::open(musicFixture());
        ASSERT_TRUE(player);
        ASSERT_TRUE(player->play());
        wait(150);
        for (int i = 0; i < kPauses; ++i) {
            player->pause();
            wait(60);
            ASSERT_TRUE(player->play());
            wait(120);
        }
    }
    // The writer completes the file on closing.
    ASSERT_TRUE(playersGone());

    auto reader = AudioFileReader::open(recording);
    ASSERT_TRUE(reader);
    ASSERT_EQ(reader->format().channels, 2);
    std::vector<std::int16_t> samples;
    ASSERT_TRUE(reader->readConverted(samples));
    // No run of silence but the pauses, and across each the tone goes on where it stopped. (A writer that
    // lags behind a busy machine records less of the tone than the waits last, and could miss a pause.)
    ToneCheck tone = checkTone(samples, reader->format().sampleRate / 441);
    EXPECT_LE(tone.silentRuns, kPauses);
    EXPECT_GT(tone.periods, 100);
    EXPECT_LT(tone.worstStray, 3);
}

} // namespace audio_player_test
