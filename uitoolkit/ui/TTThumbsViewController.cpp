/*
 * A photo source's thumbnails are shown as a grid controller on a table, with a translucent black
 * bar and full-screen layout. A tapped thumbnail first goes to the optional delegate, then opens
 * by URL or in a freshly made photo browser. Setting the photo source retitles the grid and
 * rebuilds its data source through an overridable hook. The table's top inset tracks how much of
 * it the bars cover, recomputed on load, appearance and rotation. Thumbnail loading pauses when
 * the grid disappears and resumes when it appears again. The delegate is saved and restored as a
 * navigator path.
 */
#include "uitoolkit/ui/TTThumbsViewController.h"

#include <algorithm>

#include "platform/foundation/ClassRegistry.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "uitoolkit/network/TTGlobalCore.h"
#include "uitoolkit/style/TTStyleSheet.h"
#include "uitoolkit/ui/TTBaseNavigator.h"
#include "uitoolkit/ui/TTNavigator.h"
#include "uitoolkit/ui/TTPhotoViewController.h"
#include "uitoolkit/ui/TTScreenMetrics.h"
#include "uitoolkit/ui/TTViewControllerAdditions.h"

using platform::BarButtonItem;
using platform::Ref;
using platform::Value;

TTThumbsViewController::TTThumbsViewController() {
    setStatusBarStyle(platform::StatusBarStyle::BlackTranslucent);
    setNavigationBarStyle(platform::BarStyle::BlackTranslucent);
    setNavigationBarTintColor(nullptr);
    setWantsFullScreenLayout(true);
    setHidesBottomBarWhenPushed(true);
}

TTThumbsViewController::~TTThumbsViewController() = default;

bool TTThumbsViewController::initWithDelegate(TTThumbsViewControllerDelegate* delegate) {
    setDelegate(delegate);
    return true;
}

// Falls back to plain init() when the entry is missing, holds no object, or holds an object that
// is not a thumbs delegate.
bool TTThumbsViewController::initWithQuery(Value::Dictionary query) {
    if (const Value* entry = query.find(kDelegateKey))
        if (Ref<platform::Object> object = entry->object())
            if (auto* delegate = dynamic_cast<TTThumbsViewControllerDelegate*>(object.get()))
                return initWithDelegate(delegate);
    return init();
}

void TTThumbsViewController::defineClass() {
    platform::ClassRegistry::shared()
        .define<TTThumbsViewController>("TTThumbsViewController")
        .initializer("init", &TTThumbsViewController::init)
        .initializer("initWithQuery:", &TTThumbsViewController::initWithQuery);
}

void TTThumbsViewController::setDelegate(TTThumbsViewControllerDelegate* delegate) {
    delegate_ = delegate;
    // A null delegate changes no bar buttons, so buttons set for an earlier delegate stay in
    // place.
    if (!delegate_) return;
    // The grid was opened over its delegate: it closes instead of going back.
    Ref<platform::View> empty = platform::makeView<platform::View>(platform::RectZero);
    // A zero-size custom view takes the left slot, so nothing visible sits where the back button
    // would be.
    navigationItem()->setLeftBarButtonItem(BarButtonItem::itemWithCustomView(empty.get()).get());
    navigationItem()->setRightBarButtonItem(
        BarButtonItem::itemWithTitle(TTLocalizedString("Done", ""), platform::BarButtonItemStyle::Bordered,
                                     this, SEL(TTThumbsViewController, doneAction))
            .get());
}

void TTThumbsViewController::doneAction(platform::Object*) {
    removeFromSupercontroller(this);
}

void TTThumbsViewController::setPhotoSource(TTPhotoSource* source) {
    // The same source again returns early, so the data source is not rebuilt and the table keeps
    // its rows.
    if (source == photoSource_.get()) return;
    photoSource_.reset(source);
    // A null source leaves an empty title.
    setTitle(source ? source->title() : std::string());
    // Built through the overridable hook, so subclasses can supply their own data source for the
    // new source.
    Ref<TTThumbsDataSource> dataSource = createDataSource();
    setDataSource(dataSource.get());
}

Ref<TTThumbsDataSource> TTThumbsViewController::createDataSource() {
    Ref<TTThumbsDataSource> dataSource = platform::make<TTThumbsDataSource>();
    dataSource->initWithPhotoSource(photoSource_.get(), this);
    return dataSource;
}

Ref<TTPhotoViewController> TTThumbsViewController::createPhotoViewController() {
    return platform::make<TTPhotoViewController>();
}

std::string TTThumbsViewController::URLForPhoto(TTPhoto* photo) {
    return photo ? photo->URLValueWithName("TTPhotoViewController") : std::string();
}

void TTThumbsViewController::thumbsTableViewCellDidSelectPhoto(TTThumbsTableViewCell*, TTPhoto* photo) {
    // The delegate is told of the selection before it is asked, so it sees every tap, even one it
    // then declines.
    if (delegate_) {
        delegate_->thumbsViewControllerDidSelectPhoto(this, photo);
        if (!delegate_->thumbsViewControllerShouldNavigateToPhoto(this, photo)) return;
    }
    std::string url = URLForPhoto(photo);
    // A photo with a URL opens through the navigator instead, and no browser is made here.
    if (!url.empty()) {
        TTOpenURL(url);
        return;
    }
    Ref<TTPhotoViewController> browser = createPhotoViewController();
    // A hook that returns null cancels navigation, and so does a grid without a navigation
    // controller.
    if (!browser) return;
    browser->setCenterPhoto(photo);
    if (platform::NavigationController* nav = navigationController())
        nav->pushViewController(browser.get(), true);
}

void TTThumbsViewController::suspendLoadingThumbnails(bool suspended) {
    // Returns early for no source, an empty source (max index below zero), or a view not yet
    // loaded, so that tableView() does not force the view to load.
    if (!photoSource_ || photoSource_->maxPhotoIndex() < 0 || !isViewLoaded()) return;
    // Only visible cells are touched; cells that scroll in later get no suspend call here.
    for (platform::TableViewCell* cell : tableView()->visibleCells())
        if (auto* thumbs = dynamic_cast<TTThumbsTableViewCell*>(cell)) thumbs->suspendLoading(suspended);
}

float TTThumbsViewController::barsHeightOverTable() {
    float bars = TTBarsHeight();
    platform::TableView* table = tableView();
    platform::View* parent = table->superview();
    // Off screen the grid is taken to be full screen, under the bars.
    if (!table->window() || !parent) return bars;
    // The table's top edge, converted with a null target view; the clamp keeps the result between
    // 0 and the bars' height. With 64 for the bars: top 20 gives 44, top 100 gives 0, top -10
    // gives 64.
    float top = parent->convertPointToView(table->frame().origin, nullptr).y;
    return std::clamp(bars - top, 0.0f, bars);
}

void TTThumbsViewController::updateTableLayout() {
    platform::TableView* table = tableView();
    platform::EdgeInsets inset = table->contentInset();
    // This is read before the inset changes, since afterwards the old offset no longer matches. It
    // is an exact float comparison, so any scroll away from the top keeps the user's position.
    bool atTop = table->contentOffset().y == -inset.top;
    // Extra spacing keeps the first row off the bars' edge; with bars of 44 the inset is 44 plus
    // the cell spacing.
    inset.top = barsHeightOverTable() + TTThumbsTableViewCell::kSpacing;
    table->setContentInset(inset);
    // A table at its top stays there.
    if (atTop) table->setContentOffset(platform::Point{table->contentOffset().x, -inset.top});
}

platform::Rect TTThumbsViewController::rectForOverlayView() {
    platform::Rect rect = TTTableViewController::rectForOverlayView();
    float bars = barsHeightOverTable();
    rect.origin.y += bars;
    // The overlay moves down by the covered part and shrinks by the same amount, never below zero:
    // y 0 and height 480 with 64 covered become y 64 and height 416.
    rect.size.height = std::max(0.0f, rect.size.height - bars);
    return rect;
}

void TTThumbsViewController::loadView() {
    // The base class creates the table, so it must run before the table is configured.
    TTTableViewController::loadView();
    platform::TableView* table = tableView();
    table->setRowHeight(TTThumbsDataSource::kRowHeight);
    table->setAutoresizingMask(platform::ViewAutoresizingFlexibleWidth |
                               platform::ViewAutoresizingFlexibleHeight);
    table->setBackgroundColor(ttCellColor(&TTDefaultStyleSheet::backgroundColor).get());
    table->setSeparatorStyle(platform::TableViewCellSeparatorStyle::None);
    // The view is not in a window yet, so this uses the full bars' height; viewWillAppear corrects
    // it.
    updateTableLayout();
}

void TTThumbsViewController::viewWillAppear(bool animated) {
    TTTableViewController::viewWillAppear(animated);
    // Now in place: how much of it the bars cover is known.
    updateTableLayout();
}

void TTThumbsViewController::viewDidAppear(bool animated) {
    TTTableViewController::viewDidAppear(animated);
    // Loading resumes after the base appearance work.
    suspendLoadingThumbnails(false);
}

void TTThumbsViewController::viewDidDisappear(bool animated) {
    // Loading is suspended before the base class handles disappearance.
    suspendLoadingThumbnails(true);
    TTTableViewController::viewDidDisappear(animated);
}

void TTThumbsViewController::didRotateFromInterfaceOrientation(
    platform::InterfaceOrientation fromOrientation) {
    TTTableViewController::didRotateFromInterfaceOrientation(fromOrientation);
    // The column count follows the screen's width.
    updateTableLayout();
    // Rows are rebuilt after the inset is updated, so cells take the new width.
    tableView()->reloadData();
}

bool TTThumbsViewController::shouldAutorotateToInterfaceOrientation(
    platform::InterfaceOrientation orientation) {
    return TTIsSupportedOrientation(orientation);
}

void TTThumbsViewController::didRefreshModel() {
    TTTableViewController::didRefreshModel();
    // The title is taken again, since a refreshed source may carry a new one.
    if (photoSource_) setTitle(photoSource_->title());
}

bool TTThumbsViewController::persistView(Value& state) {
    TTBaseNavigator* navigator = TTBaseNavigator::globalNavigator();
    // Only a delegate that is also a platform object and has a navigator path is saved, as a
    // string under kDelegateKey.
    if (auto* object = dynamic_cast<platform::Object*>(delegate_); object && navigator) {
        std::string path = navigator->pathForObject(object);
        if (!path.empty()) state.set(kDelegateKey, Value(path));
    }
    return TTTableViewController::persistView(state);
}

void TTThumbsViewController::restoreView(const Value& state) {
    // The base state is restored first; the delegate is resolved afterwards from the saved path.
    TTTableViewController::restoreView(state);
    const Value& path = state[kDelegateKey];
    TTBaseNavigator* navigator = TTBaseNavigator::globalNavigator();
    // A missing or non-string entry, or no global navigator, leaves the current delegate
    // untouched.
    if (!path.isString() || !navigator) return;
    if (auto* delegate =
            dynamic_cast<TTThumbsViewControllerDelegate*>(navigator->objectForPath(path.asString())))
        setDelegate(delegate);
}
