/*
 * Runs a table screen on top of the model view controller. It builds the table lazily and feeds it
 * from a data source whose model becomes the controller's model. It switches between the model's
 * rows and loading, empty or error views placed in an overlay above the table. Model changes go
 * through modelDidChangeObject, which asks the data source for the affected index path and
 * animates that row or section; when no path or an out-of-range path comes back, it reloads
 * everything. A banner, a slide-in menu per cell, keyboard resizing and the saved scroll offset
 * all work on the same lazily made table.
 */
#include "uitoolkit/ui/TTTableViewController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/foundation/Log.h"
#include "uitoolkit/network/TTGlobalCore.h"
#include "uitoolkit/network/TTObjectAdditions.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"
#include "uitoolkit/ui/TTActivityLabel.h"
#include "uitoolkit/ui/TTErrorView.h"
#include "uitoolkit/ui/TTNavigator.h"
#include "uitoolkit/ui/TTScreenMetrics.h"
#include "uitoolkit/ui/TTTableView.h"
#include "uitoolkit/ui/TTTableViewDelegate.h"
#include "uitoolkit/ui/TTViewAdditions.h"

using namespace platform;

namespace {

TTDefaultStyleSheet* defaultSheet() {
    return dynamic_cast<TTDefaultStyleSheet*>(TTStyleSheet::globalStyleSheet());
}

// Takes the view out of its superview and empties the slot; an empty slot just stays empty.
void removeView(Ref<View>& slot) {
    if (slot) slot->removeFromSuperview();
    slot = nullptr;
}

} // namespace

TTTableViewController::TTTableViewController() {
    lastInterfaceOrientation_ = TTInterfaceOrientation();
}

TTTableViewController::~TTTableViewController() {
    detachTable();
}

// Clears the table's links to this controller's delegate and data source, so a table that outlives
// them does not call into them.
void TTTableViewController::detachTable() {
    if (tableView_) {
        tableView_->setDelegate(nullptr);
        tableView_->setDataSource(nullptr);
    }
}

// The orientation recorded here lets viewWillAppear reload only after a rotation; the style takes
// effect only if it is set before the first tableView() call builds the table.
bool TTTableViewController::initWithStyle(TableViewStyle style) {
    initWithNibName({}, nullptr);
    lastInterfaceOrientation_ = TTInterfaceOrientation();
    tableViewStyle_ = style;
    return true;
}

// ---- hooks

Ref<TTTableViewDelegate> TTTableViewController::createDelegate() {
    // Called only when the table has no delegate, so a change of variableHeightRows_ takes effect
    // once setVariableHeightRows has cleared the old delegate.
    if (variableHeightRows_) return make<TTTableViewVarHeightDelegate>(this);
    return make<TTTableViewDelegate>(this);
}

void TTTableViewController::didSelectObject(const Value& object, IndexPath) {
    // Only objects that implement TTURLValue and have a non-empty URL open anything; every other
    // value is ignored.
    if (!object.isObject()) return;
    Ref<Object> o = object.object();
    if (auto* valued = dynamic_cast<TTURLValue*>(o.get())) {
        std::string URL = valued->URLValue();
        if (!URL.empty()) TTOpenURL(URL);
    }
}

void TTTableViewController::didBeginDragging() {
    hideMenu(true);
}

std::string TTTableViewController::defaultTitleForLoading() {
    return TTLocalizedString("Loading...", "");
}

// ---- the table

TableView* TTTableViewController::tableView() {
    // Built on first use with the host view's bounds and the stored style; the table and the host
    // get the same background so the area left when the keyboard shrinks the table matches it.
    if (!tableView_) {
        View* host = view();
        Ref<TTTableView> table = make<TTTableView>();
        table->initWithFrame(host->bounds(), tableViewStyle_);
        table->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
        if (TTDefaultStyleSheet* sheet = defaultSheet()) {
            Ref<Color> background = tableViewStyle_ == TableViewStyle::Grouped
                                        ? sheet->tableGroupedBackgroundColor()
                                        : sheet->tablePlainBackgroundColor();
            if (background) {
                table->setBackgroundColor(background.get());
                host->setBackgroundColor(background.get());
            }
        }
        tableView_ = table;
        host->addSubview(table.get());
    }
    return tableView_.get();
}

void TTTableViewController::setTableView(TableView* tableView) {
    // Replacing a table detaches the old one; clearing it also drops the banner and overlay that
    // were placed over it.
    if (tableView == tableView_.get()) return;
    if (tableView_) {
        detachTable();
        tableView_->removeFromSuperview();
    }
    tableView_.reset(tableView);
    if (!tableView) {
        setTableBannerView(nullptr, false);
        if (tableOverlayView_) tableOverlayView_->removeFromSuperview();
        tableOverlayView_ = nullptr;
    }
}

void TTTableViewController::setDataSource(TTTableViewDataSource* dataSource) {
    if (dataSource == dataSource_.get()) return;
    // Keeps the new source alive while the old reference is released. The table forgets its data
    // source until showModel installs the new one, so it never reads a replaced source.
    Ref<TTTableViewDataSource> keep(dataSource);
    dataSource_.reset(dataSource);
    if (tableView_) tableView_->setDataSource(nullptr);
    setModel(dataSource ? dataSource->model() : nullptr);
}

void TTTableViewController::createInterstitialModel() {
    setDataSource(make<TTTableViewInterstitialDataSource>().get());
}

void TTTableViewController::setVariableHeightRows(bool variable) {
    if (variable == variableHeightRows_) return;
    variableHeightRows_ = variable;
    // The next showModel installs the matching kind.
    if (tableView_) tableView_->setDelegate(nullptr);
    tableDelegate_ = nullptr;
}

void TTTableViewController::updateTableDelegate() {
    TableView* table = tableView();
    // A delegate is made only when the table has none, that is, once per table and again after
    // setVariableHeightRows.
    if (!table->delegate()) {
        tableDelegate_ = createDelegate();
        table->setDelegate(tableDelegate_.get());
    }
}

// ---- showing the model

bool TTTableViewController::canShowModel() {
    // Rows can be shown with more than one section, or with one section that has at least one row;
    // for example, a single section of 0 rows counts as empty.
    if (!dataSource_) return false;
    TableView* table = tableView();
    int sections = dataSource_->numberOfSectionsInTableView(table);
    if (sections == 0) return false;
    if (sections > 1) return true;
    return dataSource_->tableViewNumberOfRowsInSection(table, 0) > 0;
}

Ref<View> TTTableViewController::stateView(const std::string& title, const std::string& subtitle,
                                           Image* image) {
    // With nothing to say there is no view, so the caller's state slot is cleared and the overlay
    // may go.
    if (title.empty() && subtitle.empty() && !image) return nullptr;
    Ref<TTErrorView> error = make<TTErrorView>();
    error->initWithTitle(title, subtitle, image);
    error->setBackgroundColor(tableView()->backgroundColor());
    return error;
}

void TTTableViewController::showLoading(bool show) {
    if (!show) {
        setLoadingView(nullptr);
        return;
    }
    // A loaded model that has rows stays visible and gets no loading label; an empty loading title
    // also shows nothing.
    if (model()->isLoaded() && canShowModel()) return;
    std::string title = dataSource_ ? dataSource_->titleForLoading(false) : defaultTitleForLoading();
    if (title.empty()) return;
    Ref<TTActivityLabel> label = make<TTActivityLabel>();
    label->initWithFrame(Rect{}, TTActivityLabelStyleWhiteBox, title);
    label->setBackgroundColor(tableView()->backgroundColor());
    setLoadingView(label.get());
}

void TTTableViewController::showEmpty(bool show) {
    if (!show) {
        setEmptyView(nullptr);
        return;
    }
    std::string title = dataSource_ ? dataSource_->titleForEmpty() : std::string();
    std::string subtitle = dataSource_ ? dataSource_->subtitleForEmpty() : std::string();
    Ref<Image> image = dataSource_ ? dataSource_->imageForEmpty() : nullptr;
    // The data source is detached and the table reloaded so that no old rows stay visible under
    // the empty view.
    setEmptyView(stateView(title, subtitle, image.get()).get());
    tableView()->setDataSource(nullptr);
    tableView()->reloadData();
}

void TTTableViewController::showError(bool show) {
    if (!show) {
        setErrorView(nullptr);
        return;
    }
    // As with loading, a loaded model that has rows keeps its rows and gets no error view.
    if (model()->isLoaded() && canShowModel()) return;
    Error* error = modelError();
    std::string title = dataSource_ ? dataSource_->titleForError(error) : std::string();
    std::string subtitle = dataSource_ ? dataSource_->subtitleForError(error) : std::string();
    Ref<Image> image = dataSource_ ? dataSource_->imageForError(error) : nullptr;
    setErrorView(stateView(title, subtitle, image.get()).get());
    tableView()->setDataSource(nullptr);
    tableView()->reloadData();
}

void TTTableViewController::showModel(bool show) {
    // Closes any open menu first, since the reload below may reuse the cell that shows it.
    hideMenu(true);
    TableView* table = tableView();
    if (show) {
        // The delegate is installed before the data source so that the reload has both.
        updateTableDelegate();
        table->setDataSource(dataSource_.get());
    } else {
        table->setDataSource(nullptr);
    }
    table->reloadData();
}

void TTTableViewController::didShowModel(bool firstTime) {
    TTModelViewController::didShowModel(firstTime);
    tableView()->flashScrollIndicators();
}

void TTTableViewController::didLoadModel(bool firstTime) {
    TTModelViewController::didLoadModel(firstTime);
    if (dataSource_) dataSource_->tableViewDidLoadModel(tableView());
}

// ---- state views and the overlay

void TTTableViewController::setStateView(Ref<View>& slot, View* view) {
    // Setting the same view does nothing; `keep` holds the new view while the old one is removed.
    // A cleared slot may leave the overlay empty, and resetOverlayView then removes it.
    if (view == slot.get()) return;
    Ref<View> keep(view);
    removeView(slot);
    slot.reset(view);
    if (view)
        addToOverlayView(view);
    else
        resetOverlayView();
}

void TTTableViewController::setLoadingView(View* view) {
    setStateView(loadingView_, view);
}

void TTTableViewController::setErrorView(View* view) {
    setStateView(errorView_, view);
}

void TTTableViewController::setEmptyView(View* view) {
    setStateView(emptyView_, view);
}

Rect TTTableViewController::rectForOverlayView() {
    // The overlay covers the table's frame minus the part hidden by the keyboard.
    return frameWithKeyboardSubtracted(tableView(), 0);
}

Rect TTTableViewController::rectForBannerView() {
    Rect overlay = rectForOverlayView();
    // A strip of kBannerHeight along the overlay's bottom edge; with the overlay at y 0 and height
    // 416, the banner's y is 416 - kBannerHeight.
    return Rect{{overlay.origin.x, overlay.origin.y + overlay.size.height - kBannerHeight},
                {overlay.size.width, kBannerHeight}};
}

void TTTableViewController::addToOverlayView(View* view) {
    // Made on first use and added to the table's superview after the table, so it sits above it;
    // the flexible bottom margin keeps it pinned to the top when the host resizes.
    if (!tableOverlayView_) {
        tableOverlayView_ = makeView<View>(rectForOverlayView());
        tableOverlayView_->setAutoresizesSubviews(true);
        tableOverlayView_->setAutoresizingMask(ViewAutoresizingFlexibleWidth |
                                               ViewAutoresizingFlexibleBottomMargin);
        TableView* table = tableView();
        if (View* host = table->superview()) {
            const auto& siblings = host->subviews();
            if (std::any_of(siblings.begin(), siblings.end(),
                            [&](const Ref<View>& v) { return v.get() == table; }))
                host->addSubview(tableOverlayView_.get());
        }
    }
    // Each state view fills the whole overlay and resizes with it.
    view->setFrame(tableOverlayView_->bounds());
    view->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    tableOverlayView_->addSubview(view);
}

void TTTableViewController::resetOverlayView() {
    // Removed only once its last subview is gone, so a banner and a state view can share it.
    if (tableOverlayView_ && tableOverlayView_->subviews().empty()) removeView(tableOverlayView_);
}

void TTTableViewController::layoutOverlayView() {
    if (tableOverlayView_) tableOverlayView_->setFrame(rectForOverlayView());
}

void TTTableViewController::layoutBannerView() {
    if (tableBannerView_) tableBannerView_->setFrame(rectForBannerView());
}

void TTTableViewController::setTableOverlayView(View* view, bool animated) {
    // Replaces the overlay as a whole; an animated change fades the old one out, and the new one
    // is placed over the table's visible area.
    if (view == tableOverlayView_.get()) return;
    Ref<View> keep(view);
    if (tableOverlayView_) {
        if (animated)
            fadeOutView(tableOverlayView_.get());
        else
            tableOverlayView_->removeFromSuperview();
    }
    tableOverlayView_.reset(view);
    if (!view) return;
    view->setFrame(rectForOverlayView());
    TableView* table = tableView();
    if (View* host = table->superview()) host->addSubview(view);
}

void TTTableViewController::fadeOutView(View* view) {
    Ref<View> faded(view); // held until it is gone, whether or not the controller lives on
    // The animation block runs immediately while `view` is still valid; only the completion, which
    // may run later, needs the held reference.
    View::animateWithDuration(
        kTransitionDuration, [&] { view->setAlpha(0); }, [faded](bool) { faded->removeFromSuperview(); });
}

void TTTableViewController::setTableBannerView(View* view, bool animated) {
    // Any pending banner timer is stopped on every call, even when the banner itself does not
    // change.
    if (bannerTimer_) {
        bannerTimer_->invalidate();
        bannerTimer_ = nullptr;
    }
    if (view == tableBannerView_.get()) return;
    Ref<View> keep(view);
    if (tableBannerView_) {
        if (animated)
            fadeOutView(tableBannerView_.get());
        else
            tableBannerView_->removeFromSuperview();
    }
    tableBannerView_.reset(view);
    if (!view) {
        resetOverlayView();
        return;
    }
    Rect frame = rectForBannerView();
    // The banner takes no touches. Its mask, set after addToOverlayView, replaces the flexible
    // height with a flexible top margin so it stays on the bottom edge.
    view->setUserInteractionEnabled(false);
    addToOverlayView(view);
    view->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleTopMargin);
    if (animated) {
        // Starts kBannerHeight below its final frame and slides up into place.
        view->setFrame(Rect{{frame.origin.x, frame.origin.y + kBannerHeight}, frame.size});
        View::beginAnimations();
        View::setAnimationDuration(kTransitionDuration);
        View::setAnimationCurve(View::AnimationCurve::EaseOut);
        view->setFrame(frame);
        View::commitAnimations();
    } else {
        view->setFrame(frame);
    }
}

// ---- the menu

void TTTableViewController::showMenu(View* view, TableViewCell* cell, bool animated) {
    // Any open menu is hidden first. The new menu goes in at index 0, behind the cell's content,
    // and every other subview moves left by the content width; with a width of 320, a label at x
    // 10 moves to -310.
    hideMenu(true);
    menuView_.reset(view);
    menuCell_.reset(cell);
    View* content = cell->contentView();
    content->insertSubview(view, 0);
    float width = content->frame().size.width;
    if (animated) {
        View::beginAnimations();
        View::setAnimationDuration(kMenuDuration);
        View::setAnimationCurve(View::AnimationCurve::EaseIn);
    }
    // Iterates over a copy so the frame changes cannot disturb the list being walked.
    for (const Ref<View>& subview : std::vector<Ref<View>>(content->subviews())) {
        if (subview.get() == view) continue;
        Rect frame = subview->frame();
        subview->setFrame(Rect{{frame.origin.x - width, frame.origin.y}, frame.size});
    }
    if (animated) View::commitAnimations();
}

void TTTableViewController::hideMenu(bool animated) {
    if (!menuView_) return;
    // The members are cleared before sliding, so a call made during the animation finds no menu.
    Ref<View> menu = std::exchange(menuView_, nullptr);
    Ref<TableViewCell> cell = std::exchange(menuCell_, nullptr);
    View* content = cell->contentView();
    float width = content->frame().size.width;
    auto slide = [&] {
        for (const Ref<View>& subview : std::vector<Ref<View>>(content->subviews())) {
            if (subview == menu) continue;
            Rect frame = subview->frame();
            subview->setFrame(Rect{{frame.origin.x + width, frame.origin.y}, frame.size});
        }
    };
    if (animated)
        View::animateWithDuration(kMenuDuration, slide, [menu](bool) { menu->removeFromSuperview(); });
    else {
        slide();
        menu->removeFromSuperview();
    }
}

// ---- model changes

void TTTableViewController::modelDidChangeObject(Change change, TTModel* model, Object* object,
                                                 IndexPath indexPath) {
    // Changes from other models are ignored; while the view is not appearing or not showing the
    // model, a full refresh replaces any row animation.
    if (model != this->model()) return;
    if (!isViewAppearing() || !flags().isShowingModel) {
        refresh();
        return;
    }
    TableView* table = tableView();
    Value value(object);
    // The outer optional is empty when the data source does not answer this kind of change, and
    // then nothing happens; an answer with no path reloads the whole table.
    std::optional<std::optional<IndexPath>> answer;
    std::optional<std::vector<int>> sectionPath; // the answer as given: 1 index or 2
    (void)sectionPath;
    // The answers name an index path; ours is a section and a row, so a section alone is row -1.
    std::optional<IndexPath> path;
    switch (change) {
    case Change::Insert:
        if (auto* s = dynamic_cast<TTTableViewDataSourceWillInsertObject*>(dataSource_.get()))
            answer = s->tableViewWillInsertObject(table, value, indexPath);
        break;
    case Change::Update:
        if (auto* s = dynamic_cast<TTTableViewDataSourceWillUpdateObject*>(dataSource_.get()))
            answer = s->tableViewWillUpdateObject(table, value, indexPath);
        break;
    case Change::Delete:
        if (auto* s = dynamic_cast<TTTableViewDataSourceWillRemoveObject*>(dataSource_.get()))
            answer = s->tableViewWillRemoveObject(table, value, indexPath);
        break;
    }
    if (!answer) return;
    path = *answer;
    if (!path) {
        table->reloadData();
        return;
    }
    // A bad answer would trip the table's checks: show the model anew instead.
    int sections = table->numberOfSections();
    // A row below 0 names the whole section.
    bool isSection = path->row < 0;
    bool fits = false;
    // An insert may name one past the end: with 3 sections, inserting at section 3 fits, while
    // updating or deleting section 3 does not; rows follow the same rule.
    if (change == Change::Insert)
        fits = path->section >= 0 && path->section <= sections &&
               (isSection || path->row <= table->numberOfRowsInSection(path->section));
    else
        fits = path->section >= 0 && path->section < sections &&
               (isSection || path->row < table->numberOfRowsInSection(path->section));
    if (!fits) {
        log("TTTableViewController: the data source answered a row the table does not have (%d, %d); "
            "reloading",
            path->section, path->row);
        table->reloadData();
        return;
    }
    // Deleted rows slide out to the left; inserted and updated ones come from the top.
    TableViewRowAnimation animation =
        change == Change::Delete ? TableViewRowAnimation::Left : TableViewRowAnimation::Top;
    if (isSection) {
        if (change == Change::Insert)
            table->insertSections({path->section}, animation);
        else if (change == Change::Update)
            table->reloadSections({path->section}, animation);
        else
            table->deleteSections({path->section}, animation);
    } else {
        if (change == Change::Insert) {
            table->insertRowsAtIndexPaths({*path}, animation);
            // A new row is scrolled into view without animation.
            table->scrollToRowAtIndexPath(*path, false);
        } else if (change == Change::Update) {
            table->reloadRowsAtIndexPaths({*path}, animation);
        } else {
            table->deleteRowsAtIndexPaths({*path}, animation);
        }
    }
    invalidateView();
}

void TTTableViewController::modelDidInsertObject(TTModel* model, Object* object, IndexPath indexPath) {
    modelDidChangeObject(Change::Insert, model, object, indexPath);
}

void TTTableViewController::modelDidUpdateObject(TTModel* model, Object* object, IndexPath indexPath) {
    modelDidChangeObject(Change::Update, model, object, indexPath);
}

void TTTableViewController::modelDidDeleteObject(TTModel* model, Object* object, IndexPath indexPath) {
    modelDidChangeObject(Change::Delete, model, object, indexPath);
}

// The controller's update batch and the table's are opened and closed together, so row changes
// made in between animate as one.
void TTTableViewController::beginUpdates() {
    TTModelViewController::beginUpdates();
    tableView()->beginUpdates();
}

void TTTableViewController::endUpdates() {
    TTModelViewController::endUpdates();
    tableView()->endUpdates();
}

// ---- saving

bool TTTableViewController::persistView(Value& state) {
    // Only the vertical offset is stored; the rest of the state is left to the base class.
    state.set(kScrollOffsetYKey, Value(tableView()->contentOffset().y));
    return TTModelViewController::persistView(state);
}

void TTTableViewController::restoreView(const Value& state) {
    const Value& stored = state[kScrollOffsetYKey];
    if (!stored.isNumber()) return;
    float y = stored.floatValue();
    // A 0 or non-finite offset has nothing to restore. Otherwise it is clamped: with a content
    // height of 1000 and a bounds height of 400 the limit is 600, so 800 becomes 600; content
    // shorter than the bounds gives 0.
    if (y == 0 || !std::isfinite(y)) return;
    TableView* table = tableView();
    float limit = table->contentSize().height - table->bounds().size.height;
    table->setContentOffset(Point{0, std::max(0.0f, std::min(y, limit))}, false);
}

// ---- keyboard

void TTTableViewController::keyboardDidAppear(bool, Rect bounds) {
    TableView* table = tableView();
    // The table is contracted by the keyboard's height, and keyboardWillDisappear contracts it by
    // the negative of that height; the overlay and banner then follow the new frame.
    table->setFrame(TTRectContract(table->frame(), 0, bounds.size.height));
    scrollFirstResponderIntoView(table);
    layoutOverlayView();
    layoutBannerView();
}

void TTTableViewController::keyboardWillDisappear(bool, Rect bounds) {
    // Uses the member directly so that no table gets built just to be resized.
    if (!tableView_) return;
    Rect previous = tableView_->frame();
    tableView_->setFrame(TTRectContract(previous, 0, -bounds.size.height));
    // If the grown frame would be taller than the host, the previous frame is kept.
    if (tableView_->frame().size.height > view()->bounds().size.height) tableView_->setFrame(previous);
}

void TTTableViewController::keyboardDidDisappear(bool, Rect) {
    layoutOverlayView();
    layoutBannerView();
}

// ---- the view's life

void TTTableViewController::loadView() {
    TTModelViewController::loadView();
    // Makes sure the table exists once the view is loaded.
    tableView();
}

void TTTableViewController::viewWillAppear(bool animated) {
    TTModelViewController::viewWillAppear(animated);
    InterfaceOrientation orientation = TTInterfaceOrientation();
    // After a rotation the rows are reloaded; otherwise a stale link highlight is cleared and the
    // shadow setting is applied again.
    if (orientation != lastInterfaceOrientation_) {
        lastInterfaceOrientation_ = orientation;
        tableView()->reloadData();
    } else if (auto* table = dynamic_cast<TTTableView*>(tableView())) {
        table->setHighlightedLabel(nullptr);
        table->setShowShadows(showTableShadows_);
    }
    // A row left selected when another screen was pushed is deselected on return.
    if (std::optional<IndexPath> selected = tableView()->indexPathForSelectedRow())
        tableView()->deselectRowAtIndexPath(*selected, false);
}

void TTTableViewController::viewWillDisappear(bool animated) {
    // The menu is closed before the base class handles the disappearance.
    hideMenu(true);
    TTModelViewController::viewWillDisappear(animated);
}

void TTTableViewController::viewDidUnload() {
    // Drops the table, its delegate and every view placed over it; the next tableView() call
    // builds a new table and the next showModel gives it a new delegate.
    TTModelViewController::viewDidUnload();
    detachTable();
    tableDelegate_ = nullptr;
    if (tableView_) tableView_->removeFromSuperview();
    tableView_ = nullptr;
    removeView(tableBannerView_);
    removeView(tableOverlayView_);
    removeView(loadingView_);
    removeView(errorView_);
    removeView(emptyView_);
    removeView(menuView_);
    menuCell_ = nullptr;
}

void TTTableViewController::setEditing(bool editing, bool animated) {
    // The flag is kept on the controller, and tableView() builds the table if there is none yet.
    editing_ = editing;
    tableView()->setEditing(editing, animated);
}
