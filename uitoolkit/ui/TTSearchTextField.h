// A text field that searches a table data source while (or after) the user types and drops its results
// in a table beneath itself, inside the nearest scroll view or tall ancestor; optionally it dims the content
// and puts a Done button in the navigation bar while editing. Main thread only.
#pragma once

#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"
#include "platform/ui/TextField.h"
#include "uitoolkit/network/TTModelDelegate.h"
#include "uitoolkit/ui/TTTableView.h"

namespace platform {
class BarButtonItem;
class Button;
class NavigationItem;
} // namespace platform
class TTSearchTextField;
class TTSearchTextFieldInternal;
class TTTableViewDataSource;
class TTView;

// Optional: told of the object of a chosen result row (found with dynamic_cast on the client delegate).
class TTSearchTextFieldDelegate {
public:
    virtual ~TTSearchTextFieldDelegate() = default;
    virtual void textFieldDidSelectObject(TTSearchTextField* textField, const platform::Value& object) = 0;
};

class TTSearchTextField : public platform::TextField,
                          public TTModelDelegate,
                          public platform::TableViewDelegate {
public:
    // Out of line: the members' classes are only declared here.
    TTSearchTextField();
    ~TTSearchTextField() override;
    bool initWithFrame(platform::Rect frame) override;

    // The client's delegate (held weakly); the field's own platform delegate stays its internal object.
    platform::TextFieldDelegate* delegate() const;
    void setDelegate(platform::TextFieldDelegate* delegate);
    TTSearchTextFieldInternal* internal() const { return internal_.get(); }

    TTTableViewDataSource* dataSource() const { return dataSource_.get(); }
    void setDataSource(TTTableViewDataSource* dataSource);
    // 0 asks the cell classes.
    float rowHeight() const { return rowHeight_; }
    void setRowHeight(float height) { rowHeight_ = height; }
    bool showsDoneButton() const { return showsDoneButton_; }
    void setShowsDoneButton(bool shows) { showsDoneButton_ = shows; }
    bool showsDarkScreen() const { return showsDarkScreen_; }
    void setShowsDarkScreen(bool shows) { showsDarkScreen_ = shows; }
    bool searchesAutomatically() const { return searchesAutomatically_; }
    // Also sets the return key: Done and always enabled (automatic), else Search, enabled only with text.
    void setSearchesAutomatically(bool searches);

    // The results table, made on first use.
    TTTableView* tableView();
    // The screen and shadow while made, else null (tests).
    platform::Button* screenView() const { return screenView_.get(); }
    TTView* shadowView() const { return shadowView_.get(); }
    bool isSearchPending() const { return searchTimer_ != nullptr; }

    virtual bool hasText() const { return !text().empty(); }
    // The text trimmed of white space at both ends.
    std::string searchText() const;
    // Searches the data source (nothing without one).
    void search();
    // Searches when searching automatically or when the text is empty.
    void autoSearch();
    // Asked before each change (`emptied`: the change empties the text); schedules a search and answers
    // whether the change may be made. Subclasses refuse or rework changes here.
    virtual bool shouldUpdate(bool emptied);
    void delayedUpdate();

    bool hasSearchResults();
    void reloadTable();
    virtual platform::View* superviewForSearchResults();
    // Where the results go in superviewForSearchResults; never a negative height.
    virtual platform::Rect rectForSearchResults(bool withKeyboard);
    virtual void showSearchResults(bool show);
    void showDoneButton(bool show);
    void showDarkScreen(bool show);
    void doneAction(platform::Object* sender = nullptr);

    virtual void setText(std::string text);

    // ---- TTModelDelegate
    void modelDidStartLoad(TTModel* model) override;
    void modelDidFinishLoad(TTModel* model) override;
    void modelDidChange(TTModel* model) override;
    void model(TTModel* model, platform::Error* error) override;

    // ---- platform::TableViewDelegate (the results table)
    float tableViewHeightForRowAtIndexPath(platform::TableView* tableView,
                                           platform::IndexPath indexPath) override;
    void tableViewDidSelectRowAtIndexPath(platform::TableView* tableView,
                                          platform::IndexPath indexPath) override;

    // Editing-did-begin and editing-did-end targets.
    void didBeginEditing(platform::Object* sender);
    void didEndEditing(platform::Object* sender);

private:
    void dispatchUpdate();
    void screenAnimationDidStop();
    platform::ScrollView* enclosingScrollView();

    platform::Ref<TTSearchTextFieldInternal> internal_;
    platform::Ref<TTTableView> tableView_;
    platform::Ref<TTView> shadowView_;
    platform::Ref<platform::Button> screenView_;
    platform::Ref<platform::NavigationItem> previousNavigationItem_;
    platform::Ref<platform::BarButtonItem> previousRightBarButtonItem_;
    platform::Ref<platform::Timer> searchTimer_;
    float rowHeight_ = 0;
    bool searchesAutomatically_ = true, showsDoneButton_ = false, showsDarkScreen_ = false;
    platform::Ref<TTTableViewDataSource> dataSource_;
};
