/*
 * Handles the table's events for a TTTableViewController: it reads row objects from the
 * controller's data source and calls the controller's hooks (shouldOpenURL, didSelectObject,
 * didBeginDragging, didEndDragging, hideMenu). The main request queue is suspended when a drag
 * begins or a scroll to top starts. It is resumed once the table stops: at the end of a drag
 * without deceleration, at the end of deceleration, or when the scroll to top ends. Header views
 * for plain tables are cached by title in headers_ for as long as the delegate lives. Each event
 * except tableViewTouchesEnded dereferences controller_ directly, so it must be set before the
 * table calls in.
 */
#include "uitoolkit/ui/TTTableViewDelegate.h"

#include "platform/ui/TableViewCellClass.h"
#include "uitoolkit/network/TTURLRequest.h"
#include "uitoolkit/network/TTURLRequestQueue.h"
#include "uitoolkit/style/TTDefaultStyleSheet.h"
#include "uitoolkit/ui/TTNavigator.h"
#include "uitoolkit/ui/TTTableHeaderView.h"
#include "uitoolkit/ui/TTTableItem.h"
#include "uitoolkit/ui/TTTableSubtitleItem.h"
#include "uitoolkit/ui/TTTableSubtitleItemCell.h"
#include "uitoolkit/ui/TTTableTextItem.h"
#include "uitoolkit/ui/TTTableViewController.h"

using namespace platform;

TTTableViewDelegate::TTTableViewDelegate(TTTableViewController* controller) : controller_(controller) {}

bool TTTableViewDelegate::initWithController(TTTableViewController* controller) {
    controller_ = controller;
    return true;
}

void TTTableViewDelegate::tableViewDidSelectRowAtIndexPath(TableView* tableView, IndexPath indexPath) {
    // Keeps this delegate alive until the method returns, across the hooks and the model load
    // below.
    Ref<TTTableViewDelegate> keep(this);
    TTTableViewDataSource* source = controller_->dataSource();
    Value object = source ? source->tableViewObjectForRowAtIndexPath(tableView, indexPath) : Value();
    // A linked item's URL is opened only when it is non-empty and shouldOpenURL agrees; this
    // happens before the button handling and before didSelectObject.
    if (auto item = object.objectAs<TTTableLinkedItem>())
        if (!item->URL().empty() && controller_->shouldOpenURL(item->URL())) TTOpenURL(item->URL());
    // A button row is only deselected, with animation.
    if (object.objectAs<TTTableButton>()) {
        tableView->deselectRowAtIndexPath(indexPath, true);
    } else if (auto more = object.objectAs<TTTableMoreButton>()) {
        // The item is marked as loading, and its cell is set animating when the row's visible cell
        // is a more-button cell, before the load starts.
        more->setIsLoading(true);
        if (auto* cell = dynamic_cast<TTTableMoreButtonCell*>(tableView->cellForRowAtIndexPath(indexPath)))
            cell->setAnimating(true);
        tableView->deselectRowAtIndexPath(indexPath, true);
        // The item's own model when it has one, else the controller's model; the Ref keeps it held
        // across the load call.
        Ref<TTModel> model(more->model() ? more->model() : controller_->model());
        model->load(kCacheDefault, true);
    }
    // Called for every selection, with an empty Value when there is no data source.
    controller_->didSelectObject(object, indexPath);
}

void TTTableViewDelegate::tableViewAccessoryButtonTappedForRowWithIndexPath(TableView* tableView,
                                                                            IndexPath indexPath) {
    TTTableViewDataSource* source = controller_->dataSource();
    Value object = source ? source->tableViewObjectForRowAtIndexPath(tableView, indexPath) : Value();
    // Same rule as selection but using the accessory URL; nothing else happens on an accessory
    // tap.
    if (auto item = object.objectAs<TTTableLinkedItem>())
        if (!item->accessoryURL().empty() && controller_->shouldOpenURL(item->accessoryURL()))
            TTOpenURL(item->accessoryURL());
}

Ref<View> TTTableViewDelegate::tableViewViewForHeaderInSection(TableView* tableView, int section) {
    if (tableView->style() == TableViewStyle::Grouped) return nullptr;
    auto* sheet = dynamic_cast<TTDefaultStyleSheet*>(TTStyleSheet::globalStyleSheet());
    // Custom headers are made only when the global style sheet is a TTDefaultStyleSheet with a
    // header tint color set.
    if (!sheet || !sheet->tableHeaderTintColor()) return nullptr;
    TableViewDataSource* source = tableView->dataSource();
    if (!source) return nullptr;
    std::optional<std::string> title = source->tableViewTitleForHeaderInSection(tableView, section);
    if (!title || title->empty()) return nullptr;
    // Cached by title text: sections with the same title share one view, and the map keeps every
    // header it has made.
    Ref<View>& header = headers_[*title];
    if (!header) {
        Ref<TTTableHeaderView> made = make<TTTableHeaderView>();
        made->initWithTitle(*title);
        header = made;
    }
    return header;
}

void TTTableViewDelegate::scrollViewWillBeginDragging(ScrollView* scrollView) {
    TTURLRequestQueue::mainQueue()->setSuspended(true);
    controller_->didBeginDragging();
    if (auto* table = dynamic_cast<TTTableView*>(scrollView)) {
        // Clears any highlighted styled-text node so that no label stays highlighted while the
        // table scrolls.
        if (TTStyledTextLabel* label = table->highlightedLabel()) label->setHighlightedNode(nullptr);
        table->setHighlightedLabel(nullptr);
    }
}

void TTTableViewDelegate::scrollViewDidScroll(ScrollView*) {
    // Any scroll hides an open menu, with animation.
    if (controller_->menuView()) controller_->hideMenu(true);
}

void TTTableViewDelegate::scrollViewDidEndDragging(ScrollView*, bool willDecelerate) {
    // When the table will decelerate, resuming waits for scrollViewDidEndDecelerating.
    if (!willDecelerate) TTURLRequestQueue::mainQueue()->setSuspended(false);
    controller_->didEndDragging();
}

void TTTableViewDelegate::scrollViewDidEndDecelerating(ScrollView*) {
    TTURLRequestQueue::mainQueue()->setSuspended(false);
}

bool TTTableViewDelegate::scrollViewShouldScrollToTop(ScrollView*) {
    // Returning true lets the scroll to top happen; scrollViewDidScrollToTop then resumes the
    // queue.
    TTURLRequestQueue::mainQueue()->setSuspended(true);
    return true;
}

void TTTableViewDelegate::scrollViewDidScrollToTop(ScrollView*) {
    TTURLRequestQueue::mainQueue()->setSuspended(false);
}

void TTTableViewDelegate::tableViewTouchesBegan(TTTableView*, const TouchSet&, Event*) {
    if (controller_->menuView()) controller_->hideMenu(true);
}

void TTTableViewDelegate::tableViewTouchesEnded(TTTableView*, const TouchSet&, Event*) {}

float TTTableViewVarHeightDelegate::tableViewHeightForRowAtIndexPath(TableView* tableView,
                                                                     IndexPath indexPath) {
    TTTableViewDataSource* source = controller()->dataSource();
    // Without a data source, every row keeps the table's own rowHeight.
    if (!source) return tableView->rowHeight();
    Value object = source->tableViewObjectForRowAtIndexPath(tableView, indexPath);
    // The row's cell class, chosen the same way as for building the cell (null when unregistered),
    // decides the height through rowHeightForObject.
    return rowHeightForObject(source->tableViewCellClassForObject(tableView, object), tableView, object);
}

std::optional<float>
TTTableViewGroupedVarHeightDelegate::tableViewHeightForHeaderInSection(TableView* tableView, int section) {
    TableViewDataSource* source = tableView->dataSource();
    std::optional<std::string> title =
        source ? source->tableViewTitleForHeaderInSection(tableView, section) : std::nullopt;
    // Example: a section titled "Contacts" gets 35 points; a section with no source, no title or
    // an empty title gets 1.
    return title && !title->empty() ? kGroupedHeaderHeight : kGroupedEmptyHeaderHeight;
}
