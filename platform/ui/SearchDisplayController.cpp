/*
 * The search bar keeps its text and selected scope and tells its weakly held delegate only when
 * either really changes. The display controller makes itself that delegate and turns those changes
 * into showing, hiding or reloading a results table. setActive brackets a search with will and did
 * calls to its own delegate. The table is made once, on first use, and is laid over the contents
 * controller's view below the bar; showing_ records whether it is there now. Closing a search
 * clears the bar's text after active_ is false, so that change does nothing here.
 */
#include "platform/ui/SearchDisplayController.h"

#include "platform/ui/ViewController.h"

namespace platform {

void SearchBar::setText(std::string text) {
    // Setting the same text again returns here, so no delegate call is made for it.
    if (text == text_) return;
    text_ = std::move(text);
    setNeedsDisplay();
    // The weak delegate is locked into a Ref for the length of the call; if it is gone, no call is
    // made.
    if (Ref<SearchBarDelegate> delegate = delegate_.lock()) delegate->searchBarTextDidChange(this, text_);
}

void SearchBar::setSelectedScopeButtonIndex(int index) {
    if (index == scope_) return;
    scope_ = index;
    if (Ref<SearchBarDelegate> delegate = delegate_.lock())
        delegate->searchBarSelectedScopeButtonIndexDidChange(this, index);
}

Size SearchBar::sizeThatFits(Size size) const {
    // A zero or negative width falls back to the current width. For example, {0, 100} on a
    // 320-wide bar gives 320 x 44.
    return {size.width > 0 ? size.width : bounds().size.width, kHeight};
}

SearchDisplayController::~SearchDisplayController() {
    // The bar's delegate is cleared only if it is still this controller, so a delegate set
    // elsewhere after init is left alone.
    if (searchBar_ && searchBar_->delegate() == this) searchBar_->setDelegate(nullptr);
    if (resultsTable_) resultsTable_->removeFromSuperview();
}

bool SearchDisplayController::initWithSearchBar(SearchBar* searchBar, ViewController* contentsController) {
    searchBar_.reset(searchBar);
    contentsController_ = contentsController;
    if (searchBar_) searchBar_->setDelegate(this);
    return true;
}

void SearchDisplayController::setActive(bool active, bool animated) {
    (void)animated;
    if (active == active_) return;
    // Delegate callbacks could drop the last reference to this controller; keep holds it alive
    // until the method returns.
    Ref<SearchDisplayController> keep(this);
    if (active) {
        if (auto d = delegate_.lock()) d->searchDisplayControllerWillBeginSearch(this);
        // active_ changes between the will and did calls, so the will call sees the old state and
        // the did call sees the new one.
        active_ = true;
        if (auto d = delegate_.lock()) d->searchDisplayControllerDidBeginSearch(this);
        // Results show at once only if the bar already holds text; otherwise they wait for
        // searchBarTextDidChange.
        if (searchBar_ && !searchBar_->text().empty()) showResults(true);
    } else {
        if (auto d = delegate_.lock()) d->searchDisplayControllerWillEndSearch(this);
        showResults(false);
        active_ = false;
        // The text is cleared after active_ is false, so searchBarTextDidChange returns early and
        // does not show the table again.
        if (searchBar_) searchBar_->setText({});
        if (auto d = delegate_.lock()) d->searchDisplayControllerDidEndSearch(this);
    }
}

TableView* SearchDisplayController::searchResultsTableView() {
    if (!resultsTable_) {
        resultsTable_ = make<TableView>();
        resultsTable_->initWithFrame(Rect{}, TableViewStyle::Plain);
        // The table takes the data source and delegate stored so far; later setters pass theirs
        // straight to it.
        resultsTable_->setDataSource(dataSource_.get());
        resultsTable_->setDelegate(tableDelegate_.get());
        if (auto d = delegate_.lock())
            d->searchDisplayControllerDidLoadSearchResultsTableView(this, resultsTable_.get());
    }
    return resultsTable_.get();
}

void SearchDisplayController::setSearchResultsDataSource(TableViewDataSource* dataSource) {
    dataSource_ = dataSource;
    if (resultsTable_) resultsTable_->setDataSource(dataSource);
}

void SearchDisplayController::setSearchResultsDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    if (resultsTable_) resultsTable_->setDelegate(delegate);
}

void SearchDisplayController::showResults(bool show) {
    if (show == showing_) return;
    TableView* table = searchResultsTableView();
    if (show) {
        View* host = contentsController_ ? contentsController_->view() : nullptr;
        // With no contents controller or no loaded view, nothing is shown and showing_ stays
        // false, so later reloads are skipped.
        if (!host) return;
        Rect b = host->bounds();
        float barHeight = searchBar_ ? searchBar_->bounds().size.height : 0;
        // The table covers the host's bounds below the bar's height. For a 320 x 480 host and a
        // 44-point bar, the frame is (0, 44, 320, 436); the max keeps the height from going
        // negative on a host shorter than the bar.
        table->setFrame(makeRect(b.origin.x, b.origin.y + barHeight, b.size.width,
                                 std::max(0.0f, b.size.height - barHeight)));
        host->addSubview(table);
        showing_ = true;
        table->reloadData();
        if (auto d = delegate_.lock()) d->searchDisplayControllerDidShowSearchResultsTableView(this, table);
    } else {
        if (auto d = delegate_.lock()) d->searchDisplayControllerWillHideSearchResultsTableView(this, table);
        table->removeFromSuperview();
        showing_ = false;
    }
}

void SearchDisplayController::searchBarTextDidChange(SearchBar* searchBar, const std::string& text) {
    (void)searchBar;
    if (!active_) return;
    Ref<SearchDisplayController> keep(this);
    bool reload = true;
    if (auto d = delegate_.lock())
        reload = d->searchDisplayControllerShouldReloadTableForSearchString(this, text);
    // Whether the table shows depends only on the text being non-empty, whatever the delegate
    // answered; the answer only decides the reload.
    showResults(!text.empty());
    if (reload && showing_) resultsTable_->reloadData();
}

void SearchDisplayController::searchBarSelectedScopeButtonIndexDidChange(SearchBar* searchBar, int index) {
    (void)searchBar;
    if (!active_) return;
    Ref<SearchDisplayController> keep(this);
    bool reload = true;
    if (auto d = delegate_.lock())
        reload = d->searchDisplayControllerShouldReloadTableForSearchScope(this, index);
    // A scope change never shows or hides the table; it only reloads one that is already showing.
    if (reload && showing_) resultsTable_->reloadData();
}

} // namespace platform
