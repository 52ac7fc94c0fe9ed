/*
 * Connects a platform search display to a toolkit table controller acting as the results screen,
 * with the display as its own delegate. When the results table appears, the controller is handed
 * that table and taken through appear events. When the table hides or the search ends,
 * resetResults cancels loading, clears the search and detaches the table. Each search-string
 * change either searches the data source at once or restarts a single-shot pause timer that later
 * searches the bar's current text. The reload callbacks always return false; results reach the
 * screen through the controller.
 */
#include "uitoolkit/ui/TTSearchDisplayController.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewController.h"
#include "uitoolkit/ui/TTTableViewController.h"
#include "uitoolkit/ui/TTTableViewDataSource.h"

using namespace platform;

TTSearchDisplayController::TTSearchDisplayController() = default;

// The timer's callback holds a raw pointer to this object.
TTSearchDisplayController::~TTSearchDisplayController() {
    // A pause still running must not search through a display that is gone.
    if (pauseTimer_) pauseTimer_->invalidate();
}

bool TTSearchDisplayController::initWithSearchBar(SearchBar* searchBar, ViewController* contentsController) {
    if (!SearchDisplayController::initWithSearchBar(searchBar, contentsController)) return false;
    setDelegate(this);
    return true;
}

void TTSearchDisplayController::setSearchResultsViewController(TTTableViewController* controller) {
    searchResultsViewController_.reset(controller);
}

void TTSearchDisplayController::setSearchResultsDelegate(TableViewDelegate* delegate) {
    SearchDisplayController::setSearchResultsDelegate(delegate);
    // Holds a strong reference to the delegate as well as passing it on; a delegate that is not an
    // Object leaves nothing held.
    searchResultsDelegate2_.reset(dynamic_cast<Object*>(delegate));
}

// Each call drops the pending timer, so a burst of keys searches once. Typing "abc" with 0.3 s
// between keys runs a single search 0.4 s after the "c".
void TTSearchDisplayController::restartPauseTimer() {
    if (pauseTimer_) pauseTimer_->invalidate();
    pauseTimer_ =
        RunLoop::main().scheduleTimer(kPauseInterval, false, [this](Timer*) { searchAfterPause(); });
}

// Clears the timer before searching, and searches the bar's text as it is now, not the string that
// started the pause.
void TTSearchDisplayController::searchAfterPause() {
    if (pauseTimer_) pauseTimer_->invalidate();
    pauseTimer_ = nullptr;
    searchResultsFor(searchBar() ? searchBar()->text() : std::string());
}

// Does nothing without a results controller or without a data source on it.
void TTSearchDisplayController::searchResultsFor(const std::string& text) {
    if (!searchResultsViewController_) return;
    if (TTTableViewDataSource* source = searchResultsViewController_->dataSource()) source->search(text);
}

// The local Ref keeps the controller alive through its disappear callbacks even if the member
// changes meanwhile. This runs on both will-hide and did-end, so it may run twice, and each step
// tolerates that. An empty search clears the data source's results before the table is detached.
void TTSearchDisplayController::resetResults() {
    Ref<TTTableViewController> results = searchResultsViewController_;
    if (!results) return;
    if (TTModel* model = results->model(); model && model->isLoading()) model->cancel();
    if (TTTableViewDataSource* source = results->dataSource()) source->search({});
    results->viewWillDisappear(false);
    results->viewDidDisappear(false);
    results->setTableView(nullptr);
}

void TTSearchDisplayController::fadeTaggedSubview(float alpha) {
    // viewWithTag can match the receiver itself, and the bar must not be faded, so that case is
    // skipped.
    View* faded = searchBar() ? searchBar()->viewWithTag(kFadingSubviewTag) : nullptr;
    if (!faded || faded == searchBar()) return;
    View::beginAnimations();
    View::setAnimationDuration(0.2);
    faded->setAlpha(alpha);
    View::commitAnimations();
}

// The contents screen's right bar button is disabled for the search and re-enabled in
// WillEndSearch; the tagged subview fades out here and back in there.
void TTSearchDisplayController::searchDisplayControllerWillBeginSearch(SearchDisplayController*) {
    if (ViewController* contents = searchContentsController())
        if (BarButtonItem* right = contents->navigationItem()->rightBarButtonItem()) right->setEnabled(false);
    fadeTaggedSubview(0);
}

void TTSearchDisplayController::searchDisplayControllerDidBeginSearch(SearchDisplayController*) {
    if (searchResultsViewController_) searchResultsViewController_->updateView();
}

void TTSearchDisplayController::searchDisplayControllerWillEndSearch(SearchDisplayController*) {
    if (ViewController* contents = searchContentsController())
        if (BarButtonItem* right = contents->navigationItem()->rightBarButtonItem()) right->setEnabled(true);
    fadeTaggedSubview(1);
}

void TTSearchDisplayController::searchDisplayControllerDidEndSearch(SearchDisplayController*) {
    resetResults();
}

// The display owns the results table; the controller borrows it and gets the appear events it
// would otherwise miss.
void TTSearchDisplayController::searchDisplayControllerDidShowSearchResultsTableView(SearchDisplayController*,
                                                                                     TableView* tableView) {
    Ref<TTTableViewController> results = searchResultsViewController_;
    if (!results) return;
    results->setTableView(tableView);
    results->viewWillAppear(false);
    results->viewDidAppear(false);
}

void TTSearchDisplayController::searchDisplayControllerWillHideSearchResultsTableView(
    SearchDisplayController*, TableView*) {
    resetResults();
}

bool TTSearchDisplayController::searchDisplayControllerShouldReloadTableForSearchString(
    SearchDisplayController*, const std::string& searchString) {
    // Returning false tells the display not to reload its table now.
    if (pausesBeforeSearching_)
        restartPauseTimer();
    else
        searchResultsFor(searchString);
    return false;
}

bool TTSearchDisplayController::searchDisplayControllerShouldReloadTableForSearchScope(
    SearchDisplayController*, int) {
    // A scope change marks the model stale and searches the current text at once, with no pause.
    if (searchResultsViewController_) searchResultsViewController_->invalidateModel();
    searchResultsFor(searchBar() ? searchBar()->text() : std::string());
    return false;
}
