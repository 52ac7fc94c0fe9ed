// A search display that drives a toolkit table controller as its results screen: the controller takes the
// display's results table while it shows, and its data source searches the bar's text, at once or after a
// pause in typing. Main thread only.
#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/ui/SearchDisplayController.h"

class TTTableViewController;

class TTSearchDisplayController : public platform::SearchDisplayController,
                                  public platform::SearchDisplayDelegate {
public:
    static constexpr double kPauseInterval = 0.4; // seconds without a key before a paused search runs
    static constexpr int kFadingSubviewTag = 18942;

    TTSearchDisplayController();
    ~TTSearchDisplayController() override;
    // The base initialiser, then the display is its own delegate.
    bool initWithSearchBar(platform::SearchBar* searchBar,
                           platform::ViewController* contentsController) override;

    TTTableViewController* searchResultsViewController() const { return searchResultsViewController_.get(); }
    void setSearchResultsViewController(TTTableViewController* controller);
    bool pausesBeforeSearching() const { return pausesBeforeSearching_; }
    void setPausesBeforeSearching(bool pauses) { pausesBeforeSearching_ = pauses; }
    // The base operation; the delegate is also held.
    void setSearchResultsDelegate(platform::TableViewDelegate* delegate) override;

    void restartPauseTimer();
    void searchAfterPause();
    void resetResults();

    // ---- platform::SearchDisplayDelegate
    void searchDisplayControllerWillBeginSearch(platform::SearchDisplayController* controller) override;
    void searchDisplayControllerDidBeginSearch(platform::SearchDisplayController* controller) override;
    void searchDisplayControllerWillEndSearch(platform::SearchDisplayController* controller) override;
    void searchDisplayControllerDidEndSearch(platform::SearchDisplayController* controller) override;
    void searchDisplayControllerDidShowSearchResultsTableView(platform::SearchDisplayController* controller,
                                                              platform::TableView* tableView) override;
    void searchDisplayControllerWillHideSearchResultsTableView(platform::SearchDisplayController* controller,
                                                               platform::TableView* tableView) override;
    bool
    searchDisplayControllerShouldReloadTableForSearchString(platform::SearchDisplayController* controller,
                                                            const std::string& searchString) override;
    bool searchDisplayControllerShouldReloadTableForSearchScope(platform::SearchDisplayController* controller,
                                                                int scope) override;

private:
    void fadeTaggedSubview(float alpha);
    void searchResultsFor(const std::string& text);

    platform::Ref<TTTableViewController> searchResultsViewController_;
    platform::Ref<platform::Timer> pauseTimer_;
    bool pausesBeforeSearching_ = false;
    platform::Ref<platform::Object> searchResultsDelegate2_;
};
