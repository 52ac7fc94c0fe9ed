/*
 * Checks three helpers. The first draws a random number below a bound while skipping one value.
 * The second reports free memory in three units. The third removes a node's children and drops
 * from the texture cache the textures of children tagged kDontCacheTexture, covering sprites and
 * every picture of a button's menu items.
 */
#include "QuibExtensions/ClassesFreeSourceCode/Utilities.h"

#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>

#include "QuibExtensions/ClassesFreeSourceCode/SimpleButton.h"
#include "engine/CCLayer.h"
#include "engine/CCSprite.h"
#include "tests/extensions/ExtensionsTestSupport.h"

namespace utilities_test {

using platform::make;
using platform::Ref;

class UtilitiesTest : public ExtensionsTest {
protected:
    void pressed() {}
    static CCTextureCache* cache() { return CCTextureCache::sharedTextureCache(); }
    static bool cached(const std::string& name) { return bool(cache()->textureForKey(name)); }
};

// Serves as a button's target, since a button's target must not be null.
class Target : public platform::Object {
public:
    void pressed() {}
};

TEST_F(UtilitiesTest, RandomNumbersSkipTheExcludedValue) {
    struct Case {
        int except, maxRand;
        std::set<int> expected; // every value seen over many draws
    };
    // Each draw lies in [0, maxRand) without except: bound 3 skipping 2 leaves {0, 1}, and
    // skipping 7 leaves all three values.
    const Case cases[] = {
        {2, 3, {0, 1}}, {0, 2, {1}}, {1, 3, {0, 2}}, {7, 3, {0, 1, 2}}, // outside the range: nothing to skip
    };
    // A fixed seed keeps the 300 draws per case repeatable, so each expected value is seen.
    srandom(42);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "except " << c.except << " below " << c.maxRand);
        std::set<int> seen;
        for (int i = 0; i < 300; ++i)
            seen.insert(Utilities::getRandomNumberExceptFor(c.except, c.maxRand));
        EXPECT_EQ(seen, c.expected);
    }
    // Bounds of 1 or less leave at most one value, so they fail an assertion instead.
    for (int bound : {1, 0, -3})
        EXPECT_EQ(test::assertionMessage([&] { Utilities::getRandomNumberExceptFor(0, bound); }),
                  "getRandomNumberExceptFor requires maxRand > 1");
}

TEST_F(UtilitiesTest, FreeMemoryIsTheSystemsAvailablePages) {
    // Physical pages times page size gives the machine's total memory, an upper bound for what can
    // be free.
    const double total = double(sysconf(_SC_PHYS_PAGES)) * double(sysconf(_SC_PAGESIZE));
    const double bytes = Utilities::getAvailableBytes();
    EXPECT_GT(bytes, 0);
    EXPECT_LE(bytes, total);
    // Other processes change the figure between calls; the units must still agree roughly.
    EXPECT_NEAR(Utilities::getAvailableMegaBytes(), bytes / (1024 * 1024), total / (1024 * 1024) / 4);
    EXPECT_NEAR(Utilities::getAvailableKiloBytes(), bytes / 1024, total / 1024 / 4);
}

TEST_F(UtilitiesTest, PurgingDropsTheTexturesOfMarkedChildrenOnly) {
    for (const char* name :
         {"sprite.png", "keep.png", "btn.png", "btn-selected.png", "c.png", "c-sel.png", "c-off.png"})
        addPicture(name, 8, 8);
    auto target = make<Target>();
    Ref<CCNode> node = CCNode::node();
    Ref<CCSprite> marked = CCSprite::spriteWithFile("sprite.png");
    Ref<CCSprite> kept = CCSprite::spriteWithFile("keep.png");
    Ref<SimpleButton> button =
        SimpleButton::simpleButtonAtPosition(CGPoint{}, "btn", target.get(), SEL(Target, pressed));
    ASSERT_TRUE(marked && kept && button);
    // The button's own item has no disabled image; a second item has all three.
    button->menu()->addChild(CCMenuItemImage::itemFromNormalImage("c.png", "c-sel.png", "c-off.png").get());
    marked->setTag(kDontCacheTexture);
    button->setTag(kDontCacheTexture);
    node->addChild(marked.get());
    node->addChild(kept.get());
    node->addChild(button.get());
    scene->addChild(node.get());
    // Only the cache and the nodes hold the textures.
    marked = kept = nullptr;
    button = nullptr;
    const size_t before = cache()->textureCount();

    Utilities::removeChildrenAndPurgeUncachedTextures(node.get());
    EXPECT_EQ(node->children()->count(), 0u);
    for (const char* name : {"sprite.png", "btn.png", "btn-selected.png", "c.png", "c-sel.png", "c-off.png"})
        EXPECT_FALSE(cached(name)) << name;
    EXPECT_TRUE(cached("keep.png")) << "an unmarked child's texture stays";
    // The six files of marked children go and the kept one stays, so the cache shrinks by exactly
    // six.
    EXPECT_EQ(cache()->textureCount(), before - 6);
}

TEST_F(UtilitiesTest, AMarkOnAnotherKindOfNodeIsAProgrammingError) {
    Ref<CCNode> node = CCNode::node();
    Ref<CCLayer> layer = CCLayer::node();
    layer->setTag(kDontCacheTexture);
    node->addChild(layer.get());
    EXPECT_EQ(
        test::assertionMessage([&] { Utilities::removeChildrenAndPurgeUncachedTextures(node.get()); }),
        "removeChildrenAndPurgeUncachedTextures - kDontCacheTexture tag used on unsupported class type");
    // The failure comes before any child is removed, so the node is left as it was.
    EXPECT_EQ(node->children()->count(), 1u) << "nothing removed";
}

} // namespace utilities_test
