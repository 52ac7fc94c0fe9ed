// A browser page: which version of its photo it shows from the cache or the network, the preview kept up
// while the full size loads, measuring a photo without a size, and the spinner, status and caption.
#include "uitoolkit/ui/TTPhotoView.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ImageFixtures.h"
#include "tests/support/TempSandbox.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/network/TTURLRequestQueue.h"
#include "uitoolkit/ui/TTPhotoSource.h"
#include "uitoolkit/ui/TTScreenMetrics.h"

namespace tt_photo_view_test {

using namespace platform;

// A one-photo set whose loading state a test can switch. photoAtIndex gives null, since each page
// here gets its photo directly through setPhoto.
struct Source : TTPhotoSource {
    bool loading = false;
    bool isLoading() const override { return loading; }
    int numberOfPhotos() const override { return 1; }
    int maxPhotoIndex() const override { return 0; }
    TTPhoto* photoAtIndex(int) const override { return nullptr; }
    std::string title() const override { return "Set"; }
};

// Version URLs on an unreachable port, so a load from the network stays pending or fails.
struct Photo : TTPhoto {
    Source* source = nullptr;
    // Holds whatever setSize stores, so a test can see whether a page measured the photo and can
    // preset a size the page has to keep.
    Size measured;
    std::string text;
    TTPhotoSource* photoSource() const override { return source; }
    int index() const override { return 0; }
    std::string URLForVersion(TTPhotoVersion version) const override {
        return version == TTPhotoVersionMedium ? "" : "http://127.0.0.1:9/p" + std::to_string(int(version));
    }
    std::string caption() const override { return text; }
    Size size() const override { return measured; }
    void setSize(Size size) override { measured = size; }
};

// A solid blue PNG; only its size matters, for instance in the measuring test.
Ref<Image> imageOf(int width, int height) {
    return Image::imageWithData(fixtures::makePNG(width, height, fixtures::solid({0, 0, 200, 255})));
}

class TTPhotoViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        TTURLCache::purgeSharedCaches();
        TTURLRequestQueue::purgeMainQueue();
        // The photo's source is linked before any page sees it, so a page can ask whether the set
        // is loading.
        photo->source = source.get();
        view = makeView<TTPhotoView>(makeRect(0, 0, 320, 480));
        // Tests compare against this image to tell "nothing loaded yet" from a real version.
        view->setDefaultImage(defaultImage.get());
    }
    void TearDown() override {
        view = nullptr;
        TTURLRequestQueue::purgeMainQueue();
        TTURLCache::purgeSharedCaches();
    }
    void cache(TTPhotoVersion version, Image* image) {
        // Stored under the version's URL, so a page looks it up from the cache as it would a
        // loaded image.
        TTURLCache::sharedCache()->storeImage(image, photo->URLForVersion(version));
    }

    fixtures::TempSandbox sandbox;
    Ref<Source> source = make<Source>();
    Ref<Photo> photo = make<Photo>();
    Ref<Image> defaultImage = imageOf(20, 20);
    Ref<TTPhotoView> view;
};

TEST_F(TTPhotoViewTest, APreviewIsTheBestCachedVersionElseTheThumbnailFromTheNetwork) {
    struct Case {
        std::vector<TTPhotoVersion> cached;
        bool network;
        bool shown;
        TTPhotoVersion version;
    } cases[] = {
        {{TTPhotoVersionLarge, TTPhotoVersionSmall}, false, true, TTPhotoVersionLarge},
        {{TTPhotoVersionSmall, TTPhotoVersionThumbnail}, false, true, TTPhotoVersionSmall},
        {{TTPhotoVersionThumbnail}, false, true, TTPhotoVersionThumbnail},
        {{}, true, true, TTPhotoVersionThumbnail},
        {{}, false, false, TTPhotoVersionNone},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty cache and a fresh page, so the versions cached in earlier
        // cases cannot leak in.
        TTURLCache::purgeSharedCaches();
        for (TTPhotoVersion v : c.cached)
            cache(v, imageOf(4, 4).get());
        Ref<TTPhotoView> page = makeView<TTPhotoView>(makeRect(0, 0, 320, 480));
        page->setPhoto(photo.get());
        // Large beats small and small beats thumbnail in the cache; with nothing cached, only a
        // network load of the thumbnail shows anything, and with neither, the page shows nothing
        // and has no URL.
        EXPECT_EQ(page->loadPreview(c.network), c.shown) << int(c.version);
        EXPECT_EQ(page->photoVersion(), c.version);
        EXPECT_EQ(page->urlPath(), c.shown ? photo->URLForVersion(c.version) : "");
    }
}

TEST_F(TTPhotoViewTest, ThePreviewStaysUpWhileTheFullSizeLoads) {
    Ref<Image> small = imageOf(8, 8);
    cache(TTPhotoVersionSmall, small.get());
    view->setPhoto(photo.get());
    // Before any preview, the default image sits centred at its own size.
    EXPECT_EQ(view->image(), defaultImage.get());
    EXPECT_EQ(view->contentMode(), ViewContentMode::Center);
    ASSERT_TRUE(view->loadPreview(false));
    EXPECT_EQ(view->image(), small.get());
    // The preview fills the page.
    EXPECT_EQ(view->contentMode(), ViewContentMode::ScaleAspectFill);
    view->loadImage();
    // The large version is not cached, so its load starts and stays pending.
    EXPECT_EQ(view->photoVersion(), TTPhotoVersionLarge);
    EXPECT_TRUE(view->isLoading());
    view->setImage(defaultImage.get());
    // Setting the default image during the load keeps the preview on screen.
    EXPECT_EQ(view->image(), small.get());
    EXPECT_FALSE(view->statusSpinner()->isHidden()); // loading
}

TEST_F(TTPhotoViewTest, APhotoWithoutASizeTakesItsFirstImagesAndRefitsThePage) {
    // The page sits inside a laid-out parent, so a new size for the photo can be seen to ask the
    // parent for layout.
    Ref<View> pages = makeView<View>(makeRect(0, 0, 320, 480));
    pages->addSubview(view.get());
    pages->layoutIfNeeded();
    cache(TTPhotoVersionLarge, imageOf(300, 200).get());
    view->setPhoto(photo.get());
    view->loadImage();
    // The photo had no size, so it takes the 300×200 of the first image loaded, and the parent
    // must lay out again.
    EXPECT_EQ(photo->measured, makeSize(300, 200));
    EXPECT_TRUE(pages->needsLayout());

    // A photo that already has a size keeps it when another page loads the same 300×200 image.
    photo->measured = makeSize(10, 10); // measured already: kept
    Ref<TTPhotoView> other = makeView<TTPhotoView>(makeRect(0, 0, 320, 480));
    other->setPhoto(photo.get());
    other->loadImage();
    EXPECT_EQ(photo->measured, makeSize(10, 10));
}

TEST_F(TTPhotoViewTest, StatusAndSpinnerTakeTurnsAndTheStatusHidesTheCaption) {
    photo->text = "A bridge";
    view->setPhoto(photo.get());
    ASSERT_TRUE(view->captionLabel());
    EXPECT_EQ(view->captionLabel()->text(), "A bridge");
    // While the source is not loading, no spinner is built.
    EXPECT_EQ(view->statusSpinner(), nullptr); // its source is not loading

    // The status label and the caption take turns: status up hides the caption, and progress
    // brings the caption back.
    view->showStatus("Nothing here");
    EXPECT_EQ(view->statusLabel()->text(), "Nothing here");
    EXPECT_FALSE(view->statusLabel()->isHidden());
    EXPECT_TRUE(view->captionLabel()->isHidden());

    view->showProgress(0);
    EXPECT_TRUE(view->statusSpinner()->isAnimating());
    EXPECT_FALSE(view->statusSpinner()->isHidden());
    EXPECT_TRUE(view->statusLabel()->isHidden());
    EXPECT_FALSE(view->captionLabel()->isHidden());

    // Showing a status again stops the spinner and hides it.
    view->showStatus("Again");
    EXPECT_FALSE(view->statusSpinner()->isAnimating());
    EXPECT_TRUE(view->statusSpinner()->isHidden());
}

TEST_F(TTPhotoViewTest, APhotoOfALoadingSourceShowsTheSpinnerAndNoPhotoShowsItToo) {
    // A loading source makes setPhoto show an animating spinner; having no photo at all does the
    // same.
    source->loading = true;
    view->setPhoto(photo.get());
    ASSERT_TRUE(view->statusSpinner());
    EXPECT_TRUE(view->statusSpinner()->isAnimating());
    source->loading = false;
    Ref<TTPhotoView> empty = makeView<TTPhotoView>(makeRect(0, 0, 320, 480));
    empty->setPhoto(nullptr);
    ASSERT_TRUE(empty->statusSpinner());
    EXPECT_TRUE(empty->statusSpinner()->isAnimating());
}

TEST_F(TTPhotoViewTest, TheCaptionSitsAboveTheToolbarAndTheSpinnerAboveIt) {
    Rect screen = TTScreenBounds();
    view->setFrame(screen);
    photo->text = "A bridge at night";
    view->setPhoto(photo.get());
    view->showProgress(0);
    view->layoutIfNeeded();
    Rect caption = view->captionLabel()->frame();
    ASSERT_GT(caption.size.height, 0);
    EXPECT_EQ(caption.size.width, screen.size.width);
    // The caption spans the full width, and its bottom lies on the toolbar's top edge, within a
    // point.
    EXPECT_NEAR(caption.origin.y + caption.size.height, screen.size.height - TTToolbarHeight(), 1);
    Rect spinner = view->statusSpinner()->frame();
    // The spinner sits wholly above the caption and is centred across the page.
    EXPECT_LT(spinner.origin.y + spinner.size.height, caption.origin.y);
    EXPECT_NEAR(spinner.origin.x + spinner.size.width / 2, screen.size.width / 2, 1);
}

TEST_F(TTPhotoViewTest, ExtrasHideAtOnceAndTheCaptionStaysHiddenWithTheBars) {
    photo->text = "A bridge";
    view->setPhoto(photo.get());
    view->showProgress(0);
    // Hiding extras sets both the spinner and the caption to alpha 0 at once.
    view->setHidesExtras(true);
    EXPECT_EQ(view->statusSpinner()->alpha(), 0);
    EXPECT_EQ(view->captionLabel()->alpha(), 0);
    view->setHidesCaption(true);
    // The caption's own hidden flag keeps it at 0 when the extras return; it shows only once both
    // flags are off.
    view->setHidesExtras(false);
    EXPECT_EQ(view->statusSpinner()->alpha(), 1);
    EXPECT_EQ(view->captionLabel()->alpha(), 0);
    view->setHidesCaption(false);
    EXPECT_EQ(view->captionLabel()->alpha(), 1);
}

} // namespace tt_photo_view_test
