/*
 * Runs the more-apps screen: a table whose row 0 is a banner and whose other rows each show one
 * feed item. Items_ index = row − 1. Layout files are loaded with this controller as their owner.
 * acceptsOutlet and setOutlet route named views to the screen itself or to the cell being loaded,
 * chosen by which temporary cell member is set. An AppsRssParser fills Items_ through delegate
 * callbacks. A load error view covers the item rows when the feed fails, and its Try Again button
 * restarts the feed. Row heights grow with each item's measured description, cached on the
 * AppInfo.
 */
#include "ClassesUIKit/AppsViewController.h"

#include <algorithm>
#include <cmath>

#include "ClassesUIKit/QuibNetworkActivity.h"
#include "ClassesUIKit/QuibSettings.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

bool deviceInLandscape() {
    DeviceOrientation o = Device::currentDevice()->orientation();
    return o == DeviceOrientation::LandscapeLeft || o == DeviceOrientation::LandscapeRight;
}

void shiftLeft(View* view, float points) {
    if (!view) return;
    Rect frame = view->frame();
    frame.origin.x -= points;
    view->setFrame(frame);
}

} // namespace

AppsViewController::~AppsViewController() {
    // Detaches parser and table callbacks, so neither can reach this controller after it is
    // destroyed.
    releaseParser();
    if (TableView_) {
        TableView_->setDataSource(nullptr);
        TableView_->setDelegate(nullptr);
    }
}

void AppsViewController::releaseParser() {
    // The parser may outlive the screen (its worker holds it until the feed is done): it must not call
    // back into a screen that is gone.
    if (parser_) parser_->setDelegate(nullptr);
    parser_ = nullptr;
}

Ref<Image> AppsViewController::bundleImage(const char* name) {
    // An empty type means the name passed must include its extension.
    std::string path = Bundle::main()->pathForResource(name, "");
    return path.empty() ? nullptr : Image::imageWithContentsOfFile(path);
}

// ---- layouts

bool AppsViewController::acceptsOutlet(const std::string& name, View* view) const {
    // The dynamic_casts here guard the static_casts in setOutlet for the same names.
    if (name == "TableView") return dynamic_cast<platform::TableView*>(view) != nullptr;
    if (name == "backgroundView") return dynamic_cast<ImageView*>(view) != nullptr;
    // Accepted only while loadTitleCell has a title cell under construction.
    if (name == "imageView") return appViewTitleCell_ && dynamic_cast<ImageView*>(view) != nullptr;
    // The row layout's views go to the row cell being loaded.
    if (!TemplateTableViewCell_) return false;
    if (name == "HeaderBackgroundView") return dynamic_cast<ImageView*>(view) != nullptr;
    if (name == "Title" || name == "Category" || name == "Released")
        return dynamic_cast<Label*>(view) != nullptr;
    if (name == "Description") return dynamic_cast<TextView*>(view) != nullptr;
    if (name == "Icon") return dynamic_cast<TTImageView*>(view) != nullptr;
    if (name == "ITunesButton") return dynamic_cast<Button*>(view) != nullptr;
    return false;
}

void AppsViewController::setOutlet(const std::string& name, View* view) {
    if (name == "TableView") {
        TableView_.reset(static_cast<platform::TableView*>(view));
    } else if (name == "backgroundView") {
        backgroundView_.reset(static_cast<ImageView*>(view));
    } else if (name == "imageView") {
        appViewTitleCell_->setImageView(static_cast<ImageView*>(view));
    } else if (name == "HeaderBackgroundView") {
        TemplateTableViewCell_->setHeaderBackgroundView(static_cast<ImageView*>(view));
    } else if (name == "Title") {
        TemplateTableViewCell_->setTitle(static_cast<Label*>(view));
    } else if (name == "Category") {
        TemplateTableViewCell_->setCategory(static_cast<Label*>(view));
    } else if (name == "Released") {
        TemplateTableViewCell_->setReleased(static_cast<Label*>(view));
    } else if (name == "Description") {
        TemplateTableViewCell_->setDescription(static_cast<TextView*>(view));
    } else if (name == "Icon") {
        TemplateTableViewCell_->setIcon(static_cast<TTImageView*>(view));
    } else if (name == "ITunesButton") {
        TemplateTableViewCell_->setITunesButton(static_cast<Button*>(view));
    }
}

// Maps the layout's action names to member selectors; an unknown name gives an empty action.
Control::Action AppsViewController::actionNamed(const std::string& name) const {
    if (name == "ViewIniTunesButtonOnPressed:") return SEL(AppsViewController, ViewIniTunesButtonOnPressed);
    if (name == "backButtonPressed:") return SEL(AppsViewController, backButtonPressed);
    return {};
}

Ref<AppViewControllerTableTemplateItem> AppsViewController::loadItemCell() {
    // Set only for the loadLayout call, so row outlets land in this new cell; exchange clears it
    // so later layouts cannot reach it.
    TemplateTableViewCell_ = make<AppViewControllerTableTemplateItem>();
    TemplateTableViewCell_->initWithStyle(TableViewCellStyle::Default,
                                          AppViewControllerTableTemplateItem::kReuseIdentifier);
    Ref<View> root = loadLayout("AppViewControllerTableTemplateItem", this);
    Ref<AppViewControllerTableTemplateItem> cell = std::exchange(TemplateTableViewCell_, nullptr);
    // Any missing outlet rejects the whole cell, because drawing and measuring use every one of
    // them without null checks.
    if (!root || !cell->Title() || !cell->Description() || !cell->Category() || !cell->Released() ||
        !cell->ITunesButton() || !cell->HeaderBackgroundView() || !cell->Icon()) {
        log("AppsViewController: the row layout lacks one of its views");
        return nullptr;
    }
    cell->setFrame(makeRect(0, 0, root->bounds().size.width, root->bounds().size.height));
    cell->contentView()->setFrame(cell->bounds());
    cell->contentView()->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    cell->setClipsToBounds(true);
    // Iterates a copy of root's children while each is added to the content view.
    const std::vector<Ref<View>> views = root->subviews();
    for (const Ref<View>& v : views)
        cell->contentView()->addSubview(v.get());
    // A taller description pushes the bottom line down; the header and the description widen with the row.
    cell->HeaderBackgroundView()->setAutoresizingMask(ViewAutoresizingFlexibleWidth);
    cell->Description()->setAutoresizingMask(ViewAutoresizingFlexibleWidth);
    cell->Category()->setAutoresizingMask(ViewAutoresizingFlexibleLeftMargin);
    cell->Title()->setTextAlignment(TextAlignmentLeft);
    cell->Released()->setTextAlignment(TextAlignmentLeft);
    cell->Category()->setTextAlignment(TextAlignmentRight);
    cell->Released()->setAutoresizingMask(ViewAutoresizingFlexibleTopMargin);
    cell->ITunesButton()->setAutoresizingMask(ViewAutoresizingFlexibleTopMargin |
                                              ViewAutoresizingFlexibleLeftMargin);
    return cell;
}

Ref<AppViewTitleCell> AppsViewController::loadTitleCell() {
    appViewTitleCell_ = make<AppViewTitleCell>();
    appViewTitleCell_->initWithStyle(TableViewCellStyle::Default, AppViewTitleCell::kReuseIdentifier);
    Ref<View> root = loadLayout("AppViewTitleCell", this);
    // Unlike loadItemCell, this returns the cell even when the layout failed, so row 0 always has
    // a cell.
    Ref<AppViewTitleCell> cell = std::exchange(appViewTitleCell_, nullptr);
    if (!root || !cell->imageView()) {
        log("AppsViewController: the title row layout lacks its image view");
        return cell;
    }
    cell->setFrame(makeRect(0, 0, root->bounds().size.width, root->bounds().size.height));
    cell->contentView()->setFrame(cell->bounds());
    cell->contentView()->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    cell->setClipsToBounds(true);
    cell->imageView()->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    const std::vector<Ref<View>> views = root->subviews();
    for (const Ref<View>& v : views)
        cell->contentView()->addSubview(v.get());
    return cell;
}

// ---- view life

void AppsViewController::loadView() {
    Ref<View> root = loadLayout("AppsViewController", this);
    // A layout without a "TableView" outlet counts as failed, as does no layout at all.
    if (!root || !TableView_) {
        // Without its layout the screen is still a working list.
        ViewController::loadView();
        TableView_ = makeView<platform::TableView>(view()->bounds());
        view()->addSubview(TableView_.get());
    } else {
        // The layout is drawn for one size: the list takes what the presenter gives, the button bar stays
        // at the bottom.
        for (const Ref<View>& v : root->subviews()) {
            // Every subview other than the table and the background stretches in width and keeps
            // to the bottom edge.
            if (v.get() != TableView_.get() && v.get() != backgroundView_.get())
                v->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleTopMargin);
        }
        setView(root.get());
    }
    TableView_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    // The rows draw their own header strips as dividers.
    TableView_->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    TableView_->setDataSource(this);
    TableView_->setDelegate(this);
    // Over the list, under its title row: the banner still says where the player is.
    loadErrorView_ = makeView<QuibLoadErrorView>(TableView_->frame());
    if (TableView_->backgroundColor()) loadErrorView_->setBackgroundColor(TableView_->backgroundColor());
    loadErrorView_->setTryAgainTarget(this, SEL(AppsViewController, tryAgain));
    TableView_->superview()->insertSubviewAboveSubview(loadErrorView_.get(), TableView_.get());
    // Sets the error view's frame and visibility at once, for the state that holds now.
    updateLoadErrorView();
}

void AppsViewController::updateLoadErrorView() {
    if (!loadErrorView_ || !TableView_) return;
    // Row 0's height is the banner height. With a 400-point table and a 60-point banner, the error
    // view starts 60 down and is 340 tall; max keeps the height at 0 when the table is shorter
    // than the banner.
    const float title = tableViewHeightForRowAtIndexPath(TableView_.get(), indexPathForRow(0, 0));
    const Rect table = TableView_->frame();
    loadErrorView_->setFrame(makeRect(table.origin.x, table.origin.y + title, table.size.width,
                                      std::max(0.0f, table.size.height - title)));
    if (loadError_) loadErrorView_->showError(kLoadErrorHeadline, loadError_.get());
    loadErrorView_->setHidden(!loadError_);
}

void AppsViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    QuibNetworkActivity::sharedInstance()->setVisible(true);
    const Value& orientation = Bundle::main()->objectForInfoDictionaryKey("UIInterfaceOrientation");
    // Maps to orientationSupport_: 2 with no Info key (follow the device), 0 for a landscape key,
    // 1 for any other value. viewWillAppear and shouldAutorotateToInterfaceOrientation read it.
    if (orientation.isNull())
        orientationSupport_ = 2;
    else if (orientation == Value("UIInterfaceOrientationLandscapeRight") ||
             orientation == Value("UIInterfaceOrientationLandscapeLeft"))
        orientationSupport_ = 0;
    else
        orientationSupport_ = 1;
    startFeed();
}

void AppsViewController::startFeed() {
    // The old parser is cut off first, so its late callbacks cannot add to the new list.
    releaseParser();
    feedEnded_ = false;
    loadError_ = nullptr;
    updateLoadErrorView();
    parser_ = make<AppsRssParser>();
    parser_->setDelegate(this);
    // Cleared before start, so items arriving from the new feed never mix with old ones.
    Items_.clear();
    parser_->start(AppsRssParser::feedURL(QuibSettings::appsFeedHost(), Bundle::main()->bundleIdentifier()));
}

void AppsViewController::viewWillAppear(bool animated) {
    // Rotates only the background view, and only for landscape-only apps or a device held in
    // landscape.
    if (orientationSupport_ == 0 || (orientationSupport_ == 2 && deviceInLandscape()))
        setViewToLandscape(backgroundView_.get());
    updateLoadErrorView();
    ViewController::viewWillAppear(animated);
}

void AppsViewController::viewDidDisappear(bool animated) {
    // Hides the activity indicator only while a feed is still loading.
    if (parser_ && !feedEnded_) QuibNetworkActivity::sharedInstance()->setVisible(false);
    ViewController::viewDidDisappear(animated);
}

void AppsViewController::setViewToLandscape(View* target) {
    if (!target) return;
    target->setFrame(makeRect(0, 0, 320, 480));
    target->setCenter(Point{160, 240});
    const float quarterTurn = static_cast<float>(-M_PI / 2);
    target->setTransform(affineTransformTranslate(affineTransformMakeRotation(quarterTurn), 80, 80));
}

bool AppsViewController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) {
    bool landscape = orientation == InterfaceOrientation::LandscapeLeft ||
                     orientation == InterfaceOrientation::LandscapeRight;
    if (orientationSupport_ == 0) return landscape;
    if (orientationSupport_ == 1) return !landscape;
    return true;
}

void AppsViewController::didReceiveMemoryWarning() {
    // Only the details page is dropped; it can be rebuilt when needed.
    detailsViewController_ = nullptr;
    ViewController::didReceiveMemoryWarning();
}

// ---- actions

void AppsViewController::ViewIniTunesButtonOnPressed(Object* sender) {
    NotificationCenter::defaultCenter().postNotificationName(kButtonPressedNotification, nullptr);
    if (!QuibNetworkActivity::sharedInstance()->isNetworkReachableWithAlertMessage()) return;
    auto* view = dynamic_cast<View*>(sender);
    // Climbs from the pressed button to its enclosing cell to find which row was pressed.
    while (view && !dynamic_cast<TableViewCell*>(view))
        view = view->superview();
    if (!view || !TableView_) return;
    std::optional<IndexPath> path = TableView_->indexPathForCell(static_cast<TableViewCell*>(view));
    // Row 0 is the banner and has no item; rows past the list are stale and are ignored.
    if (!path || path->row < 1 || static_cast<std::size_t>(path->row) > Items_.size()) return;
    Application::sharedApplication()->openURL(Items_[path->row - 1]->StoreUrl());
}

void AppsViewController::backButtonPressed(Object*) {
    NotificationCenter::defaultCenter().postNotificationName(kButtonPressedNotification, nullptr);
    dismissModalViewControllerAnimated(true);
}

void AppsViewController::tryAgain(Object*) {
    // Does nothing unless an error is showing, so a running feed is not restarted.
    if (!loadError_) return;
    NotificationCenter::defaultCenter().postNotificationName(kButtonPressedNotification, nullptr);
    QuibNetworkActivity::sharedInstance()->setVisible(true);
    startFeed();
    if (TableView_) TableView_->reloadData();
}

// ---- feed

void AppsViewController::parser(RssParser*, std::vector<Ref<Object>>& items) {
    for (const Ref<Object>& item : items)
        if (auto* info = dynamic_cast<AppInfo*>(item.get())) Items_.emplace_back(info);
    // Reloading under the user's finger would jump the list; the next batch or the end shows these.
    if (TableView_ && (TableView_->isDragging() || TableView_->isTracking())) return;
    QuibNetworkActivity::sharedInstance()->setVisible(false);
    if (TableView_) TableView_->reloadData();
}

void AppsViewController::parserDidEndParsingData(RssParser*) {
    feedEnded_ = true;
    QuibNetworkActivity::sharedInstance()->setVisible(false);
    if (TableView_) TableView_->reloadData();
}

void AppsViewController::parser(RssParser*, Error* error) {
    feedEnded_ = true;
    QuibNetworkActivity* activity = QuibNetworkActivity::sharedInstance();
    activity->setVisible(false);
    // The page keeps saying why after the alert has gone.
    loadError_.reset(error);
    if (!loadError_) loadError_ = Error::urlError(kURLErrorUnknown);
    updateLoadErrorView();
    // The alert appears only when the reachability check passes.
    if (!activity->isNetworkReachableWithAlertMessage()) return;
    Ref<AlertView> alert = make<AlertView>();
    alert->initWithTitle("Sorry", error ? error->localizedDescription() : "", nullptr, "Dismiss", {});
    alert->show();
}

// ---- icons

void AppsViewController::imageView(TTImageView* imageView, Image*) {
    // Called when an icon finishes loading: shows the view and has it redraw with the new image.
    imageView->setHidden(false);
    imageView->setNeedsDisplay();
}

// ---- table

int AppsViewController::numberOfSectionsInTableView(platform::TableView*) {
    return 1;
}

int AppsViewController::tableViewNumberOfRowsInSection(platform::TableView*, int) {
    return static_cast<int>(Items_.size()) + 1;
}

float AppsViewController::tableViewHeightForRowAtIndexPath(platform::TableView* tableView,
                                                           IndexPath indexPath) {
    // The banner height depends on the device's current orientation, not on the table.
    if (indexPath.row == 0) return deviceInLandscape() ? kTitleRowHeightLandscape : kTitleRowHeight;
    // One layout-built cell is kept only for measuring and is never displayed.
    if (!dynamicHeightTableCell_) dynamicHeightTableCell_ = loadItemCell();
    AppViewControllerTableTemplateItem* measure = dynamicHeightTableCell_.get();
    if (!measure || static_cast<std::size_t>(indexPath.row) > Items_.size())
        return TableViewCell::kDefaultHeight;
    AppInfo* item = Items_[indexPath.row - 1].get();
    float cellHeight = measure->frame().size.height;
    Rect description = measure->Description()->frame();
    if (item->DescriptionHeight() == 0) {
        // Available width = table width minus the row's space outside the description, minus 8.
        // For example, a table 320 wide, a cell 320 wide and a description 300 wide give 320 − 20
        // − 8 = 292.
        float width =
            tableView->bounds().size.width - (measure->frame().size.width - description.size.width) - 8;
        Size text = sizeWithFont(item->Description().value_or(""), measure->Description()->font(),
                                 Size{std::max(width, 1.0f), 1000});
        // Padded by 8 and capped; the result is cached on the item, so each item is measured only
        // once.
        item->setDescriptionHeight(std::min(text.height + 8, kMaximumDescriptionHeight));
    }
    // Keeps the row's fixed part around the description. For example, a 120-point cell with a
    // 40-point description and a 100-point measured text gives max(120, 100 + 80) = 180.
    return std::max(cellHeight, item->DescriptionHeight() + (cellHeight - description.size.height));
}

Ref<TableViewCell> AppsViewController::tableViewCellForRowAtIndexPath(platform::TableView* tableView,
                                                                      IndexPath indexPath) {
    if (indexPath.row == 0) {
        Ref<TableViewCell> reused =
            tableView->dequeueReusableCellWithIdentifier(AppViewTitleCell::kReuseIdentifier);
        Ref<AppViewTitleCell> cell(dynamic_cast<AppViewTitleCell*>(reused.get()));
        if (!cell) cell = loadTitleCell();
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        if (cell->imageView()) cell->imageView()->setImage(bundleImage("orvo_horiz_goodies_title.png").get());
        return cell;
    }
    Ref<TableViewCell> reused =
        tableView->dequeueReusableCellWithIdentifier(AppViewControllerTableTemplateItem::kReuseIdentifier);
    Ref<AppViewControllerTableTemplateItem> cell(
        dynamic_cast<AppViewControllerTableTemplateItem*>(reused.get()));
    // Setup done only once per new cell; reused cells keep their delegate, placeholder and shifted
    // button.
    if (!cell) {
        cell = loadItemCell();
        // A plain cell stands in when the row layout is broken, so the table still gets a cell.
        if (!cell) return make<TableViewCell>();
        if (!defaultThumbnailImage_) defaultThumbnailImage_ = bundleImage("AppIcon.png");
        cell->Icon()->setDelegate(this);
        cell->Icon()->setDefaultImage(defaultThumbnailImage_.get());
        cell->setAccessoryType(TableViewCellAccessoryType::None);
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        shiftLeft(cell->ITunesButton(), kButtonShift);
        shiftLeft(cell->Released(), kButtonShift);
    }
    // A row past the list comes back reused but unfilled.
    if (static_cast<std::size_t>(indexPath.row) > Items_.size()) return cell;
    AppInfo* item = Items_[indexPath.row - 1].get();
    // The toolkit shows the placeholder until the icon has loaded (and keeps it when the load fails).
    cell->Icon()->setUrlPath(item->IconUrl());
    cell->Title()->setText(item->Title());
    cell->Description()->setText(item->Description().value_or(""));
    cell->Released()->setText(item->Released());
    cell->Category()->setText(item->Category());
    // Uses the height cached by the height method; 0 means not yet measured, and the layout's
    // frame is kept.
    if (item->DescriptionHeight() != 0) {
        Rect frame = cell->Description()->frame();
        frame.size.height = item->DescriptionHeight();
        cell->Description()->setFrame(frame);
    }
    cell->setNeedsDisplay();
    return cell;
}
