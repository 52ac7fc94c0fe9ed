// The URL image view on loopback: what it shows, how it sizes itself to the image, and what it tells its
// delegate (after the same hook on itself) for cache answers, network loads, failures and cancels.
#include "uitoolkit/ui/TTImageView.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Renderer.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RenderFixtures.h"
#include "tests/support/TempSandbox.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/network/TTURLImageResponse.h"
#include "uitoolkit/network/TTURLRequestQueue.h"
#include "uitoolkit/style/TTContentStyle.h"
#include "uitoolkit/style/TTRoundedRectangleShape.h"
#include "uitoolkit/style/TTShapeStyle.h"
#include "uitoolkit/ui/TTImageLayer.h"

namespace tt_image_view_test {

using namespace platform;
using fixtures::LoopbackAnswer;
using fixtures::LoopbackServer;
using fixtures::Rgba8;

constexpr Rgba8 kGreen{0, 200, 0, 255};
constexpr Rgba8 kBlue{0, 0, 220, 255};

std::string pngBytes(int width, int height, Rgba8 color) {
    std::vector<uint8_t> png = fixtures::makePNG(width, height, fixtures::solid(color));
    return std::string(png.begin(), png.end());
}

// Serves the bytes with an image/png type so the response is treated as an image.
LoopbackAnswer imageAnswer(std::string body) {
    LoopbackAnswer answer = LoopbackAnswer::text(std::move(body));
    answer.contentType = "image/png";
    return answer;
}

Ref<Image> imageOf(int width, int height, Rgba8 color) {
    return Image::imageWithData(fixtures::makePNG(width, height, fixtures::solid(color)));
}

// Records the view's hooks and its delegate's callbacks in one log, with whether it was loading then.
struct Recorder : Object, TTImageViewDelegate {
    // The log belongs to the test fixture; the recorder only appends to it.
    explicit Recorder(std::vector<std::string>* log) : log(log) {}
    void imageViewDidStartLoad(TTImageView* view) override { note("start", view); }
    void imageView(TTImageView* view, Image* image) override {
        // A null image is logged on its own so clearing is visible, and the last image is kept in
        // lastImage.
        note(image ? "load" : "load none", view);
        lastImage.reset(image);
    }
    void imageView(TTImageView* view, Error* error) override {
        // A cancel reaches the delegate with no error, logged as "fail none".
        note(error ? "fail " + std::to_string(error->code()) : "fail none", view);
    }
    void note(const std::string& what, TTImageView* view) {
        // The suffix records whether the view still counted as loading when the callback ran.
        log->push_back(what + (view->isLoading() ? " (loading)" : ""));
    }
    std::vector<std::string>* log;
    Ref<Image> lastImage;
};

// Notes its hooks in the delegate's log.
struct HookedImageView : TTImageView {
    // Each hook logs with a "hook" prefix, so the log shows the view's own hook running before the
    // delegate hears of the same event.
    void imageViewDidStartLoad() override { log->push_back("hook start"); }
    void imageViewDidLoadImage(Image* image) override {
        log->push_back(image ? "hook load" : "hook load none");
    }
    void imageViewDidFailLoadWithError(Error*) override { log->push_back("hook fail"); }
    // Set by the fixture's imageView helper.
    std::vector<std::string>* log = nullptr;
};

class TTImageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The URL cache and the request queue are shared, so each test starts and ends with both
        // emptied.
        TTURLCache::purgeSharedCaches();
        TTURLRequestQueue::purgeMainQueue();
    }
    void TearDown() override {
        TTURLRequestQueue::purgeMainQueue();
        TTURLCache::purgeSharedCaches();
    }

    Ref<HookedImageView> imageView(Rect frame) {
        // The view writes into the same log as its delegate, and the recorder becomes that
        // delegate.
        Ref<HookedImageView> view = makeView<HookedImageView>(frame);
        view->log = &log;
        view->setDelegate(recorder.get());
        return view;
    }
    // Runs the main loop until the view has no request any more.
    bool runUntilIdle(TTImageView* view) {
        // Returns false if the view is still loading when the limit of 30 runs out; tests assert
        // on it, so a hang fails instead of blocking.
        return RunLoop::main().runUntil([view] { return !view->isLoading(); }, 30);
    }

    fixtures::TempSandbox sandbox;
    Ref<Recorder> recorder = make<Recorder>(&recorder_log);
    // Another name for recorder_log, the same vector the recorder appends to.
    std::vector<std::string>& log = recorder_log;

private:
    std::vector<std::string> recorder_log;
};

TEST_F(TTImageViewTest, AnImageSizesTheViewByWhatItsFrameLacks) {
    struct Case {
        Rect frame;
        bool autoresizes;
        Rect resized;
    } cases[] = {
        {makeRect(3, 4, 100, 0), false, makeRect(3, 4, 100, 40)},
        {makeRect(3, 4, 0, 30), false, makeRect(3, 4, 75, 30)},
        {makeRect(3, 4, 0, 0), false, makeRect(3, 4, 50, 20)},
        {makeRect(3, 4, 100, 100), false, makeRect(3, 4, 100, 100)},
        {makeRect(3, 4, 100, 100), true, makeRect(3, 4, 50, 20)},
    };
    Ref<Image> image = imageOf(50, 20, kGreen);
    for (const Case& c : cases) {
        Ref<TTImageView> view = makeView<TTImageView>(c.frame);
        view->setAutoresizesToImage(c.autoresizes);
        view->setImage(image.get());
        // With a 50 by 20 image, a missing height follows the width (100 × 20 / 50 = 40), and a
        // missing width follows the height (30 × 50 / 20 = 75). When both are missing the view
        // takes 50 by 20, and a full frame changes only when autoresizing; the origin stays at (3,
        // 4) in every case.
        EXPECT_EQ(view->frame(), c.resized) << c.frame.size.width << " x " << c.frame.size.height;
        // Clearing has no size to take: the view keeps its own.
        view->setImage(nullptr);
        EXPECT_EQ(view->frame(), c.resized);
    }
}

TEST_F(TTImageViewTest, ACachedImageIsShownAtOnceWithoutAStart) {
    Ref<Image> cached = imageOf(8, 8, kGreen);
    // The image is stored under the URL before the view asks, so setUrlPath finds it in the cache.
    TTURLCache::sharedCache()->storeImage(cached.get(), "http://icons.test/a.png");
    Ref<HookedImageView> view = imageView(makeRect(0, 0, 16, 16));
    view->setUrlPath("http://icons.test/a.png");
    EXPECT_EQ(view->image(), cached.get());
    EXPECT_TRUE(view->isLoaded());
    EXPECT_FALSE(view->isLoading());
    // No start is reported, because nothing goes to the network.
    EXPECT_EQ(log, (std::vector<std::string>{"hook load", "load"}));
}

TEST_F(TTImageViewTest, ANetworkLoadStartsThenReportsTheImageWhileStillLoading) {
    LoopbackServer server;
    server.answer("GET", "/icon.png", imageAnswer(pngBytes(10, 5, kBlue)));
    Ref<HookedImageView> view = imageView(makeRect(0, 0, 40, 0));
    view->setUrlPath(server.url("/icon.png"));
    // setUrlPath sends the request at once, so the view is loading before the run loop turns.
    EXPECT_TRUE(view->isLoading());
    EXPECT_FALSE(view->isLoaded());

    view->reload();
    ASSERT_TRUE(runUntilIdle(view.get()));
    EXPECT_EQ(server.requests().size(), 1u) << "reload while loading sent nothing more";
    EXPECT_EQ(log,
              (std::vector<std::string>{"hook start", "start (loading)", "hook load", "load (loading)"}));
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->size(), (Size{10, 5}));
    // A 40-wide frame with no height takes 40 × 5 / 10 = 20 from the image.
    EXPECT_EQ(view->frame().size, (Size{40, 20}));
    EXPECT_TRUE(view->isLoaded());

    // The path of the image shown does nothing.
    view->setUrlPath(server.url("/icon.png"));
    EXPECT_FALSE(view->isLoading());
    // Nothing new was logged, so no load was started or reported.
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(TTImageViewTest, FailuresAndCancelsKeepTheDefaultImage) {
    LoopbackServer server;
    server.answer("GET", "/junk.png", imageAnswer("not an image"));
    // A held answer stays unsent until server.release, so the request is still outstanding when it
    // is cancelled.
    server.answer("GET", "/slow.png", LoopbackAnswer::text("", 200).held());
    struct Case {
        const char* path;
        bool cancel;
        std::string reported;
    } cases[] = {
        {"/missing.png", false, "fail 404"},
        {"/junk.png", false, "fail " + std::to_string(kTTErrorCodeInvalidImage)},
        {"/slow.png", true, "fail none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        log.clear();
        Ref<Image> fallback = imageOf(4, 4, kGreen);
        Ref<HookedImageView> view = imageView(makeRect(0, 0, 4, 4));
        view->setDefaultImage(fallback.get());
        // Before a path is set, the view shows no image, default or not.
        EXPECT_FALSE(view->image()) << "a default image alone shows nothing";
        view->setUrlPath(server.url(c.path));
        EXPECT_TRUE(view->isLoading());
        EXPECT_EQ(view->image(), fallback.get()) << "the default image is shown while loading";
        // Stopping the load is reported as a failure with no error.
        if (c.cancel) view->stopLoading();
        ASSERT_TRUE(runUntilIdle(view.get()));
        EXPECT_EQ(log, (std::vector<std::string>{"hook start", "start (loading)", "hook fail", c.reported}));
        EXPECT_EQ(view->image(), fallback.get());
        EXPECT_FALSE(view->isLoaded());
    }
    // Lets the held request go so the server can finish.
    server.release();
}

TEST_F(TTImageViewTest, AnEmptyPathShowsTheDefaultSilentlyOrElseReportsNoImage) {
    Ref<Image> shown = imageOf(6, 6, kBlue);
    Ref<Image> fallback = imageOf(6, 6, kGreen);
    TTURLCache::sharedCache()->storeImage(shown.get(), "http://icons.test/b.png");

    Ref<HookedImageView> withDefault = imageView(makeRect(0, 0, 6, 6));
    withDefault->setDefaultImage(fallback.get());
    withDefault->setUrlPath("http://icons.test/b.png");
    log.clear();
    withDefault->setUrlPath("");
    // Going back to an empty path shows the default without any callback.
    EXPECT_EQ(withDefault->image(), fallback.get());
    EXPECT_TRUE(log.empty());
    // Unsetting shows nothing at all, and that is reported.
    withDefault->unsetImage();
    EXPECT_FALSE(withDefault->image());
    EXPECT_EQ(log, (std::vector<std::string>{"hook load none", "load none"}));
    log.clear();

    Ref<HookedImageView> without = imageView(makeRect(0, 0, 6, 6));
    without->setUrlPath("http://icons.test/b.png");
    log.clear();
    // Without a default there is nothing to show, and that is reported as a load with no image.
    without->setUrlPath("");
    EXPECT_FALSE(without->image());
    EXPECT_EQ(log, (std::vector<std::string>{"hook load none", "load none"}));
}

TEST_F(TTImageViewTest, ADestroyedViewCancelsItsLoadAndHearsNothing) {
    LoopbackServer server;
    server.answer("GET", "/slow.png", LoopbackAnswer::text("", 200).held());
    Ref<HookedImageView> view = imageView(makeRect(0, 0, 4, 4));
    view->setUrlPath(server.url("/slow.png"));
    ASSERT_TRUE(view->isLoading());
    // Dropping the last reference destroys the view while its request is held.
    view = nullptr;
    server.release();
    // Waits on the request queue, since no view is left to ask; the log must show nothing after
    // the start.
    RunLoop::main().runUntil([] { return TTURLRequestQueue::mainQueue()->totalLoading() == 0; }, 30);
    EXPECT_EQ(log, (std::vector<std::string>{"hook start", "start (loading)"}));
}

TEST_F(TTImageViewTest, ADelegateDestroyedMidLoadIsNoLongerTold) {
    LoopbackServer server;
    server.answer("GET", "/icon.png", imageAnswer(pngBytes(4, 4, kBlue)).held());
    Ref<HookedImageView> view = imageView(makeRect(0, 0, 4, 4));
    view->setUrlPath(server.url("/icon.png"));
    ASSERT_TRUE(view->isLoading());
    // The view's delegate reference does not keep the recorder alive, so it reads null once the
    // recorder goes.
    recorder = nullptr;
    EXPECT_FALSE(view->delegate());
    server.release();
    ASSERT_TRUE(runUntilIdle(view.get()));
    // The view's own hook still runs and the view ends loaded; only the delegate is no longer
    // told.
    EXPECT_EQ(log, (std::vector<std::string>{"hook start", "start (loading)", "hook load"}));
    EXPECT_TRUE(view->isLoaded());
}

TEST_F(TTImageViewTest, WithoutAStyleTheLayerShowsTheBitmapAndAContentStyleClipsItToItsShape) {
    constexpr Rgba8 kRed{220, 0, 0, 255}, kYellow{230, 230, 0, 255};
    Ref<TTImageView> view = makeView<TTImageView>(makeRect(0, 0, 60, 40));
    // A 6 by 4 image with a different colour in each quarter, stretched onto 60 by 40.
    view->setImage(
        Image::imageWithData(fixtures::makePNG(6, 4, fixtures::quadrants(kRed, kGreen, kBlue, kYellow)))
            .get());
    // Each quarter of the image fills its quarter of the view, upright and unmirrored.
    auto upright = [&](Image* render) {
        EXPECT_TRUE(fixtures::near(fixtures::pixelAt(render, 15, 10), kRed));
        EXPECT_TRUE(fixtures::near(fixtures::pixelAt(render, 45, 10), kGreen));
        EXPECT_TRUE(fixtures::near(fixtures::pixelAt(render, 15, 30), kBlue));
        EXPECT_TRUE(fixtures::near(fixtures::pixelAt(render, 45, 30), kYellow));
    };
    auto* layer = dynamic_cast<TTImageLayer*>(view->layer());
    ASSERT_TRUE(layer);
    // Without a style, the layer's override is the view and the layer shows the image as its
    // contents.
    EXPECT_EQ(layer->override(), view.get());
    Ref<Image> plain = Renderer::renderView(view.get());
    fixtures::saveRender(plain.get(), "image-view-bitmap");
    EXPECT_EQ(layer->contents(), view->image());
    EXPECT_TRUE(fixtures::near(fixtures::pixelAt(plain.get(), 0, 0), kRed));
    upright(plain.get());

    // A rounded-rectangle shape whose content style draws the image inside it.
    Ref<TTShapeStyle> rounded = TTShapeStyle::styleWithShape(
        TTRoundedRectangleShape::shapeWithRadius(14).get(), TTContentStyle::styleWithNext(nullptr).get());
    view->setStyle(rounded.get());
    // Setting a style clears the override and leaves the layer without bitmap contents, so the
    // style draws instead.
    EXPECT_FALSE(layer->override());
    Ref<Image> styled = Renderer::renderView(view.get());
    fixtures::saveRender(styled.get(), "image-view-rounded");
    EXPECT_FALSE(layer->contents());
    // With radius 14, the outermost corner pixels fall outside the shape and stay clear.
    EXPECT_EQ(fixtures::pixelAt(styled.get(), 0, 0).a, 0) << "the corner is clipped away";
    EXPECT_EQ(fixtures::pixelAt(styled.get(), 59, 39).a, 0);
    upright(styled.get());

    view->setStyle(nullptr);
    EXPECT_EQ(layer->override(), view.get()) << "back to the bitmap";
    EXPECT_TRUE(fixtures::near(fixtures::pixelAt(Renderer::renderView(view.get()).get(), 0, 0), kRed));
}

struct CellOwner : Object, LayoutOwner {
    bool acceptsOutlet(const std::string& name, View* view) const override {
        // Only an outlet named icon holding a TTImageView is accepted, so the layout must create
        // that class.
        return name == "icon" && dynamic_cast<TTImageView*>(view);
    }
    void setOutlet(const std::string&, View* view) override { icon.reset(static_cast<TTImageView*>(view)); }
    Object* actionTarget() override { return this; }
    Control::Action actionNamed(const std::string&) const override { return {}; }
    Ref<TTImageView> icon;
};

TEST_F(TTImageViewTest, ALayoutFileMakesOneWithEmptyFieldsAndItsContentMode) {
    // The layout gives only the class, frame, outlet and content mode, so every other field must
    // keep its default.
    sandbox.addBundleFile("PromoCell.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>size</key><string>{320, 60}</string><key>views</key><array>
<dict><key>class</key><string>TTImageView</string><key>frame</key><string>{{8, 6}, {48, 48}}</string>
<key>outlet</key><string>icon</string><key>contentMode</key><integer>1</integer></dict>
</array></dict></plist>)");
    Ref<CellOwner> owner = make<CellOwner>();
    ASSERT_TRUE(loadLayout("PromoCell", owner.get()));
    ASSERT_TRUE(owner->icon);
    EXPECT_EQ(owner->icon->frame(), makeRect(8, 6, 48, 48));
    EXPECT_EQ(owner->icon->contentMode(), ViewContentMode::ScaleAspectFit);
    EXPECT_TRUE(owner->icon->urlPath().empty());
    EXPECT_FALSE(owner->icon->image());
    EXPECT_FALSE(owner->icon->autoresizesToImage());
    EXPECT_FALSE(owner->icon->style());
}

} // namespace tt_image_view_test
