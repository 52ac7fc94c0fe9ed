/*
 * A toolkit screen that takes its bar tint and background colour from the global style sheet, when
 * that sheet is the default one. Between viewWillAppear and viewDidAppear it holds the main
 * request queue suspended. It also owns a search display, made lazily when a results controller is
 * first set and dropped when the view unloads.
 */
#include "uitoolkit/ui/TTViewController.h"

#include "uitoolkit/network/TTURLRequestQueue.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"
#include "uitoolkit/ui/TTScreenMetrics.h"
#include "uitoolkit/ui/TTSearchDisplayController.h"
#include "uitoolkit/ui/TTTableViewController.h"
#include "uitoolkit/ui/TTViewControllerAdditions.h"

using namespace platform;

namespace {
TTDefaultStyleSheet* defaultSheet() {
    return dynamic_cast<TTDefaultStyleSheet*>(TTStyleSheet::globalStyleSheet());
}
} // namespace

TTViewController::TTViewController() {
    // With any other global sheet, the tint is left at the platform default.
    if (TTDefaultStyleSheet* sheet = defaultSheet())
        setNavigationBarTintColor(sheet->navigationBarTintColor().get());
}

TTViewController::~TTViewController() = default;

void TTViewController::doGarbageCollection() {
    doNavigatorGarbageCollection();
    doCommonGarbageCollection();
}

void TTViewController::loadView() {
    // A controller with a nib name gets its view the platform way, and none of the styling below.
    if (!nibName().empty()) {
        ViewController::loadView();
        return;
    }
    Ref<View> view = makeView<View>(wantsFullScreenLayout() ? TTScreenBounds() : TTNavigationFrame());
    view->setAutoresizesSubviews(true);
    // Both flexible sizes let the view follow its superview's size, such as a bar appearing or the
    // device rotating.
    view->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    if (TTDefaultStyleSheet* sheet = defaultSheet()) view->setBackgroundColor(sheet->backgroundColor().get());
    setView(view.get());
}

void TTViewController::viewWillAppear(bool animated) {
    TTNavigatorViewController::viewWillAppear(animated);
    // Resumed by viewDidAppear; until then, queued requests wait.
    TTURLRequestQueue::mainQueue()->setSuspended(true);
}

void TTViewController::viewDidAppear(bool animated) {
    TTNavigatorViewController::viewDidAppear(animated);
    TTURLRequestQueue::mainQueue()->setSuspended(false);
}

void TTViewController::viewDidUnload() {
    TTNavigatorViewController::viewDidUnload();
    // The display holds the search bar, which lived in the unloaded view; a later
    // setSearchViewController makes a new one.
    searchController_ = nullptr;
}

TTTableViewController* TTViewController::searchViewController() const {
    return searchController_ ? searchController_->searchResultsViewController() : nullptr;
}

void TTViewController::setSearchViewController(TTTableViewController* controller) {
    if (!controller) {
        // The results controller is detached before the display is released.
        if (searchController_) searchController_->setSearchResultsViewController(nullptr);
        searchController_ = nullptr;
        return;
    }
    if (!searchController_) {
        // The bar starts with a zero frame and only takes its fitted size; the caller places it.
        Ref<SearchBar> bar = makeView<SearchBar>(Rect{});
        bar->sizeToFit();
        searchController_ = make<TTSearchDisplayController>();
        searchController_->initWithSearchBar(bar.get(), this);
    }
    // Recorded so that superController(controller) answers this screen, even though the results
    // controller is not on any stack.
    setSuperController(controller, this);
    searchController_->setSearchResultsViewController(controller);
}
