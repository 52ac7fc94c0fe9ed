/*
 * Exercises the shared audio session: its starting state, injected failure counters for category
 * and activation, delivery of interruptions to a delegate, and forgetting a delegate whose object
 * was destroyed. Every test works on the one process-wide instance, so the fixture resets it both
 * before and after each test to keep state from leaking between tests. Delegates log each call as
 * a string, so the tests can compare both which calls arrived and their order.
 */
#include "platform/audio/AudioSession.h"

#include <gtest/gtest.h>

namespace audio_session_test {

using namespace platform;

// Records "begin" and "end" so a test can check both the calls and their order.
class PlainDelegate : public Object, public AudioSessionDelegate {
public:
    void beginInterruption() override { events.push_back("begin"); }
    void endInterruption() override { events.push_back("end"); }
    std::vector<std::string> events;
};

// Adds the flags interface on top of PlainDelegate; the expected log shows "end:N" from this
// delegate rather than "end", so the session calls endInterruptionWithFlags when a delegate offers
// it.
class FlagsDelegate : public PlainDelegate, public AudioSessionInterruptionFlagsDelegate {
public:
    void endInterruptionWithFlags(unsigned flags) override {
        events.push_back("end:" + std::to_string(flags));
    }
};

class AudioSessionTest : public ::testing::Test {
protected:
    void SetUp() override { session.reset(); }
    void TearDown() override { session.reset(); }
    // Bound to the shared instance, so the reset in SetUp and TearDown is the only isolation
    // between tests.
    AudioSession& session = AudioSession::shared();
};

TEST_F(AudioSessionTest, StartsInactiveAmbientOnTheSpeaker) {
    EXPECT_EQ(session.category(), AudioSessionCategory::Ambient);
    EXPECT_FALSE(session.isActive());
    EXPECT_EQ(session.otherAudioIsPlaying(), 0u);
    EXPECT_EQ(session.audioRoute(), std::optional<std::string>("Speaker"));

    session.setOtherAudioPlaying(true);
    session.setAudioRoute(std::nullopt);
    EXPECT_NE(session.otherAudioIsPlaying(), 0u);
    EXPECT_FALSE(session.audioRoute());
}

TEST_F(AudioSessionTest, InjectedFailuresAreCountedDown) {
    // One injected failure: the first setCategory refuses and leaves Ambient, and the second
    // succeeds.
    session.setCategoryFailures(1);
    EXPECT_FALSE(session.setCategory(AudioSessionCategory::Playback));
    EXPECT_EQ(session.category(), AudioSessionCategory::Ambient);
    EXPECT_TRUE(session.setCategory(AudioSessionCategory::Playback));
    EXPECT_EQ(session.category(), AudioSessionCategory::Playback);

    session.setActivationFailures(2);
    EXPECT_FALSE(session.setActive(true));
    EXPECT_FALSE(session.setActive(true));
    EXPECT_TRUE(session.setActive(true));
    EXPECT_TRUE(session.isActive());
    // Refused calls are counted too: two failures plus the success make 3.
    EXPECT_EQ(session.activationAttempts(), 3);

    // With -1 every activation in the loop is refused; the attempts reach 3 + 5 + 1 = 8, so the
    // deactivation is counted as an attempt as well.
    session.setActivationFailures(-1);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(session.setActive(true));
    EXPECT_TRUE(session.setActive(false)); // deactivation is never refused
    EXPECT_FALSE(session.isActive());
    EXPECT_EQ(session.activationAttempts(), 8);
}

TEST_F(AudioSessionTest, InterruptionsReachTheDelegate) {
    auto plain = make<PlainDelegate>();
    session.setDelegate(plain.get());
    ASSERT_TRUE(session.setActive(true));
    session.beginInterruption();
    session.beginInterruption(); // already interrupted: nothing new
    EXPECT_TRUE(session.isInterrupted());
    EXPECT_FALSE(session.isActive());
    // A plain delegate receives this as endInterruption, logged as "end"; the flags value is not
    // passed on.
    session.endInterruption(0);
    EXPECT_EQ(plain->events, (std::vector<std::string>{"begin", "end"}));
    EXPECT_FALSE(session.isInterrupted());
    EXPECT_FALSE(session.isActive()); // reactivating is the application's business

    auto flags = make<FlagsDelegate>();
    session.setDelegate(flags.get());
    session.beginInterruption();
    session.endInterruption(0);
    session.beginInterruption();
    // The argument-less form delivers flags 1, as the expected "end:1" shows.
    session.endInterruption();
    EXPECT_EQ(flags->events, (std::vector<std::string>{"begin", "end:0", "begin", "end:1"}));
}

TEST_F(AudioSessionTest, ForgetsADelegateThatDied) {
    auto delegate = make<PlainDelegate>();
    session.setDelegate(delegate.get());
    EXPECT_EQ(session.delegate(), delegate.get());
    // Dropping the only Ref destroys the delegate and delegate() then reads null, so the session
    // did not keep it alive; the interruption calls that follow must not reach it.
    delegate = nullptr;
    EXPECT_EQ(session.delegate(), nullptr);
    session.beginInterruption();
    session.endInterruption();
}

} // namespace audio_session_test
