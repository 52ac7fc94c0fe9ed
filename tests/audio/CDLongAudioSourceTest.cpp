/*
 * Exercises CDLongAudioSource, which loads one file at a time into a player, using the
 * AudioManagerTest fixture to render audio and drain the main run loop. Tests cover reloading the
 * same or another path, failed opens, loop counts and the finish callback, volume with mute and
 * enable, and restarting after an audio session interruption. SourceRecorder counts the delegate
 * callbacks, so a test can see whether a file change or a finish was reported.
 */
#include "audio/CDLongAudioSource.h"

#include <filesystem>

#include "tests/audio/AudioManagerTesting.h"

namespace cd_long_audio_source_test {

using platform::AudioSession;

// Counts are per fixture, and every source made by newSource reports into the same recorder.
class SourceRecorder : public platform::Object, public CDLongAudioSourceDelegate {
public:
    void cdAudioSourceDidFinishPlaying(CDLongAudioSource*) override { ++finished; }
    void cdAudioSourceFileDidChange(CDLongAudioSource*) override { ++changed; }
    int finished = 0, changed = 0;
};

class CDLongAudioSourceTest : public AudioManagerTest {
protected:
    platform::Ref<CDLongAudioSource> newSource() {
        auto source = platform::make<CDLongAudioSource>();
        source->init();
        source->setDelegate(recorder.get());
        return source;
    }
    platform::Ref<SourceRecorder> recorder = platform::make<SourceRecorder>();
};

TEST_F(CDLongAudioSourceTest, SameFileRestartsOnTheSamePlayerAndAnotherReplacesIt) {
    std::string first = tone("first.wav", 1.0), second = tone("second.wav", 1.0);
    auto source = newSource();
    EXPECT_EQ(source->state(), kCDLongAudioStateEmpty);
    EXPECT_FALSE(source->isPlaying());

    source->load(first);
    EXPECT_EQ(source->state(), kCDLongAudioStateLoaded);
    EXPECT_EQ(source->audioSourceFilePath(), first);
    EXPECT_EQ(recorder->changed, 1);
    // Held so that its address cannot be reused by the player that replaces it.
    platform::Ref<platform::AudioPlayer> player(source->audioSourcePlayer());
    ASSERT_TRUE(player);
    source->play();
    render(0.3);
    EXPECT_NEAR(player->currentTime(), 0.3, 0.02);

    // Loading the path already loaded keeps the same player, rewinds it to 0, stops it and sends
    // no file-change callback.
    source->load(first);
    EXPECT_EQ(source->audioSourcePlayer(), player.get());
    EXPECT_EQ(player->currentTime(), 0);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(recorder->changed, 1);

    // Another path replaces the player with a new one for that path, stops the old player, and
    // counts as the second file change.
    source->load(second);
    ASSERT_NE(source->audioSourcePlayer(), nullptr);
    EXPECT_NE(source->audioSourcePlayer(), player.get());
    EXPECT_EQ(source->audioSourcePlayer()->path(), second);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(source->audioSourceFilePath(), second);
    EXPECT_EQ(recorder->changed, 2);
}

TEST_F(CDLongAudioSourceTest, AFileThatFailsToOpenLeavesItEmptyAndIsTriedAgain) {
    auto source = newSource();
    source->load(tone("good.wav"));
    ASSERT_TRUE(source->audioSourcePlayer());

    std::string later = fixtures::soundFixturePath("later.wav");
    std::filesystem::remove(later); // written by the test below
    // A missing file drops the previous player and leaves the source empty; play, resume and
    // rewind then do nothing.
    source->load(later);
    EXPECT_EQ(source->state(), kCDLongAudioStateEmpty);
    EXPECT_FALSE(source->audioSourcePlayer());
    source->play();
    source->resume();
    source->rewind();
    EXPECT_FALSE(source->isPlaying());

    tone("later.wav");
    // The failed path is not kept as loaded, so loading it again once the file exists opens it.
    source->load(later);
    EXPECT_EQ(source->state(), kCDLongAudioStateLoaded);
    ASSERT_TRUE(source->audioSourcePlayer());
    source->play();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(CDLongAudioSourceTest, MinusOneLoopsWrapAndZeroFinishesOnce) {
    std::string shortTone = tone("short.wav", 0.1);
    auto looping = newSource();
    looping->setNumberOfLoops(-1);
    looping->load(shortTone);
    EXPECT_EQ(looping->audioSourcePlayer()->numberOfLoops(), -1);
    looping->play();
    // With -1 loops a 0.1 s tone rendered for 0.35 s wraps three times and sits near 0.35 − 0.3 =
    // 0.05 s, with no finish reported.
    render(0.35);
    drainRunLoop();
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_NEAR(looping->audioSourcePlayer()->currentTime(), 0.05, 0.015);
    EXPECT_EQ(recorder->finished, 0);
    looping->stop();

    auto once = newSource();
    once->load(shortTone);
    // A loop count set after load reaches the player already created.
    once->setNumberOfLoops(0);
    once->play();
    render(0.2);
    drainRunLoop();
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(recorder->finished, 1);
    // Rendering past the end again adds no second finish callback.
    render(0.2);
    drainRunLoop();
    EXPECT_EQ(recorder->finished, 1);
}

TEST_F(CDLongAudioSourceTest, VolumeMuteAndEnable) {
    auto source = newSource();
    source->setVolume(0.5f);
    source->load(tone("a.wav", 1.0));
    EXPECT_FLOAT_EQ(source->audioSourcePlayer()->volume(), 0.5f);

    source->setMute(true);
    EXPECT_EQ(source->audioSourcePlayer()->volume(), 0.0f);
    // While muted the requested volume is stored, but the player stays at 0 until unmute applies
    // it.
    source->setVolume(0.25f); // kept for later
    EXPECT_EQ(source->audioSourcePlayer()->volume(), 0.0f);
    source->load(tone("b.wav", 1.0)); // a new player starts silent too
    EXPECT_EQ(source->audioSourcePlayer()->volume(), 0.0f);
    source->setMute(false);
    EXPECT_FLOAT_EQ(source->audioSourcePlayer()->volume(), 0.25f);
    EXPECT_FLOAT_EQ(source->volume(), 0.25f);

    source->play();
    render(0.2);
    // Disabling stops the player and rewinds it to 0.
    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->audioSourcePlayer()->currentTime(), 0);
    source->play(); // refused while disabled
    EXPECT_FALSE(source->isPlaying());
    source->resume(); // plays whether or not enabled
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(CDLongAudioSourceTest, PlayersRestartAfterAnInterruptionUnlessTheyAreMusicThatMayNotPlay) {
    CDAudioManager::configure(kCDModeEffectsAndMusic);
    CDAudioManager* manager = CDAudioManager::sharedManager();
    auto music = newSource();
    music->setBackgroundMusic(true);
    auto other = newSource();
    for (auto* source : {music.get(), other.get()}) {
        source->setNumberOfLoops(-1);
        source->load(tone("loop.wav"));
        source->play();
    }

    // Both sources stop when the interruption begins and restart when it ends.
    AudioSession::shared().beginInterruption();
    drainRunLoop();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(other->isPlaying());
    AudioSession::shared().endInterruption();
    drainRunLoop();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(other->isPlaying());

    // In effects-only mode the background-music source stays stopped after the interruption, while
    // the other source restarts.
    manager->setMode(kCDModeEffectsOnly);
    AudioSession::shared().beginInterruption();
    AudioSession::shared().endInterruption();
    drainRunLoop();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(other->isPlaying());
}

} // namespace cd_long_audio_source_test
