// Every shared instance of the engine: a purge lets go of the instance (a caller's reference keeps it
// alive), a second purge finds nothing to release, and the next use makes a new one.
#include <functional>

#include <gtest/gtest.h>

#include "engine/CCActionManager.h"
#include "engine/CCConfiguration.h"
#include "engine/CCDirector.h"
#include "engine/CCScheduler.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTextureCache.h"
#include "engine/CCTouchDispatcher.h"

namespace shared_instances_test {

using platform::Object;
using platform::Ref;

struct Shared {
    const char* name;
    std::function<Object*()> get;
    std::function<void()> purge;
};

class SharedInstancesTest : public ::testing::Test {
protected:
    void SetUp() override { purgeAll(); }
    void TearDown() override { purgeAll(); }
    static void purgeAll() {
        CCDirector::purgeSharedDirector();
        CCActionManager::purgeSharedManager(); // before the scheduler, which it would make again
        CCScheduler::purgeSharedScheduler();
        CCTouchDispatcher::purgeSharedDispatcher();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCTextureCache::purgeSharedTextureCache();
        CCConfiguration::purgeSharedConfiguration();
    }
};

TEST_F(SharedInstancesTest, APurgeLetsGoOnceAndTheNextUseMakesANewInstance) {
    const Shared shared[] = {
        {"director", [] { return CCDirector::sharedDirector(); }, &CCDirector::purgeSharedDirector},
        {"scheduler", [] { return CCScheduler::sharedScheduler(); }, &CCScheduler::purgeSharedScheduler},
        {"action manager", [] { return CCActionManager::sharedManager(); },
         &CCActionManager::purgeSharedManager},
        {"touch dispatcher", [] { return CCTouchDispatcher::sharedDispatcher(); },
         &CCTouchDispatcher::purgeSharedDispatcher},
        {"configuration", [] { return CCConfiguration::sharedConfiguration(); },
         &CCConfiguration::purgeSharedConfiguration},
        {"texture cache", [] { return CCTextureCache::sharedTextureCache(); },
         &CCTextureCache::purgeSharedTextureCache},
        {"sprite frame cache", [] { return CCSpriteFrameCache::sharedSpriteFrameCache(); },
         &CCSpriteFrameCache::purgeSharedSpriteFrameCache},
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
        held = nullptr;
        s.purge();
    }
}

} // namespace shared_instances_test
