/*
 * Tests the URL cache, which keeps data files on disk and images in memory. Data files sit under
 * the caches folder, named by a 32-character lowercase hex key made from the URL, with an "etag"
 * subfolder next to them; images in memory are held against a pixel budget. Each test runs in a
 * temporary sandbox with a manual clock, so file modification times and freshness ages can be
 * checked to the second. SetUp and TearDown both purge the shared caches, so no sizes, flags or
 * stored entries carry from one test to the next. Reads compare a file's age with the expiry the
 * caller gives, and memory and disk are cleared by separate calls.
 */
#include "uitoolkit/network/TTURLCache.h"

#include <gtest/gtest.h>

#include "tests/support/ImageFixtures.h"
#include "tests/support/TempSandbox.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/Application.h"

namespace tt_url_cache_test {

// Turns text into Bytes so results from readFile and dataForURL can be compared byte for byte.
platform::Bytes bytes(std::string_view text) {
    return platform::Bytes(text.begin(), text.end());
}

// An image of the given size in points.
platform::Ref<platform::Image> imageOf(int width, int height) {
    // Four bytes per pixel for RGBA8. The width is cast to size_t first so the product is not
    // formed in int. Its width times height is what totalPixelCount adds up, e.g. 600x400 gives
    // 240000.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0x80);
    return platform::Image::imageWithPixels(std::move(pixels), width, height,
                                            platform::ImagePixelFormat::RGBA8);
}

class TTURLCacheTest : public ::testing::Test {
protected:
    // Purging on both sides keeps a cache that an earlier test set up or swapped in from leaking
    // into this one.
    void SetUp() override { TTURLCache::purgeSharedCaches(); }
    void TearDown() override { TTURLCache::purgeSharedCaches(); }

    fixtures::TempSandbox sandbox;
    // Wall time only moves when a test calls setWallTime, so ages like "exactly 10 seconds" are
    // exact.
    platform::ScopedManualClock clock;
};

TEST_F(TTURLCacheTest, SharedCacheLivesInTheCachesFolder) {
    TTURLCache* cache = TTURLCache::sharedCache();
    std::string folder = platform::Sandbox::caches() + "/Zodov20";
    EXPECT_EQ(cache->name(), "Zodov20");
    EXPECT_EQ(cache->cachePath(), folder);
    // The etag subfolder exists as soon as the shared cache is made, before anything is stored.
    EXPECT_TRUE(platform::isDirectory(folder + "/etag"));
    EXPECT_EQ(cache->invalidationAge(), 86400.0);
    // A value of 0 does not stop images being kept; a later test holds 479600 pixels with it.
    EXPECT_EQ(cache->maxPixelCount(), 0u);
    // cacheWithName hands back one instance per name. The shared cache is not registered under its
    // own name, so asking for "Zodov20" by name gives a different object.
    EXPECT_EQ(TTURLCache::cacheWithName("other"), TTURLCache::cacheWithName("other"));
    EXPECT_NE(TTURLCache::cacheWithName("Zodov20"), cache);

    cache->storeData(bytes("body"), "http://h/feed.xml");
    std::string key = cache->keyForURL("http://h/feed.xml");
    // The key is used directly as a file name in the cache folder, as the readFile below shows.
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(platform::readFile(folder + "/" + key), bytes("body"));
}

TEST_F(TTURLCacheTest, FreshnessFollowsTheModificationTime) {
    TTURLCache* cache = TTURLCache::sharedCache();
    cache->storeData(bytes("x"), "http://h/a");
    // Moves the clock 10 seconds past the store, so the file is now exactly 10 seconds old.
    clock.setWallTime(clock.wallTime() + 10);
    double stamp = 0;
    // The bound is inclusive: an age of 10 against an expiry of 10 still counts as fresh. The
    // stamp reports the file's modification time, which is the store time.
    EXPECT_EQ(cache->dataForURL("http://h/a", 10, &stamp), bytes("x"));
    EXPECT_EQ(stamp, clock.wallTime() - 10);
    // At 9.99 the data is stale and nothing is returned, though the file stays on disk, as the
    // next check shows.
    EXPECT_FALSE(cache->dataForURL("http://h/a", 9.99, nullptr));
    EXPECT_TRUE(cache->hasDataForURL("http://h/a"));
    EXPECT_FALSE(cache->hasDataForKey(cache->keyForURL("http://h/a"), 9.99));
    // With no expiry argument, data of any age is returned.
    EXPECT_EQ(cache->dataForURL("http://h/a"), bytes("x"));
    EXPECT_FALSE(cache->dataForURL("http://h/missing"));
}

TEST_F(TTURLCacheTest, InvalidationBackdatesButKeepsDataForTheDefaultAge) {
    TTURLCache* cache = TTURLCache::sharedCache();
    cache->storeData(bytes("x"), "http://h/a");
    cache->storeData(bytes("y"), "http://h/b");
    // Invalidation moves the file's modification time back by invalidationAge (86400). The data
    // then passes a 604800 expiry but fails a 3600 one, while the untouched b stays fresh.
    cache->invalidateURL("http://h/a");
    double stamp = 0;
    EXPECT_EQ(cache->dataForURL("http://h/a", 604800, &stamp), bytes("x"));
    EXPECT_EQ(stamp, clock.wallTime() - 86400);
    EXPECT_FALSE(cache->dataForURL("http://h/a", 3600, nullptr));
    EXPECT_TRUE(cache->dataForURL("http://h/b", 3600, nullptr));

    cache->storeEtag("\"v1\"", cache->keyForURL("http://h/b"));
    // invalidateAll backdates every file, etag files included, by the same 86400.
    cache->invalidateAll();
    EXPECT_FALSE(cache->dataForURL("http://h/b", 3600, nullptr));
    EXPECT_EQ(platform::modificationTime(cache->etagCachePathForKey(cache->keyForURL("http://h/b"))),
              clock.wallTime() - 86400);
}

// 600x400 (240000 pixels) is refused from memory unless forced, and 599x400 (239600) is kept, so
// the cut lies between those two sizes.
TEST_F(TTURLCacheTest, LargeImagesStayOutOfMemoryUnlessForced) {
    TTURLCache* cache = TTURLCache::sharedCache();
    platform::Ref<platform::Image> large = imageOf(600, 400), fits = imageOf(599, 400);
    cache->storeImage(large.get(), "http://h/large");
    EXPECT_FALSE(cache->imageForURL("http://h/large"));
    cache->storeImage(large.get(), "http://h/large", true);
    // The forced store keeps the very object passed in, so pointers compare equal.
    EXPECT_EQ(cache->imageForURL("http://h/large").get(), large.get());
    cache->storeImage(fits.get(), "http://h/fits");
    EXPECT_EQ(cache->imageForURL("http://h/fits").get(), fits.get());
    // Both kept images count toward the total: 240000 + 239600.
    EXPECT_EQ(cache->totalPixelCount(), 240000u + 239600u);

    // Once the image cache is disabled, storeImage keeps nothing; false makes the lookup consult
    // memory only.
    cache->setDisableImageCache(true);
    cache->storeImage(fits.get(), "http://h/off");
    EXPECT_FALSE(cache->hasImageForURL("http://h/off", false));
}

TEST_F(TTURLCacheTest, BudgetEvictsOldestFirst) {
    TTURLCache* cache = TTURLCache::sharedCache();
    // The trace runs a=600, then b=300 (900 total). Adding c=500 makes 1400, which is over 1000,
    // so the oldest, a, is evicted, leaving 800 with the list ordered oldest first.
    cache->setMaxPixelCount(1000);
    platform::Ref<platform::Image> a = imageOf(600, 1), b = imageOf(300, 1), c = imageOf(500, 1);
    cache->storeImage(a.get(), "a");
    cache->storeImage(b.get(), "b");
    cache->storeImage(c.get(), "c");
    EXPECT_EQ(cache->imageSortedList(), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(cache->totalPixelCount(), 800u);
    EXPECT_FALSE(cache->imageForURL("a", false));
}

TEST_F(TTURLCacheTest, StoringAUrlAgainReplacesItsImage) {
    TTURLCache* cache = TTURLCache::sharedCache();
    platform::Ref<platform::Image> first = imageOf(10, 10), second = imageOf(20, 10), other = imageOf(5, 1);
    cache->storeImage(first.get(), "u");
    cache->storeImage(other.get(), "v");
    // Replacing u subtracts its old 100 pixels and adds 200, giving 200 + 5 = 205. u also moves to
    // the newest end of the list.
    cache->storeImage(second.get(), "u");
    EXPECT_EQ(cache->totalPixelCount(), 205u);
    EXPECT_EQ(cache->imageSortedList(), (std::vector<std::string>{"v", "u"}));
    cache->removeURL("u", false);
    // A second removal of the same URL is a no-op; the total stays at 5 rather than dropping
    // again.
    cache->removeURL("u", false);
    EXPECT_EQ(cache->totalPixelCount(), 5u);
}

TEST_F(TTURLCacheTest, MemoryWarningEmptiesMemoryAndKeepsFiles) {
    TTURLCache* cache = TTURLCache::sharedCache();
    platform::Ref<platform::Image> image = imageOf(4, 4);
    cache->storeImage(image.get(), "http://h/i");
    cache->storeData(bytes("x"), "http://h/i");
    // The cache observes the application memory-warning notification. It empties the image memory
    // and the pixel count, but leaves files on disk.
    platform::NotificationCenter::defaultCenter().postNotificationName(
        platform::kApplicationDidReceiveMemoryWarningNotification, nullptr);
    EXPECT_FALSE(cache->imageForURL("http://h/i"));
    EXPECT_EQ(cache->totalPixelCount(), 0u);
    EXPECT_TRUE(cache->hasDataForURL("http://h/i"));
}

TEST_F(TTURLCacheTest, RemoveAllFromDiskKeepsStoringEtags) {
    TTURLCache* cache = TTURLCache::sharedCache();
    cache->storeData(bytes("x"), "http://h/a");
    cache->storeEtag("\"old\"", "k");
    // removeAll(true) deletes data and etag files. The etag folder must still accept writes
    // afterwards, as the store below shows.
    cache->removeAll(true);
    EXPECT_FALSE(cache->hasDataForURL("http://h/a"));
    EXPECT_FALSE(cache->etagForKey("k"));
    cache->storeEtag("\"new\"", "k");
    EXPECT_EQ(cache->etagForKey("k"), "\"new\"");
}

TEST_F(TTURLCacheTest, EtagFilesThatAreNotOneLineReadAsNone) {
    TTURLCache* cache = TTURLCache::sharedCache();
    platform::LogCapture log;
    struct Case {
        std::string contents;
        bool read;
    } cases[] = {{"\"abc\"", true},   {"W/\"x\"", true},
                 {"a\nb", false},     {"", false},
                 {"a\rb", false},     {std::string("a\0b", 3), false},
                 {"\xc3\xa9", false}, {std::string(5000, 'a'), false}};
    for (const Case& c : cases) {
        platform::writeFileAtomically(cache->etagCachePathForKey("k"), std::string_view(c.contents));
        // The streamed size names the failing case, since the contents may be unprintable.
        EXPECT_EQ(cache->etagForKey("k").has_value(), c.read) << c.contents.size();
    }
}

TEST_F(TTURLCacheTest, KeysThatAreNotPlainFileNamesAreRefused) {
    TTURLCache* cache = TTURLCache::sharedCache();
    platform::LogCapture log;
    // The keys are empty, ".", "..", ones with a slash, and one with an embedded NUL. Every store,
    // read and remove with them must be refused.
    for (std::string key : {std::string(), std::string("."), std::string(".."), std::string("a/b"),
                            std::string("../x"), std::string("a\0b", 3)}) {
        cache->storeDataForKey(bytes("x"), key);
        cache->storeEtag("e", key);
        EXPECT_FALSE(cache->dataForKey(key, TTURLCache::kNoExpiry, nullptr));
        EXPECT_FALSE(cache->etagForKey(key));
        cache->removeKey(key);
    }
    EXPECT_TRUE(log.contains("refused the cache key"));
    // The folder still existing and holding only "etag" shows that no refused key wrote a file or
    // removed the cache folder itself.
    EXPECT_TRUE(platform::isDirectory(cache->cachePath()));
    EXPECT_EQ(platform::contentsOfDirectory(cache->cachePath()), (std::vector<std::string>{"etag"}));
}

TEST_F(TTURLCacheTest, TemporaryURLsCountUpAndSkipTakenNumbers) {
    TTURLCache* cache = TTURLCache::sharedCache();
    // createTemporaryURL counts up from 0 without looking at disk.
    EXPECT_EQ(cache->createTemporaryURL(), "temp:0");
    EXPECT_EQ(cache->createTemporaryURL(), "temp:1");
    cache->storeData(bytes("taken"), "temp:2");
    // The counter has reached 2, and temp:2 already has stored data, so the unique variant skips
    // on to temp:3.
    EXPECT_EQ(cache->createUniqueTemporaryURL(), "temp:3");
    std::string url = cache->storeTemporaryData(bytes("d"));
    EXPECT_EQ(cache->dataForURL(url), bytes("d"));

    platform::Ref<platform::Image> image = imageOf(700, 400);
    // The 700x400 image stays in memory, even though storeImage refused 600x400 earlier. Its
    // encoded data is also on disk and decodes back to the same width.
    std::string imageURL = cache->storeTemporaryImage(image.get(), false);
    EXPECT_EQ(cache->imageForURL(imageURL).get(), image.get());
    std::optional<platform::Bytes> png = cache->dataForURL(imageURL);
    ASSERT_TRUE(png);
    EXPECT_EQ(platform::Image::imageWithData(*png)->width(), 700);
}

TEST_F(TTURLCacheTest, TemporaryFilesAndMovesKeepTheirData) {
    TTURLCache* cache = TTURLCache::sharedCache();
    std::string file = platform::Sandbox::temporary() + "/upload.bin";
    platform::writeFileAtomically(file, std::string_view("moved"));
    // A file URL is moved into the cache, so the source file is gone afterwards.
    std::optional<std::string> url = cache->storeTemporaryFile(*platform::URL::make("file://" + file));
    ASSERT_TRUE(url);
    EXPECT_EQ(cache->dataForURL(*url), bytes("moved"));
    EXPECT_FALSE(platform::fileExists(file));
    // A second move fails because the source no longer exists, and a non-file URL is refused.
    EXPECT_FALSE(cache->storeTemporaryFile(*platform::URL::make("file://" + file)));
    EXPECT_FALSE(cache->storeTemporaryFile(*platform::URL::make("http://h/x")));

    platform::Ref<platform::Image> image = imageOf(2, 2);
    cache->storeImage(image.get(), *url);
    // Moving carries both the disk data and the memory image to the new URL, and the pixel total
    // stays at 4 (2x2).
    cache->moveDataForURL(*url, "http://h/final");
    EXPECT_EQ(cache->dataForURL("http://h/final"), bytes("moved"));
    EXPECT_FALSE(cache->hasDataForURL(*url));
    EXPECT_EQ(cache->imageForURL("http://h/final", false).get(), image.get());
    EXPECT_FALSE(cache->imageForURL(*url, false));
    EXPECT_EQ(cache->totalPixelCount(), 4u);
}

TEST_F(TTURLCacheTest, LocalImagesAreReadAndKeptAndNeverLeaveTheirFolder) {
    TTURLCache* cache = TTURLCache::sharedCache();
    std::vector<uint8_t> png = fixtures::makePNG(3, 2, fixtures::solid({255, 0, 0, 255}));
    sandbox.addBundleFile("Zodov20.bundle/images/dot.png", std::string(png.begin(), png.end()));
    platform::writeFileAtomically(platform::Sandbox::documents() + "/doc.png", png);
    platform::writeFileAtomically(platform::Sandbox::home() + "/x", png);

    EXPECT_TRUE(cache->hasImageForURL("bundle://Zodov20.bundle/images/dot.png", true));
    EXPECT_FALSE(cache->hasImageForURL("bundle://Zodov20.bundle/images/dot.png", false));
    platform::Ref<platform::Image> image = cache->imageForURL("bundle://Zodov20.bundle/images/dot.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 3);
    // After the first load the image is kept, so the memory-only lookup returns the same object.
    EXPECT_EQ(cache->imageForURL("bundle://Zodov20.bundle/images/dot.png", false).get(), image.get());
    EXPECT_TRUE(cache->imageForURL("documents://doc.png"));

    platform::LogCapture log;
    // Paths that resolve outside their folder via ".." are refused and logged.
    EXPECT_FALSE(cache->imageForURL("documents://../x"));
    EXPECT_FALSE(cache->hasImageForURL("documents://../x", true));
    EXPECT_FALSE(cache->imageForURL("bundle://Zodov20.bundle/../../home/x"));
    EXPECT_TRUE(log.contains("leaves its folder"));
    // A path naming a folder rather than a file gives no image.
    EXPECT_FALSE(cache->imageForURL("bundle://Zodov20.bundle/images"));
    // Other URLs consult memory only.
    cache->storeData(platform::Bytes(png.begin(), png.end()), "http://h/dot.png");
    // Data stored under an http URL is not decoded into an image.
    EXPECT_FALSE(cache->imageForURL("http://h/dot.png"));
}

TEST_F(TTURLCacheTest, ASharedCacheSetInPlaceServesUntilReplaced) {
    platform::Ref<TTURLCache> mine = platform::make<TTURLCache>();
    mine->initWithName("mine");
    TTURLCache::setSharedCache(mine.get());
    EXPECT_EQ(TTURLCache::sharedCache(), mine.get());
    TTURLCache::setSharedCache(mine.get());
    // Setting the same cache twice holds it only once, so the count is the test's reference plus
    // the shared slot.
    EXPECT_EQ(mine->retainCount(), 2u);
    TTURLCache::setSharedCache(nullptr);
    // Clearing releases that hold, and the next sharedCache call falls back to a fresh default
    // cache.
    EXPECT_EQ(mine->retainCount(), 1u);
    EXPECT_EQ(TTURLCache::sharedCache()->name(), "Zodov20");
}

TEST_F(TTURLCacheTest, DisabledDiskCacheWritesNothing) {
    TTURLCache* cache = TTURLCache::cacheWithName("quiet");
    cache->setDisableDiskCache(true);
    cache->storeData(bytes("x"), "http://h/a");
    // With the disk cache disabled, storeData writes nothing, yet cachePath is still derived from
    // the name.
    EXPECT_FALSE(cache->hasDataForURL("http://h/a"));
    EXPECT_EQ(cache->cachePath(), platform::Sandbox::caches() + "/quiet");
}

} // namespace tt_url_cache_test
