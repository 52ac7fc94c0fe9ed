// A full-screen photo browser: the photos of a photo source one per page of a paging scroll view, each a
// TTPhotoView that shows a cached version first and the full size after. A toolbar steps between photos,
// a tap on the photo shows or hides the bars and captions, and a status page stands in when there is no
// photo to show (an empty set, an error, a load in progress).
//
// Only the centre page loads its full size: 0.5 s after the scroll view reports a new page, 0.25 s after a
// release comes to rest, at once otherwise; a drag cancels the pending load. The controller owns its
// source, its centre photo and its views; it is the scroll view's data source and delegate.
// Main thread only.
#pragma once

#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Toolbar.h"
#include "uitoolkit/ui/TTModelViewController.h"
#include "uitoolkit/ui/TTPhotoSource.h"
#include "uitoolkit/ui/TTPhotoView.h"
#include "uitoolkit/ui/TTScrollView.h"
#include "uitoolkit/ui/TTThumbsViewController.h"

class TTPhotoViewController : public TTModelViewController,
                              public TTScrollViewDataSource,
                              public TTScrollViewDelegate,
                              public TTThumbsViewControllerDelegate {
public:
    TTPhotoViewController();
    ~TTPhotoViewController() override;
    bool initWithPhotoSource(TTPhotoSource* source);
    bool initWithPhoto(TTPhoto* photo);

    TTPhotoSource* photoSource() const { return photoSource_.get(); }
    // A different source starts at its first photo.
    void setPhotoSource(TTPhotoSource* source);
    TTPhoto* centerPhoto() const { return centerPhoto_.get(); }
    int centerPhotoIndex() const { return centerPhotoIndex_; }
    // A photo of another source brings its source along.
    void setCenterPhoto(TTPhoto* photo);
    platform::Image* defaultImage() const { return defaultImage_.get(); }
    void setDefaultImage(platform::Image* image) { defaultImage_.reset(image); }
    TTStyle* captionStyle() const { return captionStyle_.get(); }
    void setCaptionStyle(TTStyle* style) { captionStyle_.reset(style); }

    // Null until the view is loaded.
    TTScrollView* scrollView() const { return scrollView_.get(); }
    platform::Toolbar* toolbar() const { return toolbar_.get(); }
    platform::BarButtonItem* nextButton() const { return nextButton_.get(); }
    platform::BarButtonItem* previousButton() const { return previousButton_.get(); }
    // The full-screen page that shows the status while there is no centre page; made on first use.
    TTPhotoView* statusView();
    bool isShowingStatusView() const { return statusView_ && !statusView_->isHidden(); }
    bool isLoadingFullSize() const { return loadTimer_ != nullptr; }

    // Hooks for subclasses.
    virtual platform::Ref<TTPhotoView> createPhotoView();
    virtual void didMoveToPhoto(TTPhoto* photo, TTPhoto* fromPhoto) {
        (void)photo;
        (void)fromPhoto;
    }
    // The source's URL for the thumbnail screen; empty when it has none.
    std::string URLForThumbnails();
    // A grid whose delegate is this browser.
    virtual platform::Ref<TTThumbsViewController> createThumbsViewController();
    // Null until the grid is first shown.
    TTThumbsViewController* thumbsController() const { return thumbsController_.get(); }
    // Opens the grid: at the source's URL for it when it has one, else pushed here.
    void showThumbnails(platform::Object* sender = nullptr);

    void previousAction(platform::Object* sender = nullptr);
    void nextAction(platform::Object* sender = nullptr);
    void playAction(platform::Object* sender = nullptr);
    void pauseAction(platform::Object* sender = nullptr);
    bool isShowingChrome();
    // Bars, toolbar and captions; hiding fades over 0.3 s when animated.
    void showBars(bool show, bool animated);
    // Text covers the pages with an activity label and stops scrolling; empty text removes it.
    void showActivity(const std::string& text);

    // ---- the platform's and the model controller's calls
    void loadView() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation orientation) override;
    void willAnimateRotationToInterfaceOrientation(platform::InterfaceOrientation orientation,
                                                   double duration) override;
    platform::View* rotatingFooterView() override { return toolbar_.get(); }
    bool shouldLoad() override { return false; }
    bool shouldLoadMore() override { return !centerPhoto_; }
    bool canShowModel() override;
    void didLoadModel(bool firstTime) override;
    void didRefreshModel() override;
    void showLoading(bool show) override;
    void showEmpty(bool show) override;
    void showError(bool show) override;
    void modelDidFinishLoad(TTModel* model) override;
    void model(TTModel* model, platform::Error* error) override;
    void modelDidCancelLoad(TTModel* model) override;
    void modelDidDeleteObject(TTModel* model, platform::Object* object, platform::IndexPath path) override;

    // ---- the scroll view's data source and delegate
    int numberOfPagesInScrollView(TTScrollView* scrollView) override;
    platform::Ref<platform::View> scrollViewPageAtIndex(TTScrollView* scrollView, int pageIndex) override;
    platform::Size scrollViewSizeOfPageAtIndex(TTScrollView* scrollView, int pageIndex) override;
    void scrollViewDidMoveToPageAtIndex(TTScrollView* scrollView, int pageIndex) override;
    void scrollViewWillBeginDragging(TTScrollView* scrollView) override;
    void scrollViewDidEndDecelerating(TTScrollView* scrollView) override;
    bool scrollViewShouldZoom(TTScrollView* scrollView) override;
    void scrollViewDidBeginZooming(TTScrollView* scrollView) override;
    void scrollViewDidEndZooming(TTScrollView* scrollView) override;
    void scrollViewWillRotate(TTScrollView* scrollView, platform::InterfaceOrientation orientation) override;
    void scrollViewDidRotate(TTScrollView* scrollView) override;
    void scrollViewTapped(TTScrollView* scrollView, platform::Touch* touch) override;

    // ---- the grid's delegate: the touched photo is shown here, the grid goes
    void thumbsViewControllerDidSelectPhoto(TTThumbsViewController* controller, TTPhoto* photo) override;
    bool thumbsViewControllerShouldNavigateToPhoto(TTThumbsViewController* controller,
                                                   TTPhoto* photo) override;

private:
    int numberOfPhotos() const;
    TTPhotoView* centerPhotoView() const;
    void moveToPhoto(TTPhoto* photo);
    void moveToPhotoAtIndex(int index, bool withDelay);
    void moveToNextValidPhoto();
    void updatePhotoView();
    void updateChrome();
    void updateToolbarWithOrientation(platform::InterfaceOrientation orientation);
    void loadImages();
    void startImageLoadTimer(double delay);
    void cancelImageLoadTimer();
    void showPhoto(TTPhoto* photo, TTPhotoView* view);
    void updateVisiblePhotoViews();
    void resetVisiblePhotoViews();
    void showCaptions(bool show);
    void showStatus(const std::string& text);
    void showProgress(float progress);
    void barsAnimationDidStop(bool show);
    void slideshowTimer();

    platform::Ref<TTPhotoSource> photoSource_;
    platform::Ref<TTPhoto> centerPhoto_;
    int centerPhotoIndex_ = 0;
    platform::Ref<platform::View> innerView_;
    platform::Ref<TTScrollView> scrollView_;
    platform::Ref<TTPhotoView> statusView_;
    platform::Ref<TTThumbsViewController> thumbsController_;
    platform::Ref<platform::Toolbar> toolbar_;
    platform::Ref<platform::BarButtonItem> nextButton_, previousButton_;
    platform::Ref<TTStyle> captionStyle_;
    platform::Ref<platform::Image> defaultImage_;
    std::string statusText_;
    platform::Ref<platform::Timer> slideshowTimer_, loadTimer_;
    bool delayLoad_ = false;
};
