/*
 * Runs a paging photo browser in which the photo source is the model and each scroll-view page is
 * a TTPhotoView filled by scrollViewPageAtIndex. Every move goes through moveToPhotoAtIndex, which
 * records the centre index and photo and whether the full-size load must wait. updatePhotoView
 * then centres the scroll view, asks each visible page for a preview, and loads the centre page's
 * full size either at once or from a one-shot timer. Model callbacks choose between refreshing
 * pages, falling back to the last valid index, and the status page, which appears only while the
 * scroll view has no centre page. Toolbar buttons and the slideshow timer change pages only by
 * setting the scroll view's centre page index.
 */
#include "uitoolkit/ui/TTPhotoViewController.h"

#include <algorithm>
#include <climits>

#include "platform/foundation/Strings.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "uitoolkit/network/TTGlobalCore.h"
#include "uitoolkit/network/TTURLCache.h"
#include "uitoolkit/ui/TTActivityLabel.h"
#include "uitoolkit/ui/TTBaseNavigationController.h"
#include "uitoolkit/ui/TTNavigator.h"
#include "uitoolkit/ui/TTScreenMetrics.h"
#include "uitoolkit/ui/TTViewControllerAdditions.h"

using platform::BarButtonItem;
using platform::BarButtonItemStyle;
using platform::BarButtonSystemItem;
using platform::Ref;
using platform::View;

namespace {
// Lets showActivity find its label again through viewWithTag, so that an empty-text call can
// remove it.
constexpr int kActivityLabelTag = 96;
// Marks the play/pause toolbar item: playAction and pauseAction swap the item that carries it, and
// updateChrome enables it only when there are two or more photos.
constexpr int kPlayPauseTag = 1;
// Seconds before the centre page's full size loads after a scroll-driven page change and after a
// release comes to rest, and seconds between slideshow steps.
constexpr double kPageChangeLoadDelay = 0.5, kRestLoadDelay = 0.25, kSlideshowInterval = 2.0;

// Returns a new item on each call; loadView needs three of them to centre the previous and next
// buttons.
Ref<BarButtonItem> flexibleSpace() {
    return BarButtonItem::itemWithSystemItem(BarButtonSystemItem::FlexibleSpace);
}
} // namespace

// Translucent black bars and full-screen layout let the photo run under the bars, and the back
// item gives screens pushed above this one a "Photo" button.
TTPhotoViewController::TTPhotoViewController() {
    navigationItem()->setBackBarButtonItem(
        BarButtonItem::itemWithTitle(
            TTLocalizedString("Photo", "Title for back button that returns to photo browser"),
            BarButtonItemStyle::Plain)
            .get());
    setStatusBarStyle(platform::StatusBarStyle::BlackTranslucent);
    setNavigationBarStyle(platform::BarStyle::BlackTranslucent);
    setNavigationBarTintColor(nullptr);
    setWantsFullScreenLayout(true);
    setHidesBottomBarWhenPushed(true);
    // The default image is fetched once and handed to every page and to the status page.
    defaultImage_ = TTURLCache::sharedCache()->imageForURL("bundle://Zodov20.bundle/images/photoDefault.png");
}

// Invalidating both timers stops pending work from firing. Clearing the scroll view's delegate and
// data source keeps it from calling back into this controller.
TTPhotoViewController::~TTPhotoViewController() {
    for (Ref<platform::Timer>* timer : {&slideshowTimer_, &loadTimer_})
        if (*timer) (*timer)->invalidate();
    if (scrollView_) {
        scrollView_->setDelegate(nullptr);
        scrollView_->setDataSource(nullptr);
    }
    // A grid kept under its URL can outlive this browser.
    if (thumbsController_ && thumbsController_->delegate() == this) thumbsController_->setDelegate(nullptr);
}

// Always answers true; the browser starts at index 0 because setPhotoSource moves there.
bool TTPhotoViewController::initWithPhotoSource(TTPhotoSource* source) {
    setPhotoSource(source);
    return true;
}

// Always answers true; the photo's own source becomes the model and the browser starts at that
// photo's index.
bool TTPhotoViewController::initWithPhoto(TTPhoto* photo) {
    setCenterPhoto(photo);
    return true;
}

// Answers 0 without a source; callers clamp the count where they need a page count or a last
// index.
int TTPhotoViewController::numberOfPhotos() const {
    return photoSource_ ? photoSource_->numberOfPhotos() : 0;
}

// Null before loadView, after viewDidUnload, or when the centre page is missing or is not a
// TTPhotoView.
TTPhotoView* TTPhotoViewController::centerPhotoView() const {
    return scrollView_ ? dynamic_cast<TTPhotoView*>(scrollView_->centerPage()) : nullptr;
}

// Setting the current source again is a no-op, so the position is kept. Otherwise the index and
// centre photo are updated before setModel runs.
void TTPhotoViewController::setPhotoSource(TTPhotoSource* source) {
    if (source == photoSource_.get()) return;
    photoSource_.reset(source);
    moveToPhotoAtIndex(0, false);
    setModel(source);
}

// A photo from the current source only moves the index, and refresh re-runs the model controller's
// update. Any other photo replaces the source directly; a null photo clears the source and goes to
// index 0.
void TTPhotoViewController::setCenterPhoto(TTPhoto* photo) {
    if (photo == centerPhoto_.get()) return;
    if (photo && photo->photoSource() == photoSource_.get()) {
        moveToPhotoAtIndex(photo->index(), false);
        refresh();
    } else {
        photoSource_.reset(photo ? photo->photoSource() : nullptr);
        moveToPhotoAtIndex(photo ? photo->index() : 0, false);
        setModel(photoSource_.get());
    }
}

// Pages start with a zero frame; callers set the style, default image and frame.
Ref<TTPhotoView> TTPhotoViewController::createPhotoView() {
    return platform::makeView<TTPhotoView>(platform::RectZero);
}

// Asks the source for its URL under the name "TTThumbsViewController"; answers empty without a
// source.
std::string TTPhotoViewController::URLForThumbnails() {
    return photoSource_ ? photoSource_->URLValueWithName("TTThumbsViewController") : std::string();
}

// Makes this browser the grid's delegate, so that thumbsViewControllerDidSelectPhoto comes back
// here; showThumbnails gives the grid its source.
Ref<TTThumbsViewController> TTPhotoViewController::createThumbsViewController() {
    Ref<TTThumbsViewController> grid = platform::make<TTThumbsViewController>();
    grid->initWithDelegate(this);
    return grid;
}

void TTPhotoViewController::showThumbnails(platform::Object*) {
    std::string url = URLForThumbnails();
    if (!url.empty()) {
        if (!thumbsController_) {
            // The grid at the URL is kept and mapped there, so that opening the URL shows this one.
            TTNavigator* navigator = TTNavigator::navigator();
            // Passes this controller under kDelegateKey, so the grid the navigator builds reports
            // selections here.
            platform::Value::Dictionary query{{TTThumbsViewController::kDelegateKey, platform::Value(this)}};
            Ref<platform::ViewController> made =
                navigator ? navigator->viewControllerForURL(url, &query) : nullptr;
            // A controller of another type leaves thumbsController_ null, so the next call asks
            // the navigator again; the URL is opened either way.
            thumbsController_.reset(dynamic_cast<TTThumbsViewController*>(made.get()));
            if (navigator && made) navigator->URLMap()->setObject(made.get(), url);
        }
        TTOpenURL(url);
        return;
    }
    // The local grid is made once and reused, and its source is set only when it is made.
    if (!thumbsController_) {
        thumbsController_ = createThumbsViewController();
        if (!thumbsController_) return;
        thumbsController_->setPhotoSource(photoSource_.get());
    }
    platform::NavigationController* nav = navigationController();
    if (!nav) return;
    // Toolkit navigation controllers push with a curl-down transition; any other one uses the
    // platform's animated push.
    if (auto* ttNav = dynamic_cast<TTBaseNavigationController*>(nav))
        ttNav->pushViewController(thumbsController_.get(), View::AnimationTransition::CurlDown);
    else
        nav->pushViewController(thumbsController_.get(), true);
}

// The touched photo becomes the centre, bringing its source along if it differs; the grid is then
// popped with the curl-up that mirrors its push.
void TTPhotoViewController::thumbsViewControllerDidSelectPhoto(TTThumbsViewController*, TTPhoto* photo) {
    setCenterPhoto(photo);
    platform::NavigationController* nav = navigationController();
    if (!nav) return;
    if (auto* ttNav = dynamic_cast<TTBaseNavigationController*>(nav))
        ttNav->popViewControllerAnimatedWithTransition(View::AnimationTransition::CurlUp);
    else
        nav->popViewControllerAnimated(true);
}

// Always false, so the grid leaves navigation to thumbsViewControllerDidSelectPhoto.
bool TTPhotoViewController::thumbsViewControllerShouldNavigateToPhoto(TTThumbsViewController*, TTPhoto*) {
    return false;
}

// ---- moving

void TTPhotoViewController::moveToPhoto(TTPhoto* photo) {
    // Holding the old photo keeps it alive for didMoveToPhoto even if the reset drops its last
    // other reference.
    Ref<TTPhoto> old = centerPhoto_;
    centerPhoto_.reset(photo);
    didMoveToPhoto(photo, old.get());
}

void TTPhotoViewController::moveToPhotoAtIndex(int index, bool withDelay) {
    // INT_MAX is taken as index 0.
    centerPhotoIndex_ = index == INT_MAX ? 0 : index;
    moveToPhoto(photoSource_ ? photoSource_->photoAtIndex(centerPhotoIndex_) : nullptr);
    // Set after the move. The next loadImages consumes it and schedules the full-size load instead
    // of starting it.
    delayLoad_ = withDelay;
}

// With no photos (or no total) the first place is the only valid one.
void TTPhotoViewController::moveToNextValidPhoto() {
    // Clamps to the last index. For example, count 5 and index 7 give 4; count 0 gives -1, which
    // becomes 0.
    int count = numberOfPhotos();
    int index = centerPhotoIndex_ < count ? centerPhotoIndex_ : count - 1;
    moveToPhotoAtIndex(index < 0 ? 0 : index, false);
}

// The scroll view is centred first so that centerPhotoView in loadImages names the new page. The
// chrome then reads the updated index.
void TTPhotoViewController::updatePhotoView() {
    if (!scrollView_) return;
    scrollView_->setCenterPageIndex(centerPhotoIndex_);
    loadImages();
    updateChrome();
}

void TTPhotoViewController::loadImages() {
    if (!scrollView_) return;
    TTPhotoView* center = centerPhotoView();
    // Neighbouring pages may fetch their preview from the network; the centre page takes only
    // cached versions, because its full size follows.
    for (auto& [index, page] : scrollView_->visiblePages())
        if (TTPhotoView* view = dynamic_cast<TTPhotoView*>(page)) view->loadPreview(view != center);
    // Clearing the flag means only the first loadImages after a scroll-driven move waits.
    if (delayLoad_) {
        delayLoad_ = false;
        startImageLoadTimer(kPageChangeLoadDelay);
    } else if (center) {
        center->loadImage();
    }
}

void TTPhotoViewController::startImageLoadTimer(double delay) {
    cancelImageLoadTimer();
    // The weak reference keeps a pending timer from holding the browser alive, and the block does
    // nothing once the browser is gone.
    platform::Weak<TTPhotoViewController> weak(this);
    loadTimer_ = platform::RunLoop::main().scheduleTimer(delay, false, [weak](platform::Timer*) {
        if (Ref<TTPhotoViewController> controller = weak.lock()) {
            // Cleared before loading, so isLoadingFullSize answers false once the timer has fired.
            controller->loadTimer_ = nullptr;
            // The centre is looked up when the timer fires, so whichever page is centred then is
            // the one that loads.
            if (TTPhotoView* center = controller->centerPhotoView()) center->loadImage();
        }
    });
}

void TTPhotoViewController::cancelImageLoadTimer() {
    // Does nothing when no timer is pending.
    if (loadTimer_) loadTimer_->invalidate();
    loadTimer_ = nullptr;
}

void TTPhotoViewController::showPhoto(TTPhoto* photo, TTPhotoView* view) {
    view->setPhoto(photo);
    // A page without a photo repeats the controller's last non-empty status text.
    if (!photo && !statusText_.empty()) view->showStatus(statusText_);
}

void TTPhotoViewController::updateVisiblePhotoViews() {
    // Re-reads the centre photo at the current index after a finished load. Each visible page then
    // drops its spinner and gets the photo for its own index.
    moveToPhoto(photoSource_ ? photoSource_->photoAtIndex(centerPhotoIndex_) : nullptr);
    if (!scrollView_) return;
    for (auto& [index, page] : scrollView_->visiblePages()) {
        if (TTPhotoView* view = dynamic_cast<TTPhotoView*>(page)) {
            view->showProgress(-1);
            showPhoto(photoSource_ ? photoSource_->photoAtIndex(index) : nullptr, view);
        }
    }
}

// Only pages that are no longer loading lose their spinner.
void TTPhotoViewController::resetVisiblePhotoViews() {
    if (!scrollView_) return;
    for (auto& [index, page] : scrollView_->visiblePages())
        if (TTPhotoView* view = dynamic_cast<TTPhotoView*>(page); view && !view->isLoading())
            view->showProgress(-1);
}

// Touches only visible pages; pages made later take their caption state from the toolbar's alpha
// in scrollViewPageAtIndex.
void TTPhotoViewController::showCaptions(bool show) {
    if (!scrollView_) return;
    for (auto& [index, page] : scrollView_->visiblePages())
        if (TTPhotoView* view = dynamic_cast<TTPhotoView*>(page)) view->setHidesCaption(!show);
}

// ---- chrome

void TTPhotoViewController::updateChrome() {
    // With two or more photos the title shows the position: index 2 of 10 gives "3 of 10". With
    // fewer it shows the source's title, or empty text without a source.
    int count = numberOfPhotos();
    if (count > 1)
        setTitle(
            platform::format(TTLocalizedString("%d of %d", "Current page in photo browser (1 of 10)").c_str(),
                             centerPhotoIndex_ + 1, count));
    else
        setTitle(photoSource_ ? photoSource_->title() : std::string());
    // "See All" is left out when the browser sits directly above a grid or there are fewer than
    // two photos.
    platform::ViewController* below = ttPreviousViewController(this);
    bool fromGrid = dynamic_cast<TTThumbsViewController*>(below) != nullptr;
    if (fromGrid || count < 2) {
        navigationItem()->setRightBarButtonItem(nullptr);
    } else {
        Ref<BarButtonItem> seeAll = BarButtonItem::itemWithTitle(
            TTLocalizedString("See All", "See all photo thumbnails"), BarButtonItemStyle::Bordered, this,
            SEL(TTPhotoViewController, showThumbnails));
        navigationItem()->setRightBarButtonItem(seeAll.get());
    }
    if (toolbar_)
        for (const Ref<BarButtonItem>& item : toolbar_->items())
            if (item->tag() == kPlayPauseTag) item->setEnabled(count > 1);
    // For example, with count 3 and index 2, previous is enabled and next is not, since 2 < 2
    // fails.
    if (previousButton_) previousButton_->setEnabled(centerPhotoIndex_ > 0);
    if (nextButton_) nextButton_->setEnabled(centerPhotoIndex_ >= 0 && centerPhotoIndex_ < count - 1);
}

// Without a navigation controller the chrome counts as showing; otherwise it is showing unless the
// navigation bar's alpha is 0.
bool TTPhotoViewController::isShowingChrome() {
    platform::NavigationController* nav = navigationController();
    return !nav || nav->navigationBar()->alpha() != 0;
}

// Calls the file-scope showBars helper first; this method adds the toolbar, the captions and the
// navigation bar's hidden flag.
void TTPhotoViewController::showBars(bool show, bool animated) {
    ::showBars(this, show, animated);
    float alpha = show ? 1 : 0;
    // With no toolbar, or a toolbar already at the target alpha, the method returns before the
    // captions and the hidden flag change.
    if (!toolbar_ || toolbar_->alpha() == alpha) return;
    if (!animated) {
        // Unanimated, the navigation bar's hidden flag changes at once.
        barsAnimationDidStop(show);
        showCaptions(show);
        toolbar_->setAlpha(alpha);
        return;
    }
    platform::Weak<TTPhotoViewController> weak(this);
    // Captions and the toolbar fade inside the animation. The navigation bar's hidden flag is set
    // only on completion, through a weak reference.
    View::animateWithDuration(
        ttkDefaultTransitionDuration,
        [this, show, alpha] {
            showCaptions(show);
            toolbar_->setAlpha(alpha);
        },
        [weak, show](bool) {
            if (Ref<TTPhotoViewController> controller = weak.lock()) controller->barsAnimationDidStop(show);
        });
}

void TTPhotoViewController::barsAnimationDidStop(bool show) {
    if (platform::NavigationController* nav = navigationController()) nav->setNavigationBarHidden(!show);
}

void TTPhotoViewController::updateToolbarWithOrientation(platform::InterfaceOrientation orientation) {
    if (!toolbar_) return;
    // Portrait uses the portrait height; landscape uses the landscape height plus one. The toolbar
    // is pinned to the bottom: with view height H and toolbar height h, its y is H − h.
    bool portrait = orientation == platform::InterfaceOrientation::Portrait ||
                    orientation == platform::InterfaceOrientation::PortraitUpsideDown;
    float height = portrait ? ttkDefaultPortraitToolbarHeight : ttkDefaultLandscapeToolbarHeight + 1;
    platform::Rect frame = toolbar_->frame();
    frame.size.height = height;
    frame.origin.y = view()->bounds().size.height - height;
    toolbar_->setFrame(frame);
}

void TTPhotoViewController::previousAction(platform::Object*) {
    // Stops the slideshow first; at the first photo nothing moves.
    pauseAction();
    if (scrollView_ && centerPhotoIndex_ > 0) scrollView_->setCenterPageIndex(centerPhotoIndex_ - 1);
}

// Stops the slideshow first; at the last index nothing moves. For example, with count 4 and index
// 3, the test 3 < 3 fails.
void TTPhotoViewController::nextAction(platform::Object*) {
    pauseAction();
    if (scrollView_ && centerPhotoIndex_ < numberOfPhotos() - 1)
        scrollView_->setCenterPageIndex(centerPhotoIndex_ + 1);
}

// The toolbar has no item tagged 1, so only the timer changes.
void TTPhotoViewController::playAction(platform::Object*) {
    // A second play while the timer runs is ignored, so there is only ever one slideshow timer.
    if (slideshowTimer_) return;
    if (toolbar_) {
        std::vector<Ref<BarButtonItem>> items = toolbar_->items();
        for (Ref<BarButtonItem>& item : items) {
            if (item->tag() != kPlayPauseTag) continue;
            // The replacement item is given the tag again so that pauseAction can find it.
            item = BarButtonItem::itemWithSystemItem(BarButtonSystemItem::Pause, this,
                                                     SEL(TTPhotoViewController, pauseAction));
            item->setTag(kPlayPauseTag);
        }
        toolbar_->setItems(items);
    }
    platform::Weak<TTPhotoViewController> weak(this);
    // Repeats every kSlideshowInterval seconds and reaches the controller through a weak
    // reference.
    slideshowTimer_ =
        platform::RunLoop::main().scheduleTimer(kSlideshowInterval, true, [weak](platform::Timer*) {
            if (Ref<TTPhotoViewController> controller = weak.lock()) controller->slideshowTimer();
        });
}

void TTPhotoViewController::pauseAction(platform::Object*) {
    // Returns at once when idle, so previousAction, nextAction and viewWillDisappear can call it
    // unconditionally.
    if (!slideshowTimer_) return;
    if (toolbar_) {
        std::vector<Ref<BarButtonItem>> items = toolbar_->items();
        for (Ref<BarButtonItem>& item : items) {
            if (item->tag() != kPlayPauseTag) continue;
            item = BarButtonItem::itemWithSystemItem(BarButtonSystemItem::Play, this,
                                                     SEL(TTPhotoViewController, playAction));
            item->setTag(kPlayPauseTag);
        }
        toolbar_->setItems(items);
    }
    slideshowTimer_->invalidate();
    slideshowTimer_ = nullptr;
}

void TTPhotoViewController::slideshowTimer() {
    if (!scrollView_) return;
    // Wraps round: with count 3, index 2 moves to 0.
    int next = centerPhotoIndex_ + 1 < numberOfPhotos() ? centerPhotoIndex_ + 1 : 0;
    scrollView_->setCenterPageIndex(next);
}

// ---- the status page

TTPhotoView* TTPhotoViewController::statusView() {
    // Made on first use with the scroll view's frame, or the screen bounds before the scroll view
    // exists. setPhoto(nullptr) leaves it with no photo, and it is added to innerView_ only when
    // that view exists.
    if (!statusView_) {
        statusView_ = createPhotoView();
        statusView_->setFrame(scrollView_ ? scrollView_->frame() : TTScreenBounds());
        statusView_->setDefaultImage(defaultImage_.get());
        statusView_->setPhoto(nullptr);
        if (innerView_) innerView_->addSubview(statusView_.get());
    }
    return statusView_.get();
}

void TTPhotoViewController::showStatus(const std::string& text) {
    // Kept so that pages without a photo can repeat it through showPhoto.
    statusText_ = text;
    bool visible = hasViewAppeared() || isViewAppearing();
    // Shown only while the view is appearing or has appeared, the text is non-empty, and there is
    // no centre page. Every other case hides an existing status page and never creates one.
    if (visible && !text.empty() && scrollView_ && !scrollView_->centerPage()) {
        statusView()->showStatus(text);
        statusView_->setHidden(false);
    } else if (statusView_) {
        statusView_->setHidden(true);
    }
}

void TTPhotoViewController::showProgress(float progress) {
    bool visible = hasViewAppeared() || isViewAppearing();
    // Same rule as showStatus; showLoading(false) passes -1, which hides the page.
    if (visible && progress >= 0 && scrollView_ && !scrollView_->centerPage()) {
        statusView()->showProgress(progress);
        statusView_->setHidden(false);
    } else if (statusView_) {
        statusView_->setHidden(true);
    }
}

void TTPhotoViewController::showActivity(const std::string& text) {
    if (!scrollView_) return;
    if (!text.empty()) {
        Ref<TTActivityLabel> label = platform::make<TTActivityLabel>();
        label->initWithFrame(scrollView_->frame(), 3, text);
        label->setTag(kActivityLabelTag);
        innerView_->addSubview(label.get());
        // Scrolling stays off while the activity label covers the pages.
        scrollView_->setScrollEnabled(false);
    } else {
        // Removes the tagged label and turns scrolling back on.
        if (View* label = innerView_->viewWithTag(kActivityLabelTag)) label->removeFromSuperview();
        scrollView_->setScrollEnabled(true);
    }
}

// ---- view lifecycle

void TTPhotoViewController::loadView() {
    // Builds root, then innerView_ filling it, then the scroll view and the toolbar on top; the
    // status page and the activity label are added to innerView_ later.
    platform::Rect screen = platform::Screen::mainScreen()->bounds();
    Ref<View> root = platform::makeView<View>(screen);
    setView(root.get());
    innerView_ = platform::makeView<View>(screen);
    innerView_->setAutoresizingMask(platform::ViewAutoresizingFlexibleWidth |
                                    platform::ViewAutoresizingFlexibleHeight);
    root->addSubview(innerView_.get());

    scrollView_ = platform::makeView<TTScrollView>(screen);
    scrollView_->setBackgroundColor(platform::Color::blackColor().get());
    scrollView_->setAutoresizingMask(platform::ViewAutoresizingFlexibleWidth |
                                     platform::ViewAutoresizingFlexibleHeight);
    scrollView_->setDelegate(this);
    innerView_->addSubview(scrollView_.get());
    scrollView_->setDataSource(this);

    TTURLCache* cache = TTURLCache::sharedCache();
    nextButton_ =
        BarButtonItem::itemWithImage(cache->imageForURL("bundle://Zodov20.bundle/images/nextIcon.png").get(),
                                     BarButtonItemStyle::Plain, this, SEL(TTPhotoViewController, nextAction));
    previousButton_ = BarButtonItem::itemWithImage(
        cache->imageForURL("bundle://Zodov20.bundle/images/previousIcon.png").get(),
        BarButtonItemStyle::Plain, this, SEL(TTPhotoViewController, previousAction));
    // Starts at ttkDefaultRowHeight at the bottom edge; updateToolbarWithOrientation resizes it on
    // appear and on rotation, and the flexible top margin keeps it at the bottom.
    toolbar_ = platform::make<platform::Toolbar>();
    toolbar_->initWithFrame(platform::makeRect(0, screen.size.height - ttkDefaultRowHeight, screen.size.width,
                                               ttkDefaultRowHeight));
    toolbar_->setBarStyle(navigationBarStyle());
    toolbar_->setAutoresizingMask(platform::ViewAutoresizingFlexibleWidth |
                                  platform::ViewAutoresizingFlexibleTopMargin);
    // Flexible spaces on both sides and between centre the previous and next buttons.
    toolbar_->setItems({flexibleSpace(), previousButton_, flexibleSpace(), nextButton_, flexibleSpace()});
    innerView_->addSubview(toolbar_.get());
}

void TTPhotoViewController::viewDidUnload() {
    // Clears the scroll view's callbacks before dropping it. Dropping statusView_ means the next
    // statusView call builds a fresh one in the reloaded hierarchy.
    TTModelViewController::viewDidUnload();
    if (scrollView_) {
        scrollView_->setDelegate(nullptr);
        scrollView_->setDataSource(nullptr);
    }
    innerView_ = nullptr;
    scrollView_ = nullptr;
    statusView_ = nullptr;
    nextButton_ = previousButton_ = nullptr;
    toolbar_ = nullptr;
}

void TTPhotoViewController::viewWillAppear(bool animated) {
    TTModelViewController::viewWillAppear(animated);
    // Sizes the toolbar for the current orientation on each appearance.
    updateToolbarWithOrientation(interfaceOrientation());
}

void TTPhotoViewController::viewWillDisappear(bool animated) {
    TTModelViewController::viewWillDisappear(animated);
    // Leaving cancels touches and stops the slideshow. When a controller sits above this one, the
    // bars are restored at once.
    if (scrollView_) scrollView_->cancelTouches();
    pauseAction();
    if (nextViewController(this)) showBars(true, false);
}

bool TTPhotoViewController::shouldAutorotateToInterfaceOrientation(
    platform::InterfaceOrientation orientation) {
    return TTIsSupportedOrientation(orientation);
}

void TTPhotoViewController::willAnimateRotationToInterfaceOrientation(
    platform::InterfaceOrientation orientation, double duration) {
    TTModelViewController::willAnimateRotationToInterfaceOrientation(orientation, duration);
    updateToolbarWithOrientation(orientation);
}

// ---- the model

bool TTPhotoViewController::canShowModel() {
    // Shows the model only with at least one photo; otherwise the model controller's empty, error
    // or loading states apply.
    return numberOfPhotos() > 0;
}

void TTPhotoViewController::didLoadModel(bool firstTime) {
    TTModelViewController::didLoadModel(firstTime);
    // Only the first load positions the pages; later refreshes go through didRefreshModel.
    if (firstTime) updatePhotoView();
}

void TTPhotoViewController::didRefreshModel() {
    TTModelViewController::didRefreshModel();
    updatePhotoView();
}

void TTPhotoViewController::showLoading(bool show) {
    // Maps loading to progress 0, which shows the spinner, and its end to -1, which hides it.
    showProgress(show ? 0 : -1);
}

void TTPhotoViewController::showEmpty(bool show) {
    if (show) {
        // Reloads before showing the status, so that the status page can appear once there is no
        // centre page.
        if (scrollView_) scrollView_->reloadData();
        showStatus(TTLocalizedString("This photo set contains no photos.", ""));
    } else {
        showStatus("");
    }
}

void TTPhotoViewController::showError(bool show) {
    // An error shows its description; clearing it passes empty text, which hides the status page.
    showStatus(show ? TTDescriptionForError(modelError()) : std::string());
}

void TTPhotoViewController::modelDidFinishLoad(TTModel* model) {
    if (model == photoSource_.get()) {
        // If the index is still in range, pages refresh in place. Otherwise the browser moves to
        // the last valid index and reloads: a count of 3 with index 5 moves to 2.
        if (centerPhotoIndex_ < numberOfPhotos()) {
            updateVisiblePhotoViews();
        } else {
            moveToNextValidPhoto();
            if (scrollView_) scrollView_->reloadData();
            resetVisiblePhotoViews();
        }
    }
    TTModelViewController::modelDidFinishLoad(model);
}

void TTPhotoViewController::model(TTModel* model, platform::Error* error) {
    // A failed load only clears the spinners of idle pages before the base class reacts.
    if (model == photoSource_.get()) resetVisiblePhotoViews();
    TTModelViewController::model(model, error);
}

void TTPhotoViewController::modelDidCancelLoad(TTModel* model) {
    if (model == photoSource_.get()) resetVisiblePhotoViews();
    TTModelViewController::modelDidCancelLoad(model);
}

void TTPhotoViewController::modelDidDeleteObject(TTModel* model, platform::Object* object,
                                                 platform::IndexPath) {
    // Only the deletion of the current centre photo from this source matters.
    if (model != photoSource_.get() || !object || object != centerPhoto_.get()) return;
    // Removes any activity label, falls back to a valid index, reloads the pages and refreshes.
    showActivity("");
    moveToNextValidPhoto();
    if (scrollView_) scrollView_->reloadData();
    refresh();
}

// ---- the scroll view

int TTPhotoViewController::numberOfPagesInScrollView(TTScrollView*) {
    // Never answers a negative page count.
    return std::max(0, numberOfPhotos());
}

Ref<View> TTPhotoViewController::scrollViewPageAtIndex(TTScrollView* scrollView, int pageIndex) {
    // A recycled page is reused only if it is a TTPhotoView. Style, default image and caption
    // state are set only on new pages, so recycled pages keep theirs.
    Ref<View> recycled = scrollView->dequeueReusablePage();
    Ref<TTPhotoView> page(dynamic_cast<TTPhotoView*>(recycled.get()));
    if (!page) {
        page = createPhotoView();
        page->setCaptionStyle(captionStyle_.get());
        page->setDefaultImage(defaultImage_.get());
        // New pages hide their caption while the toolbar is hidden.
        page->setHidesCaption(toolbar_ && toolbar_->alpha() == 0);
    }
    showPhoto(photoSource_ ? photoSource_->photoAtIndex(pageIndex) : nullptr, page.get());
    return page;
}

platform::Size TTPhotoViewController::scrollViewSizeOfPageAtIndex(TTScrollView*, int pageIndex) {
    TTPhoto* photo = photoSource_ ? photoSource_->photoAtIndex(pageIndex) : nullptr;
    // Answers a zero size when there is no photo at that index.
    return photo ? photo->size() : platform::SizeZero;
}

void TTPhotoViewController::scrollViewDidMoveToPageAtIndex(TTScrollView*, int pageIndex) {
    // A report for the page already centred changes nothing; otherwise the move waits before its
    // full-size load, and refresh updates the pages.
    if (pageIndex == centerPhotoIndex_) return;
    moveToPhotoAtIndex(pageIndex, true);
    refresh();
}

void TTPhotoViewController::scrollViewWillBeginDragging(TTScrollView*) {
    // A drag cancels the pending full-size load and fades out the captions and bars.
    cancelImageLoadTimer();
    showCaptions(false);
    showBars(false, true);
}

void TTPhotoViewController::scrollViewDidEndDecelerating(TTScrollView*) {
    // When the pages come to rest, the centre page's full size loads after kRestLoadDelay.
    startImageLoadTimer(kRestLoadDelay);
}

bool TTPhotoViewController::scrollViewShouldZoom(TTScrollView*) {
    TTPhotoView* center = centerPhotoView();
    // Zooming is allowed only when the centre page shows an image other than the default.
    return center && center->image() != center->defaultImage();
}

void TTPhotoViewController::scrollViewDidBeginZooming(TTScrollView*) {
    // Spinner, status and caption stay hidden for the length of a zoom.
    if (TTPhotoView* center = centerPhotoView()) center->setHidesExtras(true);
}

void TTPhotoViewController::scrollViewDidEndZooming(TTScrollView*) {
    if (TTPhotoView* center = centerPhotoView()) center->setHidesExtras(false);
}

void TTPhotoViewController::scrollViewWillRotate(TTScrollView*, platform::InterfaceOrientation) {
    // Extras stay hidden during rotation and return in scrollViewDidRotate.
    if (TTPhotoView* center = centerPhotoView()) center->setHidesExtras(true);
}

void TTPhotoViewController::scrollViewDidRotate(TTScrollView*) {
    if (TTPhotoView* center = centerPhotoView()) center->setHidesExtras(false);
}

void TTPhotoViewController::scrollViewTapped(TTScrollView*, platform::Touch*) {
    // A tap fades the chrome out but brings it back at once.
    if (isShowingChrome())
        showBars(false, true);
    else
        showBars(true, false);
}
