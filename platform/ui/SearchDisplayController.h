// A search bar and the controller that shows a search over another controller's content. The bar holds the
// text (and a selected scope); the display controller, once active, answers each text or scope change by
// asking its delegate whether to reload its results table, and shows that table over the contents
// controller's view while there is text. Main thread only.
#pragma once

#include <string>

#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace platform {

class SearchBar;
class SearchDisplayController;
class ViewController;

class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual void searchBarTextDidChange(SearchBar* searchBar, const std::string& text) {
        (void)searchBar;
        (void)text;
    }
    virtual void searchBarSelectedScopeButtonIndexDidChange(SearchBar* searchBar, int index) {
        (void)searchBar;
        (void)index;
    }
};

class SearchBar : public View {
public:
    static constexpr float kHeight = 44; // points

    const std::string& text() const { return text_; }
    // Tells the delegate when the text changes.
    void setText(std::string text);
    int selectedScopeButtonIndex() const { return scope_; }
    void setSelectedScopeButtonIndex(int index);
    SearchBarDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(SearchBarDelegate* delegate) { delegate_ = delegate; }

    // The given width (or the current one, without a width), kHeight high.
    Size sizeThatFits(Size size) const override;

private:
    std::string text_;
    int scope_ = 0;
    Weak<SearchBarDelegate> delegate_;
};

// Every operation is optional; the two should-reload questions answer true by default.
class SearchDisplayDelegate {
public:
    virtual ~SearchDisplayDelegate() = default;
    virtual void searchDisplayControllerWillBeginSearch(SearchDisplayController*) {}
    virtual void searchDisplayControllerDidBeginSearch(SearchDisplayController*) {}
    virtual void searchDisplayControllerWillEndSearch(SearchDisplayController*) {}
    virtual void searchDisplayControllerDidEndSearch(SearchDisplayController*) {}
    virtual void searchDisplayControllerDidLoadSearchResultsTableView(SearchDisplayController*, TableView*) {}
    virtual void searchDisplayControllerWillUnloadSearchResultsTableView(SearchDisplayController*,
                                                                         TableView*) {}
    virtual void searchDisplayControllerDidShowSearchResultsTableView(SearchDisplayController*, TableView*) {}
    virtual void searchDisplayControllerWillHideSearchResultsTableView(SearchDisplayController*, TableView*) {
    }
    virtual bool searchDisplayControllerShouldReloadTableForSearchString(SearchDisplayController*,
                                                                         const std::string&) {
        return true;
    }
    virtual bool searchDisplayControllerShouldReloadTableForSearchScope(SearchDisplayController*, int) {
        return true;
    }
};

class SearchDisplayController : public Object, public SearchBarDelegate {
public:
    ~SearchDisplayController() override;
    // The contents controller is not owned; the bar is (and the display becomes its delegate).
    virtual bool initWithSearchBar(SearchBar* searchBar, ViewController* contentsController);

    SearchBar* searchBar() const { return searchBar_.get(); }
    ViewController* searchContentsController() const { return contentsController_; }
    SearchDisplayDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(SearchDisplayDelegate* delegate) { delegate_ = delegate; }

    bool isActive() const { return active_; }
    // Begins (will and did begin) or ends (the results go, then will and did end) the search.
    void setActive(bool active, bool animated = false);

    // Made on first use (the delegate is told it loaded); its data source and delegate are given below.
    TableView* searchResultsTableView();
    bool isShowingResults() const { return showing_; }
    TableViewDataSource* searchResultsDataSource() const { return dataSource_.get(); }
    void setSearchResultsDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* searchResultsDelegate() const { return tableDelegate_.get(); }
    virtual void setSearchResultsDelegate(TableViewDelegate* delegate);

    void searchBarTextDidChange(SearchBar* searchBar, const std::string& text) override;
    void searchBarSelectedScopeButtonIndexDidChange(SearchBar* searchBar, int index) override;

private:
    void showResults(bool show);

    Ref<SearchBar> searchBar_;
    ViewController* contentsController_ = nullptr;
    Weak<SearchDisplayDelegate> delegate_;
    Ref<TableView> resultsTable_;
    Weak<TableViewDataSource> dataSource_;
    Weak<TableViewDelegate> tableDelegate_;
    bool active_ = false, showing_ = false;
};

} // namespace platform
