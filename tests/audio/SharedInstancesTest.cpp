// Every shared instance of the audio library: a purge lets go of the instance (a caller's reference keeps
// it alive), a second purge finds nothing to release, and the next use makes a new one that works.
#include <functional>

#include "audio/CDSoundEngine.h"
#include "tests/audio/AudioManagerTesting.h"

namespace shared_instances_test {

using platform::Object;
using platform::Ref;

struct Shared {
    const char* name;
    std::function<Object*()> get;
    std::function<void()> purge;
};

class SharedInstancesTest : public AudioManagerTest {};

TEST_F(SharedInstancesTest, APurgeLetsGoOnceAndTheNextUseMakesANewInstance) {
    const Shared shared[] = {
        {"audio manager", [] { return CDAudioManager::sharedManager(); }, &CDAudioManager::end},
        {"audio facade", [] { return SimpleAudioEngine::sharedEngine(); }, &SimpleAudioEngine::end},
    };
    for (const Shared& s : shared) {
        SCOPED_TRACE(s.name);
        Ref<Object> held(s.get());
        ASSERT_TRUE(held);
        s.purge();
        s.purge();
        EXPECT_EQ(held->retainCount(), 1u); // only the caller's reference is left
        Object* fresh = s.get();
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(fresh, held.get());
        EXPECT_EQ(s.get(), fresh);
        // The old instance goes while the new one is in use, and leaves it the session.
        ASSERT_TRUE(platform::AudioSession::shared().setActive(true));
        held = nullptr;
        EXPECT_TRUE(platform::AudioSession::shared().isActive());
        EXPECT_EQ(platform::AudioSession::shared().delegate(), CDAudioManager::existingSharedManager());
        s.purge();
    }
}

TEST_F(SharedInstancesTest, AFacadeHeldPastItsEndLeavesItsSuccessorWorking) {
    std::string effect = tone("effect.wav");
    Ref<SimpleAudioEngine> old(SimpleAudioEngine::sharedEngine());
    SimpleAudioEngine::end();
    SimpleAudioEngine* engine = SimpleAudioEngine::sharedEngine();
    old = nullptr;
    ALuint source = engine->playEffect(effect);
    EXPECT_NE(source, kCDSoundMuted);
    EXPECT_NE(source, kCDNoSource);
}

} // namespace shared_instances_test
