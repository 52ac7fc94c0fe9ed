/*
 * Exercises the shared texture cache through its public calls: loads by bundle name or full path,
 * entries added from prebuilt images under a key, removal, asynchronous loads that call back on
 * the main run loop, and the assertion messages for bad arguments. Image files are written into a
 * sandboxed bundle by the fixture helpers before each load. The shared cache is purged before and
 * after every test, so counts and lookups start from an empty cache. Asynchronous tests pump the
 * main run loop until a Receiver has recorded its callback, then inspect what it kept.
 */
#include "engine/CCTextureCache.h"

#include <regex>

#include <gtest/gtest.h>

#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Thread.h"
#include "tests/engine/TextureTestSupport.h"
#include "tests/support/ImageFixtures.h"

namespace cc_texture_cache_test {

using fixtures::Rgba8;
using platform::make;
using platform::Ref;

class TextureCacheTest : public TextureTest {
protected:
    // Purging after the base SetUp gives each test a freshly made shared cache, so textureCount
    // starts at zero whatever an earlier test left behind.
    void SetUp() override {
        TextureTest::SetUp();
        CCTextureCache::purgeSharedTextureCache();
    }
    // The cache is emptied first, before the base fixture's own teardown runs.
    void TearDown() override {
        CCTextureCache::purgeSharedTextureCache();
        TextureTest::TearDown();
    }
    // Fetched on every use rather than stored, because purgeSharedTextureCache replaces the
    // singleton; LoaderOutlivesAPurgedCache relies on cache() answering the new instance after a
    // purge.
    static CCTextureCache* cache() { return CCTextureCache::sharedTextureCache(); }

    // Encodes a solid-colour PNG of the given size and writes it into the bundle; the returned
    // string is the path addBundleFile answers, which OneTexturePerKey uses as the full-path key.
    std::string addPNG(const std::string& name, int width, int height, Rgba8 color = {200, 100, 50, 255}) {
        return sandbox_.addBundleFile(
            name, bytesAsString(fixtures::makePNG(width, height, fixtures::solid(color))));
    }
};

// Records the texture it is given and the thread it was called on.
class Receiver : public platform::Object {
public:
    // Each call counts, keeps the texture passed in (null for a failed load) and records whether
    // it ran on the main thread, so tests can check all three after waitFor.
    void loaded(CCTexture2D* texture) {
        ++calls;
        this->texture.reset(texture);
        onMainThread = platform::Thread::isMainThread();
    }
    int calls = 0;
    Ref<CCTexture2D> texture;
    bool onMainThread = false;
};

// Returns false if the limit of 60 passes before any callback arrives, which the callers turn into
// a test failure through ASSERT_TRUE.
bool waitFor(const Receiver& receiver) {
    // Waits for the loader thread's hand-over, not for time to pass.
    return platform::RunLoop::main().runUntil([&] { return receiver.calls > 0; }, 60);
}

// The key is the string passed in: the relative name and the full path of the same file give two
// separate entries and two textures, while repeating the relative name answers the first texture.
TEST_F(TextureCacheTest, OneTexturePerKey) {
    std::string full = addPNG("ball.png", 10, 6);
    Ref<CCTexture2D> first = cache()->addImage("ball.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->contentSize(), CGSizeMake(10, 6));
    EXPECT_EQ(cache()->addImage("ball.png"), first);
    EXPECT_EQ(cache()->textureCount(), 1u);

    Ref<CCTexture2D> byFullPath = cache()->addImage(full);
    ASSERT_NE(byFullPath, nullptr);
    EXPECT_NE(byFullPath, first);
    EXPECT_EQ(cache()->textureCount(), 2u);
    EXPECT_EQ(cache()->textureForKey(full), byFullPath);
}

TEST_F(TextureCacheTest, FilesThatDoNotLoadLeaveNoEntry) {
    sandbox_.addBundleFile("broken.png", "not an image");
    // Keeps the load failures' log output captured for the life of the test.
    platform::LogCapture logs;
    EXPECT_EQ(cache()->addImage("missing.png"), nullptr);
    EXPECT_EQ(cache()->addImage("broken.png"), nullptr);
    // A .pvr name goes down the compressed-texture path, which must fail the same way as the PNG
    // cases and add no entry.
    EXPECT_EQ(cache()->addImage("missing.pvr"), nullptr);
    EXPECT_EQ(cache()->textureCount(), 0u);
}

TEST_F(TextureCacheTest, UpperCasePVRIsKeyedByItsFullPath) {
    std::string full = sandbox_.addBundleFile("art/Tile.PVR", bytesAsString(pvr({}, counting(64 + 16 + 4))));
    Ref<CCTexture2D> texture = cache()->addImage("art/Tile.PVR");
    ASSERT_NE(texture, nullptr);
    // The upper-case PVR is stored under its resolved full path, not the name passed in, yet
    // asking again by the short name still finds it, so addImage resolves the path before looking
    // up this kind of file.
    EXPECT_EQ(cache()->textureForKey(full), texture);
    EXPECT_EQ(cache()->textureForKey("art/Tile.PVR"), nullptr);
    EXPECT_EQ(cache()->addImage("art/Tile.PVR"), texture);
    EXPECT_EQ(cache()->textureCount(), 1u);
}

TEST_F(TextureCacheTest, JPEGsLoadOnEveryVersion) {
    sandbox_.addBundleFile("photo.JPG",
                           bytesAsString(fixtures::makeJPEG(8, 4, fixtures::solid({0, 0, 255}))));
    // Both the cache and the configuration are purged on each pass so the newly set system version
    // is read again; the same JPEG must load under either version.
    for (const char* version : {"4.3", "3.1.3"}) {
        CCTextureCache::purgeSharedTextureCache();
        CCConfiguration::purgeSharedConfiguration();
        platform::Device::currentDevice()->setSystemVersion(version);
        Ref<CCTexture2D> texture = cache()->addImage("photo.JPG");
        ASSERT_NE(texture, nullptr) << version;
        EXPECT_EQ(texture->contentSize(), CGSizeMake(8, 4));
        std::vector<test::Texel> texels = test::readTexels(texture->name(), 8, 4);
        // A tolerance of 8 allows for JPEG being lossy on the blue channel; alpha must be exactly
        // opaque since JPEG carries none.
        EXPECT_NEAR(texels[0].b, 255, 8);
        EXPECT_EQ(texels[0].a, 255);
    }
}

TEST_F(TextureCacheTest, AtScaleTwoTheNamedLookupPrefersHiResAndFallsBackToTheLastComponent) {
    addPNG("ball.png", 4, 4);
    addPNG("ball@2x.png", 8, 8);
    addPNG("solo.png", 4, 2);
    CCFileUtils::setContentScaleFactor(2);

    Ref<CCTexture2D> ball = cache()->addImage("sprites/ball.png");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->contentSize(), CGSizeMake(8, 8));
    EXPECT_EQ(cache()->textureForKey("sprites/ball.png"), ball);

    Ref<CCTexture2D> solo = cache()->addImage("solo.png");
    ASSERT_NE(solo, nullptr);
    EXPECT_EQ(solo->contentSize(), CGSizeMake(4, 2));
    EXPECT_EQ(cache()->addImage("sprites/none.png"), nullptr);
}

// Only the cache holds "loose.png", so removeUnusedTextures drops it; "held.png" is also
// referenced by the test's Ref and survives.
TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesHeldElsewhere) {
    addPNG("held.png", 2, 2);
    addPNG("loose.png", 2, 2);
    Ref<CCTexture2D> held = cache()->addImage("held.png");
    ASSERT_NE(cache()->addImage("loose.png"), nullptr);
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->textureForKey("held.png"), held);
    EXPECT_EQ(cache()->textureForKey("loose.png"), nullptr);
    EXPECT_EQ(cache()->textureCount(), 1u);
}

// One image added under three keys makes three textures; adding again under "a" answers the cached
// one. Removing a null texture or an unknown key must leave the rest untouched, as the later
// lookups of "c" show.
TEST_F(TextureCacheTest, RemovalByTextureOrKey) {
    auto image = platform::Image::imageWithPixels(std::vector<uint8_t>(16, 255), 2, 2,
                                                  platform::ImagePixelFormat::RGBA8);
    Ref<CCTexture2D> a = cache()->addCGImage(image.get(), "a");
    Ref<CCTexture2D> b = cache()->addCGImage(image.get(), "b");
    Ref<CCTexture2D> c = cache()->addCGImage(image.get(), "c");
    EXPECT_EQ(cache()->addCGImage(image.get(), "a"), a);
    EXPECT_EQ(cache()->textureCount(), 3u);

    cache()->removeTexture(a.get());
    cache()->removeTexture(nullptr);
    cache()->removeTextureForKey("b");
    cache()->removeTextureForKey("unknown");
    EXPECT_EQ(cache()->textureForKey("a"), nullptr);
    EXPECT_EQ(cache()->textureForKey("b"), nullptr);
    EXPECT_EQ(cache()->textureForKey("c"), c);
    cache()->removeAllTextures();
    EXPECT_EQ(cache()->textureCount(), 0u);
}

// With no key nothing is stored, so each call builds a new texture and the count stays at zero.
TEST_F(TextureCacheTest, ImageWithoutAKeyIsNotCached) {
    auto image = platform::Image::imageWithPixels(std::vector<uint8_t>(16, 255), 2, 2,
                                                  platform::ImagePixelFormat::RGBA8);
    Ref<CCTexture2D> first = cache()->addCGImage(image.get(), std::nullopt);
    Ref<CCTexture2D> second = cache()->addCGImage(image.get(), std::nullopt);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(cache()->textureCount(), 0u);
}

// The callback must not run inside addImageAsync: calls is still 0 on return, and it becomes 1
// only after the main loop is pumped.
TEST_F(TextureCacheTest, AsynchronousLoadCallsBackOnTheMainLoop) {
    addPNG("async.png", 3, 3, {10, 220, 30, 255});
    auto receiver = make<Receiver>();
    cache()->addImageAsync("async.png", receiver.get(), SEL(Receiver, loaded));
    EXPECT_EQ(receiver->calls, 0);
    ASSERT_TRUE(waitFor(*receiver));
    EXPECT_EQ(receiver->calls, 1);
    EXPECT_TRUE(receiver->onMainThread);
    ASSERT_NE(receiver->texture, nullptr);
    EXPECT_EQ(cache()->textureForKey("async.png"), receiver->texture);

    // Made in the loader's context, drawn in the main one.
    std::vector<test::Texel> texels = test::readTexels(receiver->texture->name(), 4, 4);
    EXPECT_NEAR(texels[0].g, 220, 2);
    EXPECT_EQ(texels[0].a, 255);
}

// When the name is already cached, the callback runs before addImageAsync returns, with the cached
// texture, and no run-loop pumping is needed.
TEST_F(TextureCacheTest, CachedAsynchronousLoadCallsBackBeforeReturning) {
    addPNG("cached.png", 2, 2);
    Ref<CCTexture2D> texture = cache()->addImage("cached.png");
    auto receiver = make<Receiver>();
    cache()->addImageAsync("cached.png", receiver.get(), SEL(Receiver, loaded));
    EXPECT_EQ(receiver->calls, 1);
    EXPECT_EQ(receiver->texture, texture);
}

// A missing file still produces exactly one callback, with a null texture.
TEST_F(TextureCacheTest, AsynchronousFailuresStillCallBack) {
    auto missing = make<Receiver>();
    cache()->addImageAsync("missing.png", missing.get(), SEL(Receiver, loaded));
    ASSERT_TRUE(waitFor(*missing));
    EXPECT_EQ(missing->texture, nullptr);

    // No context current: the loader has none to share with.
    addPNG("orphan.png", 2, 2);
    auto orphan = make<Receiver>();
    ASSERT_TRUE(platform::GLContext::setCurrentContext(nullptr));
    cache()->addImageAsync("orphan.png", orphan.get(), SEL(Receiver, loaded));
    // Checked only after the request is issued, so the request is made while no context is
    // current; the callback then still arrives on the main thread with null.
    ASSERT_NE(test::headlessGL(), nullptr);
    ASSERT_TRUE(waitFor(*orphan));
    EXPECT_TRUE(orphan->onMainThread);
    EXPECT_EQ(orphan->texture, nullptr);
}

TEST_F(TextureCacheTest, AsynchronousLoadWithoutATargetStillCaches) {
    addPNG("quiet.png", 2, 2);
    cache()->addImageAsync("quiet.png", nullptr, SEL(Receiver, loaded));
    // Done once the hand-over on the main loop has let go of the loader's hold on the cache.
    ASSERT_TRUE(platform::RunLoop::main().runUntil(
        [] { return cache()->textureForKey("quiet.png") && cache()->retainCount() == 1; }, 60));
    // Cached now: answered at once, to nobody.
    cache()->addImageAsync("quiet.png", nullptr, SEL(Receiver, loaded));
}

// The purge happens while the load is pending; the loader still delivers a texture with a non-zero
// GL name, but the result goes into the old cache, not the one cache() now answers.
TEST_F(TextureCacheTest, LoaderOutlivesAPurgedCache) {
    addPNG("late.png", 2, 2);
    auto receiver = make<Receiver>();
    cache()->addImageAsync("late.png", receiver.get(), SEL(Receiver, loaded));
    CCTextureCache::purgeSharedTextureCache();
    ASSERT_TRUE(waitFor(*receiver));
    ASSERT_NE(receiver->texture, nullptr);
    EXPECT_NE(receiver->texture->name(), 0u);
    EXPECT_EQ(cache()->textureForKey("late.png"), nullptr); // a new cache
}

// The test device lacks support for raw PVRTC, so the load is expected to return null and leave
// the cache empty.
TEST_F(TextureCacheTest, RawPVRTCNeedsDeviceSupport) {
    sandbox_.addBundleFile("raw.pvrtc", std::string(512, '\x55'));
    EXPECT_EQ(cache()->addPVRTCImage("raw.pvrtc", 4, true, 32), nullptr);
    EXPECT_EQ(cache()->textureCount(), 0u);
}

// Each case must throw AssertionFailure carrying exactly the listed message and unit; by the last
// case the earlier lambdas have already created the shared instance, so constructing another one
// asserts.
TEST_F(TextureCacheTest, ProgrammingErrorsAreAssertions) {
    auto receiver = make<Receiver>();
    struct Case {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[] { cache()->addImage(""); }, "TextureCache: fileimage MUST not be nill"},
        {[&] { cache()->addImageAsync("", receiver.get(), SEL(Receiver, loaded)); },
         "TextureCache: fileimage MUST not be nill"},
        {[] { cache()->addPVRTCImage(""); }, "TextureCache: fileimage MUST not be nill"},
        {[] { cache()->addPVRTCImage("raw.pvrtc", 3, false, 8); }, "TextureCache: bpp must be either 2 or 4"},
        {[] { cache()->addCGImage(nullptr, "key"); }, "TextureCache: image MUST not be nill"},
        {[] { (void)new CCTextureCache(); }, "Attempted to allocate a second instance of a singleton."},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Reached only when the call returned normally, which counts as a failure for that
            // case.
            ADD_FAILURE() << "no assertion: " << c.message;
        } catch (const platform::AssertionFailure& failure) {
            EXPECT_EQ(failure.message(), c.message);
            EXPECT_EQ(failure.unit(), "engine/CCTextureCache");
        }
    }
}

// The pattern requires an upper-case hex address of at least eight digits and two spaces before
// the count of 1.
TEST_F(TextureCacheTest, Description) {
    auto image = platform::Image::imageWithPixels(std::vector<uint8_t>(16, 255), 2, 2,
                                                  platform::ImagePixelFormat::RGBA8);
    cache()->addCGImage(image.get(), "one");
    EXPECT_TRUE(std::regex_match(cache()->description(),
                                 std::regex("<CCTextureCache = [0-9A-F]{8,} \\| num of textures =  1>")))
        << cache()->description();
}

} // namespace cc_texture_cache_test
