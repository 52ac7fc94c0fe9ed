/*
 * Checks how CDBufferManager maps path strings to engine buffer ids: lookups that may or may not
 * load, reuse of released ids, keying by the exact string, and retrying after a failed load. Each
 * test first starts the fixture's engine and hands it to the manager through initWithEngine,
 * because loading goes through that engine.
 */
#include "audio/CDBufferManager.h"

#include <filesystem>

#include "tests/audio/SoundEngineTesting.h"

namespace cd_buffer_manager_test {

class CDBufferManagerTest : public SoundEngineTest {
protected:
    void SetUp() override {
        SoundEngineTest::SetUp();
        startEngine();
        manager = platform::make<CDBufferManager>();
        manager->initWithEngine(engine.get());
    }
    static std::string file(const std::string& name) { return fixtures::writeSound(name); }
    platform::Ref<CDBufferManager> manager;
};

TEST_F(CDBufferManagerTest, LoadsEachPathOnceAndReusesFreedIdsLastFirst) {
    std::string a = file("a.wav"), b = file("b.wav"), c = file("c.wav");
    EXPECT_EQ(manager->bufferForFile(a, false), -1); // not loaded, not created
    EXPECT_EQ(engine->bufferState(0), kCDBufferStateEmpty);
    // Ids are handed out from 0 in request order, and asking for a again returns its existing 0
    // without loading anything.
    EXPECT_EQ(manager->bufferForFile(a, true), 0);
    EXPECT_EQ(manager->bufferForFile(b, true), 1);
    EXPECT_EQ(manager->bufferForFile(a, true), 0);
    EXPECT_EQ(manager->bufferForFile(c, false), -1);
    EXPECT_EQ(engine->bufferState(0), kCDBufferStateReady);

    manager->releaseBufferForFile(a);
    manager->releaseBufferForFile(a); // unknown now: nothing
    // Releasing a path unloads its buffer, so entry 0 goes back to empty.
    EXPECT_EQ(engine->bufferState(0), kCDBufferStateEmpty);
    manager->releaseBufferForFile(b);
    // Freed ids come back last-freed first: b's 1 was freed after a's 0, so c takes 1, a then
    // takes 0, and b gets the fresh 2.
    EXPECT_EQ(manager->bufferForFile(c, true), 1);
    EXPECT_EQ(manager->bufferForFile(a, true), 0);
    EXPECT_EQ(manager->bufferForFile(b, true), 2);

    // One file named by two path strings is two entries.
    std::string dir = a.substr(0, a.rfind('/'));
    EXPECT_EQ(manager->bufferForFile(dir + "/./a.wav", true), 3);
}

TEST_F(CDBufferManagerTest, AFailedLoadGivesItsIdBackAndIsTriedAgain) {
    std::string late = fixtures::soundFixturePath("late.wav");
    std::filesystem::remove(late); // written by the test below
    // A failed load keeps neither the path nor its id, so the lookup after it misses and the
    // retry, once the file exists, gets 0.
    EXPECT_EQ(manager->bufferForFile(late, true), -1);
    EXPECT_EQ(manager->bufferForFile(late, false), -1);
    fixtures::writeSound("late.wav");
    EXPECT_EQ(manager->bufferForFile(late, true), 0);
    EXPECT_EQ(manager->bufferForFile(file("next.wav"), true), 1);

    // Without its engine nothing loads.
    engine = nullptr;
    EXPECT_EQ(manager->bufferForFile(file("after.wav"), true), -1);
    // With the fixture's engine reference dropped, new paths fail, but a path already mapped still
    // answers its id.
    EXPECT_EQ(manager->bufferForFile(late, true), 0);
}

} // namespace cd_buffer_manager_test
