/*
 * Tests CCSpriteFrameCache loading frame lists, which are written as XML or binary property lists
 * into the sandbox bundle next to a solid PNG of the same name. It covers formats 0 to 3 and lists
 * with no metadata, alias lookup and removal, "@2x" names and lists on a scale-2 screen, and lists
 * that are bad or have no image. It also covers reloading, dropping unused frames, and the single
 * shared cache. addSheet writes the list and the image, and expectFrame compares rect, rotation,
 * offset and original size.
 */
#include "engine/CCSpriteFrameCache.h"

#include <gtest/gtest.h>

#include "engine/CCFileUtils.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "tests/engine/SpriteTestSupport.h"
#include "tests/support/ImageFixtures.h"

namespace cc_sprite_frame_cache_test {

using platform::Value;

class CCSpriteFrameCacheTest : public SpriteTest {
protected:
    static CCSpriteFrameCache* cache() { return CCSpriteFrameCache::sharedSpriteFrameCache(); }

    // A frame list of one format with the given frames, and a 64 x 32 image of the same name.
    void addSheet(const std::string& name, const Value& frames, int format, int imageWidth = 64) {
        Value list = Value::dictionary();
        list.set("frames", frames);
        // A negative format writes no metadata at all.
        if (format >= 0) list.set("metadata", Value::Dictionary{{"format", format}});
        sandbox_.addBundleFile(name + ".plist", bytesAsString(platform::writePropertyList(
                                                    list, platform::PropertyListFormat::XML)));
        // The width is a parameter so that a "@2x" image, 128 wide, can be told apart from the
        // 64-wide one.
        sandbox_.addBundleFile(name + ".png", bytesAsString(fixtures::makePNG(
                                                  imageWidth, 32, fixtures::solid({0, 0, 255, 255}))));
    }

    static void expectFrame(const CCSpriteFrame* f, CGRect rect, bool rotated, CGPoint offset,
                            CGSize original) {
        // A fatal failure here only returns from this helper, so callers check the frame again
        // before using it.
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->rect(), rect);
        EXPECT_EQ(f->rotated(), rotated);
        EXPECT_EQ(f->offset(), offset);
        EXPECT_EQ(f->originalSize(), original);
    }
};

TEST_F(CCSpriteFrameCacheTest, FrameListsOfEveryFormatGiveTheirFrames) {
    struct Case {
        const char* name;
        int format; // -1: no metadata
        Value frame;
        CGRect rect;
        bool rotated;
        CGPoint offset;
        CGSize original;
    };
    // The original width of -64 is read as 64, and 12.9 as 12, while position, size and offset
    // keep their fractions.
    const Value::Dictionary format0{
        {"x", 4},         {"y", 6.5},      {"width", 20},          {"height", 10},
        {"offsetX", 1.5}, {"offsetY", -2}, {"originalWidth", -64}, {"originalHeight", 12.9}};
    const Case cases[] = {
        {"format 0", 0, format0, CGRectMake(4, 6.5f, 20, 10), false, ccp(1.5f, -2), CGSizeMake(64, 12)},
        {"no metadata reads as format 0", -1, format0, CGRectMake(4, 6.5f, 20, 10), false, ccp(1.5f, -2),
         CGSizeMake(64, 12)},
        {"format 1 ignores rotated", 1,
         Value::Dictionary{
             {"frame", "{{1,2},{3,4}}"}, {"offset", "{0.5,-1}"}, {"sourceSize", "{5, 6}"}, {"rotated", true}},
         CGRectMake(1, 2, 3, 4), false, ccp(0.5f, -1), CGSizeMake(5, 6)},
        {"format 2 rotated", 2,
         Value::Dictionary{
             {"frame", "{{1,2},{3,4}}"}, {"offset", "{0,0}"}, {"sourceSize", "{3,4}"}, {"rotated", true}},
         CGRectMake(1, 2, 3, 4), true, ccp(0, 0), CGSizeMake(3, 4)},
        {"format 3 takes the size from spriteSize", 3,
         Value::Dictionary{{"textureRect", "{{10, 20}, {99, 99}}"},
                           {"spriteSize", "{30, 40}"},
                           {"spriteOffset", "{-1, 2}"},
                           {"spriteSourceSize", "{32, 44}"},
                           {"textureRotated", true}},
         CGRectMake(10, 20, 30, 40), true, ccp(-1, 2), CGSizeMake(32, 44)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Purging between cases stops one case's frames from answering for the next.
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        addSheet("sheet", Value::Dictionary{{"hero.png", c.frame}}, c.format);
        cache()->addSpriteFramesWithFile("sheet.plist");
        CCSpriteFrame* frame = cache()->spriteFrameByName("hero.png");
        expectFrame(frame, c.rect, c.rotated, c.offset, c.original);
        ASSERT_TRUE(frame && frame->texture());
        // The frame's texture is the list's same-named image, taken from the shared texture cache.
        EXPECT_EQ(frame->texture(), CCTextureCache::sharedTextureCache()->addImage("sheet.png").get());
    }
}

TEST_F(CCSpriteFrameCacheTest, AliasesFindAndRemoveTheirFrame) {
    Value frames = Value::Dictionary{
        {"hero.png", Value::Dictionary{{"textureRect", "{{0,0},{8,8}}"},
                                       {"spriteSize", "{8,8}"},
                                       {"aliases", Value::Array{"a.png", "b.png", 5}}}},
        {"other.png", Value::Dictionary{{"textureRect", "{{8,0},{8,8}}"}, {"spriteSize", "{8,8}"}}},
    };
    addSheet("sheet", frames, 3);
    cache()->addSpriteFramesWithFile("sheet.plist");
    CCSpriteFrame* hero = cache()->spriteFrameByName("hero.png");
    ASSERT_NE(hero, nullptr);
    // Both aliases look up the very same frame object.
    EXPECT_EQ(cache()->spriteFrameByName("a.png"), hero);
    EXPECT_EQ(cache()->spriteFrameByName("b.png"), hero);
    // The sprite factory takes stored names only.
    EXPECT_FALSE(cache()->createSpriteWithFrameName("a.png"));
    EXPECT_TRUE(cache()->createSpriteWithFrameName("hero.png"));

    // Removing by an alias removes the frame itself, so its stored name finds nothing afterwards.
    cache()->removeSpriteFrameByName("a.png");
    EXPECT_EQ(cache()->spriteFrameByName("hero.png"), nullptr);
    EXPECT_EQ(cache()->spriteFrameByName("a.png"), nullptr);
    EXPECT_NE(cache()->spriteFrameByName("other.png"), nullptr);
    cache()->removeSpriteFrameByName("other.png");
    EXPECT_EQ(cache()->spriteFrameCount(), 0u);
}

TEST_F(CCSpriteFrameCacheTest, HighResolutionNamesAndLists) {
    // A name without "@2x" finds the frame stored with it, whatever the screen.
    auto texture = plainTexture(16, 16);
    cache()->addSpriteFrame(
        CCSpriteFrame::frameWithTexture(texture.get(), CGRectMake(0, 0, 4, 4), CGPointZero).get(),
        "ball@2x.png");
    EXPECT_NE(cache()->spriteFrameByName("ball.png"), nullptr);
    EXPECT_EQ(cache()->spriteFrameByName("bat.png"), nullptr);
    EXPECT_EQ(cache()->spriteFrameByName(""), nullptr);

    // On a scale-2 screen the "@2x" list and image are read in place of the named ones.
    const Value frame1x =
        Value::Dictionary{{"frame", "{{0,0},{8,8}}"}, {"offset", "{0,0}"}, {"sourceSize", "{8,8}"}};
    const Value frame2x =
        Value::Dictionary{{"frame", "{{0,0},{16,16}}"}, {"offset", "{0,0}"}, {"sourceSize", "{16,16}"}};
    addSheet("sheet", Value::Dictionary{{"hero.png", frame1x}}, 1, 64);
    addSheet("sheet@2x", Value::Dictionary{{"hero.png", frame2x}}, 1, 128);
    CCFileUtils::setContentScaleFactor(2);
    cache()->addSpriteFramesWithFile("sheet.plist");
    CCSpriteFrame* hero = cache()->spriteFrameByName("hero.png");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->rect(), CGRectMake(0, 0, 16, 16));
    ASSERT_NE(hero->texture(), nullptr);
    EXPECT_EQ(hero->texture()->pixelsWide(), 128u);

    CCFileUtils::setContentScaleFactor(1);
    // With a texture passed in at scale 1, the 8 x 8 frames replace the earlier ones and use the
    // given texture.
    cache()->addSpriteFramesWithFile("sheet.plist", texture.get());
    EXPECT_EQ(cache()->spriteFrameByName("hero.png")->rect(), CGRectMake(0, 0, 8, 8));
    EXPECT_EQ(cache()->spriteFrameByName("hero.png")->texture(), texture.get());
}

TEST_F(CCSpriteFrameCacheTest, BadListsAddNothingAndSayWhy) {
    // Messages logged from here on can be searched.
    platform::LogCapture log;
    const Value frames =
        Value::Dictionary{{"hero.png", Value::Dictionary{{"x", 1}}}, {"junk", "not a frame"}};
    addSheet("future", frames, 4);
    // Format 4 is unsupported, so no frame is added from that list.
    cache()->addSpriteFramesWithFile("future.plist");
    EXPECT_EQ(cache()->spriteFrameCount(), 0u);
    EXPECT_TRUE(log.contains("format is not supported"));

    cache()->addSpriteFramesWithFile("missing.plist");
    EXPECT_EQ(cache()->spriteFrameCount(), 0u);

    addSheet("frameless", Value("none"), 0);
    cache()->addSpriteFramesWithFile("frameless.plist");
    EXPECT_EQ(cache()->spriteFrameCount(), 0u);
    EXPECT_TRUE(log.contains("without a \"frames\" dictionary"));

    // Under format 0 the hero entry loads, the non-dictionary "junk" entry is skipped and logged
    // by name, and the count becomes 1.
    addSheet("mixed", frames, 0);
    cache()->addSpriteFramesWithFile("mixed.plist");
    EXPECT_EQ(cache()->spriteFrameCount(), 1u);
    EXPECT_TRUE(log.contains("junk"));

    // A list whose image is missing still gives its frames, without a texture; a sprite of one shows
    // nothing rather than failing.
    sandbox_.addBundleFile(
        "lonely.plist",
        bytesAsString(platform::writePropertyList(
            Value::Dictionary{{"frames", Value::Dictionary{{"l.png", Value::Dictionary{{"width", 4}}}}}},
            platform::PropertyListFormat::Binary)));
    // The binary list has no PNG beside it.
    cache()->addSpriteFramesWithFile("lonely.plist");
    ASSERT_NE(cache()->spriteFrameByName("l.png"), nullptr);
    EXPECT_EQ(cache()->spriteFrameByName("l.png")->texture(), nullptr);
    auto sprite = cache()->createSpriteWithFrameName("l.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture(), nullptr);
}

TEST_F(CCSpriteFrameCacheTest, ReloadingReplacesAndUnusedFramesGo) {
    const Value frames = Value::Dictionary{
        {"a.png", Value::Dictionary{{"frame", "{{0,0},{8,8}}"}, {"sourceSize", "{8,8}"}}},
        {"b.png", Value::Dictionary{{"frame", "{{8,0},{8,8}}"}, {"sourceSize", "{8,8}"}}},
    };
    addSheet("sheet", frames, 2);
    cache()->addSpriteFramesWithFile("sheet.plist");
    Ref<CCSpriteFrame> held(cache()->spriteFrameByName("a.png"));
    // Loading the same list again puts new frame objects in place of the old ones, and the count
    // stays 2.
    cache()->addSpriteFramesWithFile("sheet.plist");
    EXPECT_EQ(cache()->spriteFrameCount(), 2u);
    EXPECT_NE(cache()->spriteFrameByName("a.png"), held.get());

    // Holding b lets go of the old a. The new a is then held only by the cache, so
    // removeUnusedSpriteFrames drops it and keeps b.
    held.reset(cache()->spriteFrameByName("b.png"));
    cache()->removeUnusedSpriteFrames();
    EXPECT_EQ(cache()->spriteFrameByName("a.png"), nullptr);
    EXPECT_EQ(cache()->spriteFrameByName("b.png"), held.get());
    cache()->removeSpriteFrames();
    EXPECT_EQ(cache()->spriteFrameCount(), 0u);
}

TEST_F(CCSpriteFrameCacheTest, OneSharedCache) {
    CCSpriteFrameCache* shared = cache();
    EXPECT_EQ(cache(), shared);
    // A second cache cannot be made while the shared one exists.
    EXPECT_THROW(make<CCSpriteFrameCache>(), platform::AssertionFailure);
    EXPECT_NE(shared->description().find("num of sprite frames =  0"), std::string::npos);
    // After a purge, the next call gives a fresh, empty cache.
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    EXPECT_EQ(cache()->spriteFrameCount(), 0u);
}

} // namespace cc_sprite_frame_cache_test
