// The thumbnail grid of a photo source: a table of thumbnail rows over a black translucent bar. A touched
// thumbnail is reported to the delegate and then, unless the delegate declines, opened in the photo
// browser (at the photo's URL for the browser when it has one). A delegate also brings a "Done" button in
// place of the back button. Thumbnail loads are suspended while the grid is off screen. Main thread only.
#pragma once

#include <string>

#include "uitoolkit/ui/TTPhotoSource.h"
#include "uitoolkit/ui/TTTableViewController.h"
#include "uitoolkit/ui/TTThumbsDataSource.h"

class TTPhotoViewController;
class TTThumbsViewController;

class TTThumbsViewControllerDelegate {
public:
    virtual ~TTThumbsViewControllerDelegate() = default;
    virtual void thumbsViewControllerDidSelectPhoto(TTThumbsViewController* controller, TTPhoto* photo) = 0;
    // False keeps the grid where it is.
    virtual bool thumbsViewControllerShouldNavigateToPhoto(TTThumbsViewController* controller,
                                                           TTPhoto* photo) {
        (void)controller;
        (void)photo;
        return true;
    }
};

class TTThumbsViewController : public TTTableViewController, public TTThumbsTableViewCellDelegate {
public:
    static constexpr const char* kDelegateKey = "delegate";

    TTThumbsViewController();
    ~TTThumbsViewController() override;
    bool init() { return true; }
    bool initWithDelegate(TTThumbsViewControllerDelegate* delegate);
    // The query's "delegate" entry, when it holds one.
    bool initWithQuery(platform::Value::Dictionary query);
    // Makes the class known by its name, with "init" and "initWithQuery:", so that URL maps can make the
    // grid (the photo browser hands itself over as the query's "delegate").
    static void defineClass();

    // Not owned.
    TTThumbsViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(TTThumbsViewControllerDelegate* delegate);
    // The "Done" button's action: takes the grid away.
    void doneAction(platform::Object* sender = nullptr);
    TTPhotoSource* photoSource() const { return photoSource_.get(); }
    void setPhotoSource(TTPhotoSource* source);

    // ---- hooks
    virtual platform::Ref<TTThumbsDataSource> createDataSource();
    virtual platform::Ref<TTPhotoViewController> createPhotoViewController();
    // The photo's URL for the browser; empty when it has none.
    virtual std::string URLForPhoto(TTPhoto* photo);

    void thumbsTableViewCellDidSelectPhoto(TTThumbsTableViewCell* cell, TTPhoto* photo) override;
    void suspendLoadingThumbnails(bool suspended);
    // The first row starts just below the bars.
    void updateTableLayout();
    // The overlay's place below the bars.
    platform::Rect rectForOverlayView() override;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void didRotateFromInterfaceOrientation(platform::InterfaceOrientation fromOrientation) override;
    bool shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation orientation) override;
    void didRefreshModel() override;
    bool persistView(platform::Value& state) override;
    void restoreView(const platform::Value& state) override;

private:
    // The bars (status and navigation) cover the table's top by this much: all of them for a table under
    // them, none for one laid out below them.
    float barsHeightOverTable();

    platform::Ref<TTPhotoSource> photoSource_;
    TTThumbsViewControllerDelegate* delegate_ = nullptr;
};
