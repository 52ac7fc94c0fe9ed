/*
 * Drives live search from a text field: typing schedules a zero-delay timer whose callback
 * searches the data source, either always or, in manual mode, only when the text is empty. The
 * field registers as a delegate of the data source's model. Model events reload the lazily built
 * results table, which is inserted below the field in a host view or removed when there are no
 * results. Editing begins and ends the session: it locks the enclosing scroll view, can add a dark
 * screen and a Done button in the navigation bar, and restores them afterwards. A private internal
 * object stays the platform delegate while the client's delegate is kept inside it.
 */
#include "uitoolkit/ui/TTSearchTextField.h"

#include <algorithm>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewCellClass.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"
#include "uitoolkit/style/TTStyleSheet.h"
#include "uitoolkit/ui/TTBaseNavigator.h"
#include "uitoolkit/ui/TTScreenMetrics.h"
#include "uitoolkit/ui/TTSearchTextFieldInternal.h"
#include "uitoolkit/ui/TTTableViewDataSource.h"
#include "uitoolkit/ui/TTView.h"
#include "uitoolkit/ui/TTViewAdditions.h"

using namespace platform;

namespace {

// Null when the global sheet is absent or is not the default sheet, so the callers skip their
// colour settings.
TTDefaultStyleSheet* defaultSheet() {
    return dynamic_cast<TTDefaultStyleSheet*>(TTStyleSheet::globalStyleSheet());
}

// The data source must have a model. Every entry matching this field is removed, duplicates
// included.
void leaveModel(TTTableViewDataSource* dataSource, TTModelDelegate* self) {
    // By identity: the field may be going, and then its weak references read as null.
    auto& delegates = dataSource->model()->delegates();
    delegates.erase(std::remove_if(delegates.begin(), delegates.end(),
                                   [&](const Weak<TTModelDelegate>& d) { return d.identity() == self; }),
                    delegates.end());
}

// Works on single bytes; bytes outside ASCII, such as parts of multibyte characters, never count
// as space.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

TTSearchTextField::TTSearchTextField() = default;

TTSearchTextField::~TTSearchTextField() {
    // A search or screen fade still pending must not reach a field that is gone.
    if (searchTimer_) searchTimer_->invalidate();
    // The results table may still sit in a host view, so its delegate and data source links to
    // this field are cut.
    if (dataSource_) leaveModel(dataSource_.get(), this);
    if (tableView_) {
        tableView_->setDelegate(nullptr);
        tableView_->setDataSource(nullptr);
    }
}

bool TTSearchTextField::initWithFrame(Rect frame) {
    if (!TextField::initWithFrame(frame)) return false;
    internal_ = make<TTSearchTextFieldInternal>();
    // The internal object becomes the platform delegate; setDelegate later stores the client's
    // delegate inside it.
    internal_->initWithTextField(this);
    setAutocorrectionType(TextAutocorrectionType::No);
    setContentVerticalAlignment(ControlContentVerticalAlignment::Center);
    setClearButtonMode(TextFieldViewMode::WhileEditing);
    setSearchesAutomatically(true);
    addTarget(this, SEL(TTSearchTextField, didBeginEditing), ControlEventEditingDidBegin);
    addTarget(this, SEL(TTSearchTextField, didEndEditing), ControlEventEditingDidEnd);
    TextField::setDelegate(internal_.get());
    return true;
}

TextFieldDelegate* TTSearchTextField::delegate() const {
    return internal_ ? internal_->delegate() : nullptr;
}

void TTSearchTextField::setDelegate(TextFieldDelegate* delegate) {
    if (internal_) internal_->setDelegate(delegate);
}

void TTSearchTextField::setDataSource(TTTableViewDataSource* dataSource) {
    // Setting the same source again returns early, so the field is not removed and re-added in the
    // model's delegate list.
    if (dataSource == dataSource_.get()) return;
    if (dataSource_) leaveModel(dataSource_.get(), this);
    dataSource_.reset(dataSource);
    if (dataSource_) dataSource_->model()->delegates().emplace_back(this);
    if (tableView_) tableView_->setDataSource(dataSource_.get());
}

// Automatic mode gives a Done key that is always enabled, since results already follow the typing;
// manual mode gives a Search key enabled only when there is text.
void TTSearchTextField::setSearchesAutomatically(bool searches) {
    searchesAutomatically_ = searches;
    setReturnKeyType(searches ? ReturnKeyType::Done : ReturnKeyType::Search);
    setEnablesReturnKeyAutomatically(!searches);
}

// rowHeight_ is copied once at creation; later changes still take effect through
// tableViewHeightForRowAtIndexPath.
TTTableView* TTSearchTextField::tableView() {
    if (!tableView_) {
        tableView_ = make<TTTableView>();
        tableView_->initWithFrame(Rect{}, TableViewStyle::Plain);
        if (TTDefaultStyleSheet* sheet = defaultSheet()) {
            if (Ref<Color> background = sheet->searchTableBackgroundColor())
                tableView_->setBackgroundColor(background.get());
            if (Ref<Color> separator = sheet->searchTableSeparatorColor())
                tableView_->setSeparatorColor(separator.get());
        }
        tableView_->setRowHeight(rowHeight_);
        tableView_->setDataSource(dataSource_.get());
        tableView_->setDelegate(this);
        tableView_->setScrollsToTop(false);
    }
    return tableView_.get();
}

// "  foo bar \n" gives "foo bar"; text made only of spaces gives "".
std::string TTSearchTextField::searchText() const {
    const std::string& t = text();
    size_t begin = 0, end = t.size();
    while (begin < end && isSpace(t[begin]))
        ++begin;
    while (end > begin && isSpace(t[end - 1]))
        --end;
    return t.substr(begin, end - begin);
}

void TTSearchTextField::search() {
    if (dataSource_) dataSource_->search(searchText());
}

void TTSearchTextField::autoSearch() {
    // Empty text always searches, so clearing the field resets the results even in manual mode.
    if (searchesAutomatically_ || text().empty()) search();
}

// The base version always allows the change and only schedules a search.
bool TTSearchTextField::shouldUpdate(bool emptied) {
    (void)emptied;
    delayedUpdate();
    return true;
}

void TTSearchTextField::delayedUpdate() {
    if (searchTimer_) searchTimer_->invalidate();
    // Next run-loop turn: the field holds the new text by then, and a burst of keys searches once.
    searchTimer_ = RunLoop::main().scheduleTimer(0, false, [this](Timer*) { dispatchUpdate(); });
}

void TTSearchTextField::dispatchUpdate() {
    // Cleared first, so isSearchPending already reads false while the search runs.
    searchTimer_ = nullptr;
    autoSearch();
}

// Only section 0 is checked; calling this builds the table if it does not exist yet.
bool TTSearchTextField::hasSearchResults() {
    if (!dataSource_) return false;
    TTTableView* table = tableView();
    if (dataSource_->numberOfSectionsInTableView(table) == 0) return false;
    return dataSource_->tableViewNumberOfRowsInSection(table, 0) > 0;
}

void TTSearchTextField::reloadTable() {
    if (!dataSource_) return;
    // Showing or hiding results can end with this field released, so a reference is held for the
    // rest of the call.
    Ref<TTSearchTextField> keep(this);
    // The data source is told the model loaded before the results check, so it answers from the
    // new data.
    dataSource_->tableViewDidLoadModel(tableView());
    if (hasSearchResults()) {
        // Pending layout is settled first, so rectForSearchResults reads current frames.
        layoutIfNeeded();
        showSearchResults(true);
        tableView_->reloadData();
    } else {
        showSearchResults(false);
    }
}

// Picks the host as the nearest scroll view (starting at the field itself), else the first
// ancestor taller than 150 points, else the direct superview, which may be null.
View* TTSearchTextField::superviewForSearchResults() {
    for (View* v = this; v; v = v->superview())
        if (dynamic_cast<ScrollView*>(v)) return v;
    for (View* v = superview(); v; v = v->superview())
        if (::height(v) > 150) return v;
    return superview();
}

// y0 sums the tops of the field and its ancestors up to the host, giving the field's top in host
// terms. The rect starts 1 point above the field's bottom so it overlaps the edge. Example: window
// 480, field on screen at 64 and 44 high, keyboard 216 gives 480-(44+64+216)+1 = 157 points of
// height.
Rect TTSearchTextField::rectForSearchResults(bool withKeyboard) {
    View* host = superviewForSearchResults();
    float y0 = 0;
    for (View* v = this; v && v != host; v = v->superview())
        y0 += ::top(v);
    float h = ::height(this);
    float kb = withKeyboard ? TTKeyboardHeight() : 0;
    float windowHeight = window() ? ::height(window()) : 0;
    float tableHeight = windowHeight - (h + ttScreenY(this) + kb) + 1;
    return makeRect(0, h + y0 - 1, host ? ::width(host) : 0, std::max(0.0f, tableHeight));
}

void TTSearchTextField::showSearchResults(bool show) {
    // Showing needs a data source; without one this call hides instead.
    if (show && dataSource_) {
        TTTableView* table = tableView();
        // The shadow is built once and ignores touches, so it never blocks the rows beneath it.
        if (!shadowView_) {
            shadowView_ = make<TTView>();
            shadowView_->initWithFrame(Rect{});
            if (TTStyleSheet* sheet = TTStyleSheet::globalStyleSheet())
                shadowView_->setStyle(sheet->styleWithSelector("searchTableShadow").get());
            shadowView_->setBackgroundColor(Color::clearColor().get());
            shadowView_->setUserInteractionEnabled(false);
        }
        // A table already in a view keeps its place; frame and host are set only when it is first
        // inserted.
        if (!table->superview()) {
            table->setFrame(rectForSearchResults(true));
            shadowView_->setFrame(makeRect(::left(table), ::top(table) - 1, ::width(table), 24));
            View* host = superviewForSearchResults();
            if (host) {
                host->addSubview(table);
                // The shadow is added only for tables that draw separators.
                if (table->separatorStyle() != TableViewCellSeparatorStyle::None)
                    host->addSubview(shadowView_.get());
            }
        }
        // A row left selected from an earlier pick is cleared, without animation.
        if (auto selected = table->indexPathForSelectedRow()) table->deselectRowAtIndexPath(*selected, false);
    } else {
        if (tableView_) tableView_->removeFromSuperview();
        if (shadowView_) shadowView_->removeFromSuperview();
    }
}

void TTSearchTextField::showDoneButton(bool show) {
    TTBaseNavigator* navigator = TTBaseNavigator::globalNavigator();
    // Showing saves the visible screen's navigation item and its right button, then puts Done
    // there; hiding puts the saved button back. Without a visible controller nothing is saved, so
    // a later hide does nothing.
    if (show) {
        ViewController* controller = navigator ? navigator->visibleViewController() : nullptr;
        if (!controller) return;
        previousNavigationItem_.reset(controller->navigationItem());
        previousRightBarButtonItem_.reset(previousNavigationItem_->rightBarButtonItem());
        Ref<BarButtonItem> done = make<BarButtonItem>();
        done->initWithBarButtonSystemItem(BarButtonSystemItem::Done, this,
                                          SEL(TTSearchTextField, doneAction));
        previousNavigationItem_->setRightBarButtonItem(done.get());
    } else if (previousNavigationItem_) {
        previousNavigationItem_->setRightBarButtonItem(previousRightBarButtonItem_.get());
        previousNavigationItem_ = nullptr;
        previousRightBarButtonItem_ = nullptr;
    }
}

void TTSearchTextField::showDarkScreen(bool show) {
    if (show) {
        // The screen is built once, sized without the keyboard and starting transparent; tapping
        // it runs doneAction.
        if (!screenView_) {
            screenView_ = Button::buttonWithType(ButtonType::Custom);
            if (TTDefaultStyleSheet* sheet = defaultSheet()) {
                if (Ref<Color> color = sheet->screenBackgroundColor())
                    screenView_->setBackgroundColor(color.get());
            }
            screenView_->setFrame(rectForSearchResults(false));
            screenView_->setAlpha(0);
            screenView_->addTarget(this, SEL(TTSearchTextField, doneAction), ControlEventTouchUpInside);
        }
        if (View* host = superviewForSearchResults()) host->addSubview(screenView_.get());
    }
    if (!screenView_) return;
    // The completion holds only a weak reference, so a field destroyed during the 0.3 s fade is
    // not called back.
    Weak<TTSearchTextField> self(this);
    View::animateWithDuration(
        0.3, [&] { screenView_->setAlpha(show ? 1 : 0); },
        [self](bool) {
            if (TTSearchTextField* field = self.get()) field->screenAnimationDidStop();
        });
}

void TTSearchTextField::screenAnimationDidStop() {
    // Removes the screen only once it is fully faded; if it was shown again before the fade-out
    // finished, it stays.
    if (screenView_ && screenView_->alpha() == 0) screenView_->removeFromSuperview();
}

void TTSearchTextField::doneAction(Object* sender) {
    (void)sender;
    // Resigning fires the end-editing handlers, which can release this field, so a reference is
    // held.
    Ref<TTSearchTextField> keep(this);
    resignFirstResponder();
    // Clearing goes through setText, so autoSearch runs with empty text and resets the results.
    if (dataSource_) setText("");
}

void TTSearchTextField::setText(std::string text) {
    TextField::setText(std::move(text));
    autoSearch();
}

void TTSearchTextField::modelDidStartLoad(TTModel* model) {
    (void)model;
    // In manual mode the table refreshes as loading starts; in automatic mode it waits for finish
    // or change.
    if (!searchesAutomatically_) reloadTable();
}

void TTSearchTextField::modelDidFinishLoad(TTModel* model) {
    (void)model;
    reloadTable();
}

void TTSearchTextField::modelDidChange(TTModel* model) {
    (void)model;
    reloadTable();
}

void TTSearchTextField::model(TTModel* model, Error* error) {
    (void)model;
    (void)error;
    reloadTable();
}

float TTSearchTextField::tableViewHeightForRowAtIndexPath(TableView* tableView, IndexPath indexPath) {
    // A nonzero rowHeight_ fixes every row; otherwise the cell class for the row's object sets the
    // height, with the table's row height as the fallback when there is no data source.
    if (rowHeight_ != 0) return rowHeight_;
    if (!dataSource_) return tableView->rowHeight();
    Value object = dataSource_->tableViewObjectForRowAtIndexPath(tableView, indexPath);
    return rowHeightForObject(dataSource_->tableViewCellClassForObject(tableView, object), tableView, object);
}

void TTSearchTextField::tableViewDidSelectRowAtIndexPath(TableView* tableView, IndexPath indexPath) {
    // The client delegate only gets the pick if it also implements TTSearchTextFieldDelegate.
    auto* client = dynamic_cast<TTSearchTextFieldDelegate*>(delegate());
    if (!client || !dataSource_) return;
    Value object = dataSource_->tableViewObjectForRowAtIndexPath(tableView, indexPath);
    TableViewCell* cell = tableView->cellForRowAtIndexPath(indexPath);
    // Rows whose cell has no selection style are not reported.
    if (cell && cell->selectionStyle() == TableViewCellSelectionStyle::None) return;
    client->textFieldDidSelectObject(this, object);
}

ScrollView* TTSearchTextField::enclosingScrollView() {
    // Starts at the superview, unlike superviewForSearchResults, which also checks the field
    // itself.
    for (View* v = superview(); v; v = v->superview())
        if (auto* scroll = dynamic_cast<ScrollView*>(v)) return scroll;
    return nullptr;
}

void TTSearchTextField::didBeginEditing(Object* sender) {
    (void)sender;
    // Without a data source, editing changes nothing around the field.
    if (!dataSource_) return;
    if (ScrollView* scroll = enclosingScrollView()) {
        // Scrolling is locked so the results table and screen stay over the content while editing;
        // didEndEditing unlocks it.
        scroll->setScrollEnabled(false);
        scroll->setScrollsToTop(false);
    }
    if (showsDoneButton_) showDoneButton(true);
    if (showsDarkScreen_) showDarkScreen(true);
    // Results from an earlier session come back when editing resumes with text that still matches.
    if (hasText() && hasSearchResults()) showSearchResults(true);
}

void TTSearchTextField::didEndEditing(Object* sender) {
    (void)sender;
    if (!dataSource_) return;
    if (ScrollView* scroll = enclosingScrollView()) {
        scroll->setScrollEnabled(true);
        scroll->setScrollsToTop(true);
    }
    showSearchResults(false);
    if (showsDoneButton_) showDoneButton(false);
    if (showsDarkScreen_) showDarkScreen(false);
}
