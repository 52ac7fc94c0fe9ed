// Every shared instance of the extensions: a purge lets go of the instance (a caller's reference keeps it
// alive), a second purge finds nothing to release, and the next use makes a new one.
#include <functional>

#include <gtest/gtest.h>

#include "QuibExtensions/ClassesFreeSourceCode/TextureAtlasManager.h"

namespace shared_instances_test {

using platform::Object;
using platform::Ref;

struct Shared {
    const char* name;
    std::function<Object*()> get;
    std::function<void()> purge;
};

TEST(SharedInstancesTest, APurgeLetsGoOnceAndTheNextUseMakesANewInstance) {
    const Shared shared[] = {
        {"texture atlas manager", [] { return TextureAtlasManager::singleton(); },
         &TextureAtlasManager::purgeSingleton},
    };
    for (const Shared& s : shared) {
        SCOPED_TRACE(s.name);
        s.purge();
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

TEST(SharedInstancesTest, ANewAtlasManagerBecomesTheSingletonOnlyWhileThereIsNone) {
    TextureAtlasManager::purgeSingleton();
    Ref<TextureAtlasManager> made = platform::make<TextureAtlasManager>();
    EXPECT_EQ(TextureAtlasManager::singleton(), made.get());
    EXPECT_EQ(made->retainCount(), 2u); // the caller's and the singleton's
    TextureAtlasManager::purgeSingleton();
    EXPECT_EQ(made->retainCount(), 1u);
}

} // namespace shared_instances_test
