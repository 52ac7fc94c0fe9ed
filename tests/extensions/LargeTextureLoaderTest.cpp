/*
 * Checks that LargeTextureLoader is attached to its delegate node and loads one file per interval.
 * Each load is bracketed by before and after callbacks. A missing file still gets its after
 * callback, with a null texture. Once the queue is empty, the loader reports completion on every
 * later tick until it is removed from its parent.
 */
#include "QuibExtensions/ClassesFreeSourceCode/LargeTextureLoader.h"

#include <string>
#include <vector>

#include "tests/extensions/ExtensionsTestSupport.h"

namespace large_texture_loader_test {

using platform::make;
using platform::Ref;

// The listener is a CCNode so that the loader can become its child, and a
// LargeTextureLoaderDelegate so that it receives the callbacks it records.
class Listener : public CCNode, public LargeTextureLoaderDelegate {
public:
    void onBeforeTextureLoad(const std::string& name) override { log.push_back("before " + name); }
    void onAfterTextureLoad(const std::string& name, CCTexture2D* texture) override {
        log.push_back("after " + name + (texture ? " loaded" : " missing"));
    }
    void onCompletedTextureLoad() override { log.push_back("completed"); }
    std::vector<std::string> log;
};

class LargeTextureLoaderTest : public ExtensionsTest {};

TEST_F(LargeTextureLoaderTest, OneTexturePerIntervalThenTheCompletionOnEveryTick) {
    addPicture("a.png", 8, 8);
    addPicture("b.png", 8, 8);
    auto listener = make<Listener>();
    listener->init();
    scene->addChild(listener.get());
    Ref<LargeTextureLoader> loader = LargeTextureLoader::largeTextureLoaderWithDelegate(
        listener.get(), {"a.png", "missing.png", "b.png"}, 1);
    ASSERT_TRUE(loader);
    EXPECT_EQ(loader->parent(), listener.get());
    EXPECT_EQ(loader->numLeftToLoad(), 3);

    // 45 refreshes are 0.75 s, which is short of the 1 s interval.
    refreshes(45); // 0.75 s: nothing yet
    EXPECT_TRUE(listener->log.empty());
    // 75 refreshes in all are 1.25 s, so exactly one tick has passed and only "a.png" has loaded.
    refreshes(30);
    EXPECT_EQ(listener->log, (std::vector<std::string>{"before a.png", "after a.png loaded"}));
    EXPECT_TRUE(CCTextureCache::sharedTextureCache()->textureForKey("a.png"));
    refreshes(120);
    // These 180 refreshes take the total to 4.25 s. The ticks at 2 s and 3 s load the other two
    // files, and the tick at 4 s reports completion.
    refreshes(60);
    EXPECT_EQ(listener->log, (std::vector<std::string>{"before a.png", "after a.png loaded",
                                                       "before missing.png", "after missing.png missing",
                                                       "before b.png", "after b.png loaded", "completed"}));
    EXPECT_EQ(loader->numLeftToLoad(), 0);
    // Another second gives one more tick. That tick reports completion a second time instead of
    // stopping.
    refreshes(60);
    EXPECT_EQ(listener->log.back(), "completed");
    EXPECT_EQ(listener->log.size(), 8u) << "the completion comes on every tick";

    // Removing the loader from its parent ends its ticks, so the log stops growing.
    listener->removeChild(loader.get(), true);
    refreshes(120);
    EXPECT_EQ(listener->log.size(), 8u);
}

TEST_F(LargeTextureLoaderTest, TheDelegateMustBeALoaderDelegate) {
    // A plain CCNode that is not a LargeTextureLoaderDelegate must raise an assertion.
    EXPECT_NE(test::assertionMessage(
                  [] { LargeTextureLoader::largeTextureLoaderWithDelegate(CCNode::node().get(), {}, 1); }),
              "");
}

} // namespace large_texture_loader_test
