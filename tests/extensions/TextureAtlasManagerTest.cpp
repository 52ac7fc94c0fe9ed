/*
 * Checks the atlas manager. Loading a sheet by name fills the shared sprite frame cache from the
 * sheet's property list and picture, and sprites come from those frames. Removing a frame by name
 * drops only that frame, and a second instance beside the singleton fails an assertion.
 */
#include "QuibExtensions/ClassesFreeSourceCode/TextureAtlasManager.h"

#include "engine/CCSpriteFrameCache.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Value.h"
#include "tests/extensions/ExtensionsTestSupport.h"

namespace texture_atlas_manager_test {

using platform::Ref;
using platform::Value;

class TextureAtlasManagerTest : public ExtensionsTest {
protected:
    // "hero.png" at (0, 0) and "coin.png" at (20, 0) of a 64 × 32 sheet.
    void addSheet(const std::string& name) {
        // Frames are a dictionary of rectangles keyed by frame name, written as an XML property
        // list under "frames" beside a picture of the same base name.
        Value frames = Value::Dictionary{
            {"hero.png", Value::Dictionary{{"x", 0}, {"y", 0}, {"width", 20}, {"height", 10}}},
            {"coin.png", Value::Dictionary{{"x", 20}, {"y", 0}, {"width", 8}, {"height", 8}}},
        };
        Value list = Value::dictionary();
        list.set("frames", frames);
        auto bytes = platform::writePropertyList(list, platform::PropertyListFormat::XML);
        sandbox.addBundleFile(name + ".plist", std::string(bytes.begin(), bytes.end()));
        addPicture(name + ".png", 64, 32);
    }
};

TEST_F(TextureAtlasManagerTest, SheetsLoadByNameAndGiveSpritesOfTheirFrames) {
    TextureAtlasManager* manager = TextureAtlasManager::singleton();
    EXPECT_EQ(TextureAtlasManager::singleton(), manager);
    addSheet("sheet");
    manager->loadTextureByName("sheet");
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    EXPECT_EQ(frames->spriteFrameCount(), 2u);

    Ref<CCSprite> hero = manager->getSpriteByName("hero.png");
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->textureRect(), CGRectMake(0, 0, 20, 10));
    EXPECT_EQ(hero->texture(), CCTextureCache::sharedTextureCache()->textureForKey("sheet.png").get());
    EXPECT_FALSE(manager->getSpriteByName("villain.png")) << "a frame the sheets lack gives no sprite";

    // The argument is a frame name; only that frame is removed, and the sheet's other frame is
    // still served.
    manager->removeTextureByName("hero.png");
    EXPECT_FALSE(manager->getSpriteByName("hero.png"));
    EXPECT_TRUE(manager->getSpriteByName("coin.png"));
}

TEST_F(TextureAtlasManagerTest, ThereIsOneInstance) {
    // The call makes sure a singleton exists, so the allocation that follows is the second.
    TextureAtlasManager::singleton();
    EXPECT_EQ(test::assertionMessage([] { platform::make<TextureAtlasManager>(); }),
              "Attempted to allocate a second instance of the singleton: TextureAtlasManager");
}

} // namespace texture_atlas_manager_test
