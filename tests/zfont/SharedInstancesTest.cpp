// Every shared instance of the font library: a purge lets go of the instance (a caller's reference keeps
// it alive), a second purge finds nothing to release, and the next use makes a new one.
#include <functional>

#include <gtest/gtest.h>

#include "external/zfont/FontManager.h"
#include "platform/ui/Font.h"

namespace shared_instances_test {

using platform::Object;
using platform::Ref;

struct Shared {
    const char* name;
    std::function<Object*()> get;
    std::function<void()> purge;
};

class SharedInstancesTest : public testing::Test {
protected:
    // Making the shared registry installs the text lookup hook: leave neither behind.
    void TearDown() override {
        platform::Font::setLookupHook({});
        FontManager::resetSharedManager();
    }
};

TEST_F(SharedInstancesTest, APurgeLetsGoOnceAndTheNextUseMakesANewInstance) {
    const Shared shared[] = {
        {"font registry", [] { return FontManager::sharedManager(); }, &FontManager::resetSharedManager},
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
