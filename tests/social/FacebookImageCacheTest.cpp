/*
 * Exercises the picture cache that fills image views from URLs, against a loopback HTTP server. A
 * stored copy in the URL cache folder shows at once, and a download then replaces it. Without a
 * stored copy, the picture arrives only with the answer. Bytes that do not decode leave the view's
 * image as it was, and an empty URL is refused. The fixture adopts the test thread as the main run
 * loop and creates the connection manager singleton. store writes a file where the cache looks for
 * it, and settle runs the loop until the cache has no pending request.
 */
#include "social/FacebookImageCache.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "ClassesUIKit/UrlCacheManager.h"
#include "ClassesUIKit/UrlConnectionManager.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Image.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempSandbox.h"

namespace facebook_image_cache_test {

using fixtures::LoopbackAnswer;
using platform::make;
using platform::Ref;

// A square picture of `side` pixels: the side tells the stored copy and the download apart.
std::string picture(int side) {
    // The pixel side is the only thing that tells two pictures apart, so the colour does not
    // matter.
    std::vector<uint8_t> png = fixtures::makePNG(side, side, fixtures::solid({200, 40, 40, 255}));
    return std::string(png.begin(), png.end());
}

class FacebookImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RunLoop::main().adoptCurrentThread();
        UrlConnectionManager::CreateSingleton(3);
    }
    void TearDown() override {
        cache = nullptr;
        UrlConnectionManager::DestroySingleton();
        UrlCacheManager::DestroySingleton();
        platform::RunLoop::main().reset();
    }
    // Stores `body` as the downloaded copy of `url`, old enough to be refreshed.
    void store(const std::string& url, const std::string& body) {
        // The path comes from UrlCacheManager for the "UrlCacheStateWebSimple" folder, which is
        // where the cache finds the copy it shows at once.
        const std::string path = UrlCacheManager::MakeFileName("UrlCacheStateWebSimple", url);
        platform::createDirectory(UrlCacheManager::MakeFolderPath("UrlCacheStateWebSimple"));
        ASSERT_TRUE(platform::writeFileAtomically(path, std::string_view(body)));
        // times[0] is the access time and times[1] the modification time; both are set to whole
        // seconds 60 seconds before wall time, and flags 0 follows symlinks.
        timespec times[2];
        times[0].tv_sec = times[1].tv_sec = time_t(platform::Clock::wallTime() - 60);
        times[0].tv_nsec = times[1].tv_nsec = 0;
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    void settle() {
        EXPECT_TRUE(
            platform::RunLoop::main().runUntil([&] { return cache->pendingRequestCount() == 0; }, 30));
    }
    // A view with no image reports side 0, so "no picture" and the widths 2 and 3 all compare as
    // plain numbers.
    static int side(platform::ImageView* view) { return view->image() ? view->image()->width() : 0; }

    fixtures::TempSandbox sandbox;
    fixtures::LoopbackServer server;
    platform::LogCapture logs;
    // A new cache per test, released first in TearDown before the singletons it uses are
    // destroyed.
    Ref<FacebookImageCache> cache = make<FacebookImageCache>();
};

TEST_F(FacebookImageCacheTest, AStoredPictureShowsAtOnceAndTheRefreshReplacesIt) {
    const std::string url = server.url("/pic/42.jpg");
    store(url, picture(2));
    server.answer("GET", "/pic/42.jpg", LoopbackAnswer::text(picture(3)));
    Ref<platform::ImageView> view = make<platform::ImageView>();

    cache->loadUIImage(view.get(), url);
    // The stored copy is set synchronously inside loadUIImage, and the view stays registered until
    // the answer comes.
    EXPECT_EQ(side(view.get()), 2) << "the stored copy, before any answer";
    EXPECT_EQ(cache->waitingViewCount(), 1u);
    settle();
    EXPECT_EQ(side(view.get()), 3);
    // Exactly one request: the stored copy neither prevents the refresh nor adds a second fetch.
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(cache->waitingViewCount(), 0u) << "the view is let go after its answer";
}

TEST_F(FacebookImageCacheTest, WithoutAStoredCopyThePictureArrivesWithTheAnswer) {
    const std::string url = server.url("/pic/7.jpg");
    server.answer("GET", "/pic/7.jpg", LoopbackAnswer::text(picture(3)));
    Ref<platform::ImageView> first = make<platform::ImageView>();
    Ref<platform::ImageView> second = make<platform::ImageView>();

    cache->loadUIImage(first.get(), url);
    EXPECT_FALSE(first->image());
    // A second view for the same URL replaces the first registration, so only the later view gets
    // the picture.
    cache->loadUIImage(second.get(), url);
    settle();
    EXPECT_EQ(side(second.get()), 3);
    EXPECT_FALSE(first->image()) << "the later view took the URL";
}

TEST_F(FacebookImageCacheTest, BytesThatAreNoPictureLeaveTheViewAsItWas) {
    struct Case {
        const char* name;
        bool stored;
        LoopbackAnswer answer;
    };
    const Case cases[] = {
        {"a page instead of a picture", false, LoopbackAnswer::text("<html>moved</html>")},
        {"stored bytes and answer both no picture", true, LoopbackAnswer::text("still not")},
        {"a failed download without a stored copy", false, LoopbackAnswer::text("gone", 404)},
    };
    // Each case uses its own path so a stored file or an answer from one case cannot serve
    // another.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "/bad/" + std::to_string(n++);
        const std::string url = server.url(path);
        // These stored bytes do not decode as a picture.
        if (c.stored) store(url, "GIF89a?");
        server.answer("GET", path, c.answer);
        Ref<platform::Image> before =
            platform::Image::imageWithData(fixtures::makePNG(5, 5, fixtures::solid({})));
        Ref<platform::ImageView> view = make<platform::ImageView>();
        view->setImage(before.get());

        cache->loadUIImage(view.get(), url);
        settle();
        // The view keeps the very same image object, and it is released from waiting even when
        // nothing usable arrives.
        EXPECT_EQ(view->image(), before.get());
        EXPECT_EQ(cache->waitingViewCount(), 0u);
    }
    // Checked once after all cases: at least one of them logged the decode failure.
    EXPECT_TRUE(logs.contains("is no picture"));
}

TEST_F(FacebookImageCacheTest, AnEmptyUrlIsRefusedWithALogLine) {
    Ref<platform::ImageView> view = make<platform::ImageView>();
    // An empty URL starts no request, registers no view and only logs.
    cache->loadUIImage(view.get(), "");
    EXPECT_EQ(cache->pendingRequestCount(), 0u);
    EXPECT_EQ(cache->waitingViewCount(), 0u);
    EXPECT_TRUE(logs.contains("FacebookImageCache: no picture URL given"));
}

} // namespace facebook_image_cache_test
