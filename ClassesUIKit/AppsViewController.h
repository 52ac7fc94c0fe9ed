// The more-apps screen: a title row and one row per application of the brand's feed (icon, name,
// category, release text, description and a store button). It starts the feed parser when its view loads
// and fills the table as batches arrive; a batch arriving while a finger is on the list is kept and shown
// with the next reload. Leaving the screen while the feed loads stops the parser from calling it.
//
// A feed that cannot load is explained on the page, under the title row, with "Try Again", which loads the
// feed afresh; the message goes when the list comes.
//
// Layouts: "AppsViewController" (the outlets "TableView" and "backgroundView", a button sending
// "backButtonPressed:"), "AppViewControllerTableTemplateItem" (the row: "HeaderBackgroundView", "Icon",
// "Title", "Description", "Category", "Released", "ITunesButton" sending "ViewIniTunesButtonOnPressed:")
// and "AppViewTitleCell" ("imageView"), all loaded with the controller as owner. Main thread.
#pragma once

#include <string>
#include <vector>

#include "ClassesUIKit/AppInfo.h"
#include "ClassesUIKit/AppViewControllerTableTemplateItem.h"
#include "ClassesUIKit/AppViewTitleCell.h"
#include "ClassesUIKit/AppsDetailsViewController.h"
#include "ClassesUIKit/AppsRssParser.h"
#include "ClassesUIKit/QuibLoadErrorView.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "uitoolkit/ui/TTImageViewDelegate.h"

class AppsViewController : public platform::ViewController,
                           public platform::LayoutOwner,
                           public platform::TableViewDataSource,
                           public platform::TableViewDelegate,
                           public RssParserDelegate,
                           public TTImageViewDelegate {
public:
    static constexpr const char* kButtonPressedNotification = "kButtonPressedNotification";
    static constexpr float kTitleRowHeight = 50, kTitleRowHeightLandscape = 30; // points
    static constexpr float kMaximumDescriptionHeight = 95;                      // points
    // How far the store button and the release text move left from their places in the layout.
    static constexpr float kButtonShift = 28;
    static constexpr const char* kLoadErrorHeadline = "The list of games could not be loaded.";

    AppsViewController() = default;
    ~AppsViewController() override;

    platform::TableView* TableView() const { return TableView_.get(); }
    platform::ImageView* backgroundView() const { return backgroundView_.get(); }
    // The outlets a row or title-row layout fills while it loads; the loader takes the cell over and clears
    // them at once, so they are null between loads.
    AppViewControllerTableTemplateItem* TemplateTableViewCell() const { return TemplateTableViewCell_.get(); }
    AppViewTitleCell* appViewTitleCell() const { return appViewTitleCell_.get(); }
    const std::vector<platform::Ref<AppInfo>>& Items() const { return Items_; }
    AppsRssParser* parser() const { return parser_.get(); }
    // Why the feed is missing, or null; the view that shows it (made with the screen's view, hidden while
    // there is no error).
    platform::Error* loadError() const { return loadError_.get(); }
    QuibLoadErrorView* loadErrorView() const { return loadErrorView_.get(); }
    // 0 landscape only, 1 portrait only, 2 any.
    int orientationSupport() const { return orientationSupport_; }
    void setOrientationSupport(int support) { orientationSupport_ = support; }

    // ---- view life
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Gone while the feed still loads: takes the network-activity overlay down, since the feed will no
    // longer tell this screen to.
    void viewDidDisappear(bool animated) override;
    void setViewToLandscape(platform::View* view);
    bool shouldAutorotateToInterfaceOrientation(platform::InterfaceOrientation orientation) override;
    void didReceiveMemoryWarning() override;

    // ---- actions
    void ViewIniTunesButtonOnPressed(platform::Object* sender);
    void backButtonPressed(platform::Object* sender);
    // Loads the feed again after a failure.
    void tryAgain(platform::Object* sender);

    // ---- feed
    void parser(RssParser* parser, std::vector<platform::Ref<platform::Object>>& items) override;
    void parser(RssParser* parser, platform::Error* error) override;
    void parserDidEndParsingData(RssParser* parser) override;

    // ---- icons
    using TTImageViewDelegate::imageView;
    void imageView(TTImageView* imageView, platform::Image* image) override;

    // ---- table
    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int tableViewNumberOfRowsInSection(platform::TableView*, int section) override;
    platform::Ref<platform::TableViewCell>
    tableViewCellForRowAtIndexPath(platform::TableView* tableView, platform::IndexPath indexPath) override;
    float tableViewHeightForRowAtIndexPath(platform::TableView* tableView,
                                           platform::IndexPath indexPath) override;
    void tableViewDidSelectRowAtIndexPath(platform::TableView*, platform::IndexPath) override {}

    // ---- layouts
    bool acceptsOutlet(const std::string& name, platform::View* view) const override;
    void setOutlet(const std::string& name, platform::View* view) override;
    platform::Object* actionTarget() override { return this; }
    platform::Control::Action actionNamed(const std::string& name) const override;

private:
    platform::Ref<AppViewControllerTableTemplateItem> loadItemCell();
    platform::Ref<AppViewTitleCell> loadTitleCell();
    platform::Ref<platform::Image> bundleImage(const char* name);
    void releaseParser();
    void startFeed();
    void updateLoadErrorView();

    platform::Ref<platform::TableView> TableView_;
    platform::Ref<AppViewControllerTableTemplateItem> TemplateTableViewCell_;
    platform::Ref<AppsDetailsViewController> detailsViewController_;
    platform::Ref<AppViewControllerTableTemplateItem> dynamicHeightTableCell_;
    platform::Ref<platform::Image> defaultThumbnailImage_;
    std::vector<platform::Ref<AppInfo>> Items_;
    platform::Ref<AppsRssParser> parser_;
    platform::Ref<platform::ImageView> backgroundView_;
    int orientationSupport_ = 2;
    bool feedEnded_ = false; // the parser reported its end or its failure
    platform::Ref<platform::Error> loadError_;
    platform::Ref<QuibLoadErrorView> loadErrorView_;
    platform::Ref<AppViewTitleCell> appViewTitleCell_;
};
